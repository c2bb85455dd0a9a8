/*
 * Reads and writes sprite-sheet animations as XML. Both directions work in the one document held
 * by the Serializer singleton, so each call discards what that document held before. Reading
 * empties it again at the end, while saving leaves the written tree in it.
 */
#include "resources/AnimationFile.h"

#include "core/Log.h"
#include "core/SafeReplace.h"
#include "core/Serializer.h"

#include <pugixml.hpp>

namespace
{
constexpr const char* kRoot = "Animation";
// Used for writing only; the reader looks for the literal "sprite0", so the two have to change
// together.
constexpr const char* kFramePrefix = "sprite";

// pugixml's unsigned reading is the file's rule: leading blanks and a sign accepted, "0x"
// for hexadecimal, negative values 0, too large ones the maximum, missing ones 0.
AnimationFrame ReadFrame(const pugi::xml_node& element)
{
    return {element.attribute("u").as_uint(), element.attribute("v").as_uint(),
            element.attribute("uMax").as_uint(), element.attribute("vMax").as_uint()};
}
} // namespace

bool ReadAnimationFile(const std::string& path, std::string& sheetName, std::vector<AnimationFrame>& frames)
{
    // Cleared before anything can fail, so a false result comes with empty outputs.
    sheetName.clear();
    frames.clear();
    Serializer* serializer = Serializer::Instance();
    if (!serializer->Load(path))
    {
        Log("AnimationResource::CTOR::File not successfully read:" + path);
        return false;
    }
    const pugi::xml_node root = serializer->Document().child(kRoot);
    if (!root)
    {
        Log("AnimationResource::CTOR::No \"Animation\" element in " + path);
        serializer->Document().reset();
        return false;
    }
    sheetName = root.attribute("sheetName").value();
    // Frames start at "sprite0" and run to the end, whatever the later elements are called.
    for (pugi::xml_node element = root.child("sprite0"); element; element = element.next_sibling())
    {
        // Siblings include comments and text, which are skipped and do not count as frames.
        if (element.type() != pugi::node_element)
            continue;
        // Tested before adding, so exactly kMaxAnimationFrames frames load silently and one more
        // is reported.
        if (frames.size() == kMaxAnimationFrames)
        {
            Log("AnimationResource::CTOR::More than " + std::to_string(kMaxAnimationFrames) + " frames in " +
                path + "; the rest are ignored");
            break;
        }
        frames.push_back(ReadFrame(element));
    }
    // Nodes point into the document, so it is emptied only after the last one was read.
    serializer->Document().reset();
    return true;
}

bool SaveAnimation(const Animation& animation, const std::string& path)
{
    Log("saving...");
    pugi::xml_document& document = Serializer::Instance()->Document();
    // Without the reset the new root would be appended beside whatever was loaded or saved last.
    document.reset();
    pugi::xml_node root = document.append_child(kRoot);
    root.append_attribute("animName").set_value(animation.m_name.c_str());
    root.append_attribute("sheetName").set_value(animation.m_sheetName.c_str());
    for (size_t i = 0; i < animation.m_frames.size(); ++i)
    {
        const AnimationFrame& frame = animation.m_frames[i];
        // Numbering starts at 0 because the reader needs a "sprite0" to find any frames; three
        // frames become sprite0, sprite1 and sprite2.
        pugi::xml_node element = root.append_child((kFramePrefix + std::to_string(i)).c_str());
        element.append_attribute("u").set_value(frame.u);
        element.append_attribute("v").set_value(frame.v);
        element.append_attribute("uMax").set_value(frame.uMax);
        element.append_attribute("vMax").set_value(frame.vMax);
    }
    return SaveDocumentReplacing(document, path);
}
