// Files dropped onto the window in developer mode: the sorting by name, the import names
// found for them and the copy into the resource folders, and the shader sources read on
// import. The input is lines: the first names the dropped files (separated by '|'), the
// rest is the content each of them is given. Names that would leave the temporary tree
// are not run.
#include "FuzzWorld.h"

#include "app/DroppedFiles.h"
#include "resources/ResourceManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace
{
std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size() && parts.size() < 8)
    {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool StaysInside(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != ".." &&
           name.find('\0') == std::string::npos;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = fuzz::AsText(data, size);
    const size_t lineEnd = std::min(text.find('\n'), text.size());
    const std::vector<std::string> names = Split(text.substr(0, lineEnd), '|');
    const std::string_view content = lineEnd < text.size() ? text.substr(lineEnd + 1) : std::string_view();
    for (const std::string& name : names)
        if (!StaysInside(name))
            return 0;

    fuzz::Input world(fuzz::Resources::Samples);
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(
            world.Write("Dropped/" + name, reinterpret_cast<const uint8_t*>(content.data()), content.size()));
    if (!world.StartEngine())
        return 0;
    ResourceManager* resources = ResourceManager::Instance();
    for (const DropAction& action : SortDroppedFiles(paths))
    {
        switch (action.kind)
        {
        case DropAction::Kind::ImportShader:
            resources->ImportShaderFile(action.path);
            break;
        case DropAction::Kind::ImportSprite:
            resources->ImportSpriteFile(action.path);
            break;
        case DropAction::Kind::ImportAudio:
            resources->ImportAudioFile(action.path);
            break;
        case DropAction::Kind::ShowMessage:
            break;
        }
    }
    world.RunFrames(1);
    return 0;
}
