/*
 * Turns a list of dropped paths into a list of actions, judging by the path text alone: no file is
 * opened, and nothing is imported or shown here. SortDroppedFiles settles the number of files
 * first, then the type of the first one, and hands a shader to SortShaderPair, which judges the
 * second file against the other stage.
 */
#include "app/DroppedFiles.h"

namespace
{
using platform::MessageBoxIcon;

DropAction Import(DropAction::Kind kind, const std::string& path)
{
    DropAction action;
    action.kind = kind;
    action.path = path;
    return action;
}

DropAction Box(MessageBoxIcon icon, std::string caption, std::string text)
{
    // The kind stays at its default, ShowMessage, so only the box is filled in.
    DropAction action;
    action.box = platform::MessageBoxRequest{icon, std::move(caption), std::move(text)};
    return action;
}

DropAction NotSupported(const std::string& path)
{
    return Box(MessageBoxIcon::Information, "File is not supported.", path);
}

// A folder such as ".vscode" must not make its files shaders.
bool NameContains(const std::string& path, const char* extension)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.find(extension, nameStart) != std::string::npos;
}

// A shader first: import it, and its partner when the second file is the other stage.
void SortShaderPair(const std::vector<std::string>& paths, const char* partnerExtension,
                    std::vector<DropAction>& actions)
{
    actions.push_back(Import(DropAction::Kind::ImportShader, paths[0]));
    if (paths.size() < 2)
        return;
    // Two files of the same stage do not pair: "a.vs" with "b.vs" gives one import and one
    // message.
    if (NameContains(paths[1], partnerExtension))
        actions.push_back(Import(DropAction::Kind::ImportShader, paths[1]));
    else
        actions.push_back(NotSupported(paths[1]));
}
} // namespace

std::vector<DropAction> SortDroppedFiles(const std::vector<std::string>& paths)
{
    std::vector<DropAction> actions;
    if (paths.size() > 2)
        return {Box(MessageBoxIcon::Error, "", "Dropping more than 2 files is not supported.")};
    if (paths.empty())
        return {Box(MessageBoxIcon::Error, "", "Dropping 0 files is not supported.")};
    // An empty first path gives no action and no message, and a second path is then ignored.
    if (paths[0].empty())
        return actions;

    const std::string& first = paths[0];
    // Order decides when a name holds several extensions: "a.vs.fs" counts as a ".vs" file. The
    // test for two files stands after both shader tests, so the image and sound tests only ever
    // see a single file.
    if (NameContains(first, ".vs"))
        SortShaderPair(paths, ".fs", actions);
    else if (NameContains(first, ".fs"))
        SortShaderPair(paths, ".vs", actions);
    else if (paths.size() == 2)
        actions.push_back(
            Box(MessageBoxIcon::Error, "", "Dropping 2 files is only supported for shader files."));
    else if (NameContains(first, ".png"))
        actions.push_back(Import(DropAction::Kind::ImportSprite, first));
    else if (NameContains(first, ".ogg"))
        actions.push_back(Import(DropAction::Kind::ImportAudio, first));
    else
        actions.push_back(NotSupported(first));
    return actions;
}
