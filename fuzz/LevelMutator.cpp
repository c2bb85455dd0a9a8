#include "LevelMutator.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fuzz
{
namespace
{
// Values at the edges of what the readers take: zero, signs, the integer and float limits,
// NaN and the infinities, words where numbers belong and numbers where words belong.
const char* const kEdgeValues[] = {"0",   "-1",   "1",     "2",          "255",         "65536",
                                   "-0",  "0.5",  "1e38",  "-1e38",      "3.5e38",      "1e-45",
                                   "nan", "inf",  "-inf",  "2147483647", "-2147483648", "4294967296",
                                   "",    "true", "false", "Player",     "camera",      "999999999999999"};

// Room a value's bytes get to grow into when the byte mutator changes them.
constexpr size_t kValueSlack = 16;

using Random = std::minstd_rand;

size_t Pick(Random& random, size_t count)
{
    return static_cast<size_t>(random()) % count;
}

// Every element below the document, in document order, the document element first.
// Walked without recursion: a mutated level may nest deeper than the stack allows.
std::vector<pugi::xml_node> Elements(const pugi::xml_document& document)
{
    std::vector<pugi::xml_node> elements;
    const pugi::xml_node root = document.document_element();
    for (pugi::xml_node node = root; node;)
    {
        if (node.type() == pugi::node_element)
            elements.push_back(node);
        if (node.first_child())
        {
            node = node.first_child();
            continue;
        }
        while (node != root && !node.next_sibling())
            node = node.parent();
        node = node == root ? pugi::xml_node() : node.next_sibling();
    }
    return elements;
}

bool Contains(pugi::xml_node ancestor, pugi::xml_node node)
{
    for (; node; node = node.parent())
        if (node == ancestor)
            return true;
    return false;
}

struct StringWriter : pugi::xml_writer
{
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

std::string Text(const pugi::xml_document& document)
{
    StringWriter writer;
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
    return std::move(writer.text);
}

bool Load(pugi::xml_document& document, const uint8_t* data, size_t size)
{
    return size > 0 && document.load_buffer(data, size) && document.document_element();
}

enum class Change
{
    Value,
    Duplicate,
    Remove,
    Copy,
};
} // namespace

LevelMutator::LevelMutator(ByteMutator bytes, size_t softLimit)
    : m_bytes(std::move(bytes)), m_softLimit(softLimit)
{
}

size_t LevelMutator::Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed) const
{
    Random random(seed);
    pugi::xml_document document;
    // Now and then the bytes anyway: what the parser makes of broken XML is fuzzed too.
    if (Pick(random, 8) == 0 || !Load(document, data, size))
        return m_bytes(data, size, maxSize);
    const std::vector<pugi::xml_node> elements = Elements(document);
    // The document element stays: a level is one scene.
    const pugi::xml_node element =
        elements.size() > 1 ? elements[1 + Pick(random, elements.size() - 1)] : pugi::xml_node();
    auto change = static_cast<Change>(Pick(random, 4));
    if (!element)
        change = Change::Value;
    else if (size > m_softLimit && (change == Change::Duplicate || change == Change::Copy))
        change = Change::Remove;
    switch (change)
    {
    case Change::Value:
    {
        std::vector<pugi::xml_attribute> attributes;
        for (const pugi::xml_node& node : elements)
            for (const pugi::xml_attribute& attribute : node.attributes())
                attributes.push_back(attribute);
        if (attributes.empty())
            return m_bytes(data, size, maxSize);
        pugi::xml_attribute attribute = attributes[Pick(random, attributes.size())];
        if (Pick(random, 2) == 0)
        {
            attribute.set_value(kEdgeValues[Pick(random, std::size(kEdgeValues))]);
            break;
        }
        std::string value = attribute.value();
        const size_t length = value.size();
        value.resize(length + kValueSlack);
        value.resize(m_bytes(reinterpret_cast<uint8_t*>(value.data()), length, value.size()));
        attribute.set_value(value.c_str());
        break;
    }
    case Change::Duplicate:
        element.parent().insert_copy_after(element, element);
        break;
    case Change::Remove:
        element.parent().remove_child(element);
        break;
    case Change::Copy:
    {
        // Into another parent (a component onto another entity, an entity into a family),
        // and half the time moved there.
        pugi::xml_node target = elements[Pick(random, elements.size())];
        if (Contains(element, target))
            target = document.document_element();
        target.append_copy(element);
        if (Pick(random, 2) == 0)
            element.parent().remove_child(element);
        break;
    }
    }
    const std::string text = Text(document);
    if (text.size() > maxSize)
        return m_bytes(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

size_t LevelMutator::CrossOver(const uint8_t* first, size_t firstSize, const uint8_t* second,
                               size_t secondSize, uint8_t* out, size_t maxOutSize, unsigned seed) const
{
    Random random(seed);
    pugi::xml_document into;
    pugi::xml_document from;
    if (Load(into, first, firstSize) && Load(from, second, secondSize))
    {
        std::vector<pugi::xml_node> targets = Elements(into);
        const std::vector<pugi::xml_node> grafts = Elements(from);
        bool changed = true;
        // A level over the soft limit loses an element instead, as in Mutate.
        if (firstSize > m_softLimit && targets.size() > 1)
        {
            const pugi::xml_node removed = targets[1 + Pick(random, targets.size() - 1)];
            removed.parent().remove_child(removed);
        }
        else if (grafts.size() > 1)
            targets[Pick(random, targets.size())].append_copy(grafts[1 + Pick(random, grafts.size() - 1)]);
        else
            changed = false;
        const std::string text = changed ? Text(into) : std::string();
        if (changed && text.size() <= maxOutSize)
        {
            std::memcpy(out, text.data(), text.size());
            return text.size();
        }
    }
    const size_t head = std::min(Pick(random, firstSize + 1), maxOutSize);
    const size_t tailStart = Pick(random, secondSize + 1);
    const size_t tail = std::min(secondSize - tailStart, maxOutSize - head);
    std::memcpy(out, first, head);
    std::memcpy(out + head, second + tailStart, tail);
    return head + tail;
}
} // namespace fuzz
