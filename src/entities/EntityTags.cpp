#include "entities/EntityTags.h"

#include "engine/Log.h"
#include "engine/SafeReplace.h"
#include "engine/Serializer.h"

#include <array>

std::map<std::string, TagRecord> g_tags;
std::string g_tagList;

bool AddTagRecord(const std::string& name, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    const int32_t id = static_cast<int32_t>(g_tags.size());
    const bool added = g_tags.try_emplace(name, TagRecord{red, green, blue, alpha, id}).second;
    if (added)
        RebuildTagList();
    return added;
}

void RemoveTagRecord(const std::string& name)
{
    const auto found = g_tags.find(name);
    if (found == g_tags.end())
        return;
    const int32_t removedId = found->second.id;
    g_tags.erase(found);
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
        g_tagList.push_back('\0');
    }
}

void ResetTagTable()
{
    g_tags.clear();
    g_tagList.clear();
}

void ReadTagFile(const std::string& path)
{
    Serializer* serializer = Serializer::Instance();
    if (!serializer->Load(path))
        return;
    for (pugi::xml_node element : serializer->Document().document_element().children())
    {
        if (element.type() != pugi::node_element)
            continue;
        pugi::xml_attribute attribute = element.first_attribute();
        if (!attribute)
            break;
        const std::string name = attribute.value();
        // Red, green, blue, alpha by position; decimal or 0x hexadecimal, low 8 bits kept.
        std::array<uint8_t, 4> colour{};
        for (uint8_t& channel : colour)
        {
            attribute = attribute.next_attribute();
            channel = static_cast<uint8_t>(attribute.as_uint() & 0xFFu);
        }
        AddTagRecord(name, colour[0], colour[1], colour[2], colour[3]);
    }
}

bool WriteTagFile(const std::string& path)
{
    pugi::xml_document& document = Serializer::Instance()->Document();
    document.reset();
    pugi::xml_node root = document.append_child("EntityTags");
    for (const auto& [name, record] : g_tags)
    {
        if (name.empty())
            continue;
        pugi::xml_node tag = root.append_child("Tag_ID");
        tag.append_attribute("id").set_value(name.c_str());
        tag.append_attribute("red").set_value(static_cast<unsigned>(record.red));
        tag.append_attribute("green").set_value(static_cast<unsigned>(record.green));
        tag.append_attribute("blue").set_value(static_cast<unsigned>(record.blue));
        tag.append_attribute("alpha").set_value(static_cast<unsigned>(record.alpha));
    }
    const std::string target = WithXmlExtension(path);
    Log("saving");
    return SaveDocumentReplacing(document, target);
}
