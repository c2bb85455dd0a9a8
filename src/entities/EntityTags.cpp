/*
 * Keeps the table of entity tags in memory and moves it to and from an XML file. The table, the
 * NUL-separated name list built from it, the changed flag and the file state are globals that
 * these functions keep in step. Reading fills the table through the same insertion as adding a
 * tag, but leaves the changed flag clear. Writing first checks what the target holds, then
 * rebuilds the Serializer's shared document, so whatever that document held before is lost.
 */
#include "entities/EntityTags.h"

#include "core/Log.h"
#include "core/SafeReplace.h"
#include "core/Serializer.h"

#include <array>

#include <filesystem>

std::map<std::string, TagRecord> g_tags;
std::string g_tagList;
bool g_tagsChanged = false;
TagFileState g_tagFileState = TagFileState::Absent;

namespace
{
constexpr const char* kRootName = "EntityTags";

// The id is taken before the insertion, so a table holding ids 0, 1 and 2 gives the next tag 3. A
// name already present keeps its old colour and id and uses up no number.
bool InsertTag(const std::string& name, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    const int32_t id = static_cast<int32_t>(g_tags.size());
    return g_tags.try_emplace(name, TagRecord{red, green, blue, alpha, id}).second;
}

// Whether the file at `path` may be replaced by a tag table: absent, unparsable (the
// exit guards those through g_tagFileState), or a tag document.
bool HoldsNoOtherDocument(const std::string& path)
{
    // What is not a regular file is never parsed (a FIFO would block); the save refuses it.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return true;
    // Parsed into a local document, so the check leaves the Serializer's shared one alone.
    pugi::xml_document existing;
    if (!existing.load_file(path.c_str()))
        return true;
    return std::string_view(existing.document_element().name()) == kRootName;
}
} // namespace

bool AddTagRecord(const std::string& name, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    const bool added = InsertTag(name, red, green, blue, alpha);
    if (added)
    {
        g_tagsChanged = true;
        RebuildTagList();
    }
    return added;
}

void RemoveTagRecord(const std::string& name)
{
    const auto found = g_tags.find(name);
    if (found == g_tags.end())
        return;
    // Copied before the erase, which destroys the record. With ids 0 to 3, removing id 1 turns 2
    // into 1 and 3 into 2, and the next tag added gets 3.
    const int32_t removedId = found->second.id;
    g_tags.erase(found);
    g_tagsChanged = true;
    // Keeps ids 0..n-1, so the next tag added does not share an id.
    for (auto& [tagName, record] : g_tags)
        if (record.id > removedId)
            --record.id;
    RebuildTagList();
}

void RebuildTagList()
{
    g_tagList.clear();
    for (const auto& [name, record] : g_tags)
    {
        g_tagList += name;
        // Pushed as a character because appending the literal "\0" would add nothing. Tags "A" and
        // "B" give four characters: A, NUL, B, NUL.
        g_tagList.push_back('\0');
    }
}

void ResetTagTable()
{
    g_tags.clear();
    g_tagList.clear();
    g_tagsChanged = false;
    g_tagFileState = TagFileState::Absent;
}

void ReadTagFile(const std::string& path)
{
    std::error_code error;
    // Whole is provisional: a failed load or an element without attributes lowers it to Unreadable
    // below. An error while looking for the file counts as Absent.
    g_tagFileState = std::filesystem::exists(path, error) ? TagFileState::Whole : TagFileState::Absent;
    if (g_tagFileState == TagFileState::Absent)
        return;
    Serializer* serializer = Serializer::Instance();
    if (!serializer->Load(path))
    {
        g_tagFileState = TagFileState::Unreadable;
        LogError("Tag file '" + path + "' could not be read (" + serializer->Result().description() +
                 "); it will not be written back");
        return;
    }
    for (pugi::xml_node element : serializer->Document().document_element().children())
    {
        if (element.type() != pugi::node_element)
            continue;
        pugi::xml_attribute attribute = element.first_attribute();
        if (!attribute)
        {
            g_tagFileState = TagFileState::Unreadable;
            LogError("Tag file '" + path + "': element \"" + element.name() +
                     "\" has no attributes; the tags after it are not read and the file will not be "
                     "written back");
            // Leaves the loop rather than the function, so the tags already read still reach the
            // list.
            break;
        }
        const std::string name = attribute.value();
        // Red, green, blue, alpha by position; decimal or 0x hexadecimal, low 8 bits kept.
        std::array<uint8_t, 4> colour{};
        for (uint8_t& channel : colour)
        {
            // Stepping past the last attribute gives a null one, which reads as 0, so a missing
            // channel, alpha included, becomes 0. A value of 300 (0x12C) becomes 44 (0x2C).
            attribute = attribute.next_attribute();
            channel = static_cast<uint8_t>(attribute.as_uint() & 0xFFu);
        }
        // Tags are added to what the table already holds, and of two elements with the same name
        // the first wins.
        InsertTag(name, colour[0], colour[1], colour[2], colour[3]);
    }
    // Once for the whole file: rebuilding after every tag made large files quadratic.
    RebuildTagList();
    g_tagsChanged = false;
}

bool WriteTagFile(const std::string& path)
{
    const std::string target = WithXmlExtension(path);
    // Checked on the name with its extension, since that is the file to be replaced, and before
    // the shared document is reset.
    if (!HoldsNoOtherDocument(target))
    {
        LogError("Tag file '" + target +
                 "' holds another kind of document; the tags were not written over it");
        return false;
    }
    pugi::xml_document& document = Serializer::Instance()->Document();
    document.reset();
    pugi::xml_node root = document.append_child(kRootName);
    for (const auto& [name, record] : g_tags)
    {
        if (name.empty())
            continue;
        pugi::xml_node tag = root.append_child("Tag_ID");
        // The name must stay the first attribute and the channels must follow in this order,
        // because ReadTagFile goes by position. Ids are not stored: read into an empty table, the
        // tags are numbered in file order, which is name order here.
        tag.append_attribute("id").set_value(name.c_str());
        tag.append_attribute("red").set_value(static_cast<unsigned>(record.red));
        tag.append_attribute("green").set_value(static_cast<unsigned>(record.green));
        tag.append_attribute("blue").set_value(static_cast<unsigned>(record.blue));
        tag.append_attribute("alpha").set_value(static_cast<unsigned>(record.alpha));
    }
    Log("saving");
    return SaveDocumentReplacing(document, target);
}
