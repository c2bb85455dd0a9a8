#include "LevelMutator.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace
{
// Six elements, counting the scene itself; this is the baseline that the grown and shrunk counts
// are measured against.
const std::string kLevel =
    R"(<scene frames="5"><entity_name name="Player" player="true">)"
    R"(<component comp_type="transform"><position x="1" y="2" z="0" /></component>)"
    R"(</entity_name><entity_name name="Ground"><component comp_type="AABB collider" />)"
    R"(</entity_name></scene>)";

// Stands in for libFuzzer's byte mutator: one byte more, so that its use shows.
size_t AppendByte(uint8_t* data, size_t size, size_t maxSize)
{
    // A full buffer comes back unchanged, so the returned size stays within maxSize.
    if (size < maxSize)
        data[size++] = '#';
    return size;
}

// The values are joined in document order, each closed by a semicolon, so kLevel starts with
// "5;Player;true;".
struct Tree
{
    bool isLevel = false;
    size_t elements = 0;
    std::string values;
};

Tree Read(const std::vector<uint8_t>& bytes)
{
    Tree tree;
    pugi::xml_document document;
    tree.isLevel = document.load_buffer(bytes.data(), bytes.size()) &&
                   std::string(document.document_element().name()) == "scene";
    // The query selects every element at any depth, the root included. After a failed parse it
    // still counts whatever pugixml had read up to the error, so isLevel has to be checked
    // separately.
    for (const pugi::xpath_node& found : document.select_nodes("//*"))
    {
        ++tree.elements;
        for (const pugi::xml_attribute& attribute : found.node().attributes())
            tree.values += std::string(attribute.value()) + ";";
    }
    return tree;
}

std::vector<uint8_t> Bytes(const std::string& text, size_t room)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // The room is zero bytes after the text; callers pass the text's own length as the size and
    // the whole vector as the maximum.
    bytes.resize(text.size() + room);
    return bytes;
}

// Mutates kLevel once with `seed`; the result holds exactly the bytes written.
std::vector<uint8_t> MutateOnce(const fuzz::LevelMutator& mutator, unsigned seed, size_t room = 4096)
{
    std::vector<uint8_t> bytes = Bytes(kLevel, room);
    bytes.resize(mutator.Mutate(bytes.data(), kLevel.size(), bytes.size(), seed));
    return bytes;
}
std::vector<uint8_t> CrossOverOnce(const fuzz::LevelMutator& mutator, const std::string& first,
                                   const std::string& second, size_t room, unsigned seed)
{
    std::vector<uint8_t> out(room);
    out.resize(mutator.CrossOver(reinterpret_cast<const uint8_t*>(first.data()), first.size(),
                                 reinterpret_cast<const uint8_t*>(second.data()), second.size(), out.data(),
                                 out.size(), seed));
    return out;
}
} // namespace

TEST(LevelMutator, ChangesValuesAddsAndRemovesElementsAndKeepsALevel)
{
    const fuzz::LevelMutator mutator(AppendByte, 1 << 20);
    const Tree before = Read(Bytes(kLevel, 0));
    int grown = 0, shrunk = 0, revalued = 0, byByteMutator = 0;
    for (unsigned seed = 0; seed < 400; ++seed)
    {
        const std::vector<uint8_t> bytes = MutateOnce(mutator, seed);
        const Tree after = Read(bytes);
        // Output of the byte mutator is recognised by its exact text and left out of the level
        // check and of the three tree counts.
        if (std::string(bytes.begin(), bytes.end()) == kLevel + "#")
        {
            ++byByteMutator;
            continue;
        }
        ASSERT_TRUE(after.isLevel) << "seed " << seed << ": " << std::string(bytes.begin(), bytes.end());
        grown += after.elements > before.elements;
        shrunk += after.elements < before.elements;
        // Needs an equal element count, so no seed is counted both here and as grown or shrunk.
        revalued += after.elements == before.elements && after.values != before.values;
    }
    EXPECT_GT(grown, 40);
    EXPECT_GT(shrunk, 40);
    EXPECT_GT(revalued, 40);
    // Now and then the bytes themselves, so that the parser meets broken XML too.
    EXPECT_GT(byByteMutator, 10);
    // With the line above, 11 to 99 of the 400 seeds must go to the byte mutator: present, but not
    // dominant.
    EXPECT_LT(byByteMutator, 100);
}

