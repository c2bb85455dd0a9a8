#include "physics/MinTree.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace test
{
namespace
{
TEST(MinTreeTest, WordsOrderAsKeysThenPositions)
{
    // Each pair: the first word must be smaller than the second.
    struct Case
    {
        float firstKey;
        uint32_t firstPosition;
        float secondKey;
        uint32_t secondPosition;
    };
    const Case cases[] = {
        {-1e30f, 9, -1.0f, 0}, {-2.0f, 5, -1.0f, 1}, {-1e-40f, 3, 0.0f, 0},  {0.0f, 2, 1e-40f, 0},
        {1.0f, 0, 2.0f, 0},    {-1.0f, 3, -1.0f, 4}, {2.0f, 7, INFINITY, 0}, {-INFINITY, 1, -1e38f, 0},
    };
    for (const Case& c : cases)
        EXPECT_LT(MinTree::Entry(c.firstKey, c.firstPosition), MinTree::Entry(c.secondKey, c.secondPosition))
            << c.firstKey << "@" << c.firstPosition << " vs " << c.secondKey << "@" << c.secondPosition;
    // -0 counts as +0, so the position decides; every word is below kOut.
    EXPECT_EQ(MinTree::Entry(-0.0f, 4), MinTree::Entry(0.0f, 4));
    EXPECT_LT(MinTree::Entry(INFINITY, ~uint32_t{0} - 1), MinTree::kOut);
    EXPECT_EQ(MinTree::PositionOf(MinTree::Entry(-3.5f, 12345)), 12345u);
}

// Random changes, against the smallest of a plain array after every one: sizes around the
// block and several levels of blocks; keys from a few values, so that many are equal and the
// positions decide; leaves taken out and put back, and the winner taken out again and again.
TEST(MinTreeTest, WinnerIsTheSmallestWordAfterEveryChange)
{
    std::mt19937 random(11);
    for (const uint32_t count : {0u, 1u, 15u, 16u, 17u, 100u, 1000u, 5000u})
    {
        const auto word = [&](uint32_t leaf)
        {
            if (random() % 4 == 0)
                return MinTree::kOut;
            return MinTree::Entry(float(int(random() % 9) - 4), leaf);
        };
        std::vector<uint64_t> words(count);
        for (uint32_t leaf = 0; leaf < count; ++leaf)
            words[leaf] = word(leaf);
        MinTree tree;
        tree.Build(count, [&](uint32_t leaf) { return words[leaf]; });
        const auto smallest = [&]
        { return words.empty() ? MinTree::kOut : *std::min_element(words.begin(), words.end()); };
        ASSERT_EQ(tree.Winner(), smallest()) << count << " leaves, as built";
        for (int change = 0; change < (count ? 4000 : 0); ++change)
        {
            uint32_t leaf = random() % count;
            uint64_t entry = word(leaf);
            if (change % 3 == 0 && tree.Winner() != MinTree::kOut)
            {
                // The winner leaves or takes a larger key, as a correction does.
                leaf = MinTree::PositionOf(tree.Winner());
                entry = random() % 2 ? MinTree::kOut : MinTree::Entry(5.0f, leaf);
            }
            else if (change % 7 == 0)
                entry = words[leaf]; // the same word again
            words[leaf] = entry;
            tree.Set(leaf, entry);
            ASSERT_EQ(tree.Winner(), smallest()) << count << " leaves, change " << change;
        }
        // Built again over fewer leaves, the old ones are gone.
        tree.Build(count / 2, [&](uint32_t leaf) { return words[leaf]; });
        words.resize(count / 2);
        EXPECT_EQ(tree.Winner(), smallest()) << count / 2 << " leaves, built again";
    }
}
} // namespace
} // namespace test