TEST(LevelMutator, ALevelOverItsSoftLimitNeverGrows)
{
    // One byte less than the level itself, so the input is over the limit from the start.
    const fuzz::LevelMutator mutator(AppendByte, kLevel.size() - 1);
    const size_t before = Read(Bytes(kLevel, 0)).elements;
    const std::string second = R"(<scene><entity_name name="Totem" /></scene>)";
    for (unsigned seed = 0; seed < 200; ++seed)
    {
        EXPECT_LE(Read(MutateOnce(mutator, seed)).elements, before) << "seed " << seed;
        // Mutate may keep the element count, for instance by changing a value, but a crossover
        // over the limit has to lose elements.
        EXPECT_LT(Read(CrossOverOnce(mutator, kLevel, second, 4096, seed)).elements, before)
            << "seed " << seed;
    }
}

TEST(LevelMutator, WhatIsNotXmlOrDoesNotFitGoesToTheByteMutator)
{
    const fuzz::LevelMutator mutator(AppendByte, 1 << 20);
    const std::string broken = "<scene><entity_name";
    for (unsigned seed = 0; seed < 20; ++seed)
    {
        std::vector<uint8_t> bytes = Bytes(broken, 8);
        bytes.resize(mutator.Mutate(bytes.data(), broken.size(), bytes.size(), seed));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), broken + "#");
    }
    // No room to grow: the tree mutation that does not fit gives way to the byte mutator.
    for (unsigned seed = 0; seed < 50; ++seed)
        EXPECT_LE(MutateOnce(mutator, seed, 0).size(), kLevel.size()) << "seed " << seed;
}

TEST(LevelMutator, CrossOverGraftsAnElementOfTheSecondLevel)
{
    const fuzz::LevelMutator mutator(AppendByte, 1 << 20);
    const std::string second =
        R"(<scene><entity_name name="Totem"><component comp_type="sprite" /></entity_name></scene>)";
    int grafted = 0;
    for (unsigned seed = 0; seed < 50; ++seed)
    {
        const std::vector<uint8_t> out = CrossOverOnce(mutator, kLevel, second, 4096, seed);
        const Tree tree = Read(out);
        ASSERT_TRUE(tree.isLevel) << "seed " << seed;
        EXPECT_GT(tree.elements, Read(Bytes(kLevel, 0)).elements);
        // The name Totem occurs only in the second level, so finding it proves where the graft
        // came from; one hit over all the seeds is enough.
        grafted += std::string(out.begin(), out.end()).find("Totem") != std::string::npos;
    }
    EXPECT_GT(grafted, 0);
}

TEST(LevelMutator, CrossOverOfBrokenInputSplicesWithinTheRoomGiven)
{
    const fuzz::LevelMutator mutator(AppendByte, 1 << 20);
    const std::string first = "<scene><entity_name name=";
    const std::string second = "\"Gate\" /></scene>";
    for (unsigned seed = 0; seed < 50; ++seed)
    {
        // The room of 16 is less than either input, 25 and 17 bytes, so neither can be copied
        // whole.
        const std::vector<uint8_t> out = CrossOverOnce(mutator, first, second, 16, seed);
        ASSERT_LE(out.size(), 16u);
        const std::string spliced(out.begin(), out.end());
        // A head of the first, then a piece of the second.
        size_t head = 0;
        // Takes the longest common start as the head. If that swallows bytes that came from the
        // second input, the rest is still a piece of it, and an empty rest is found as well.
        while (head < spliced.size() && head < first.size() && spliced[head] == first[head])
            ++head;
        EXPECT_NE(second.find(spliced.substr(head)), std::string::npos) << spliced;
    }
}
