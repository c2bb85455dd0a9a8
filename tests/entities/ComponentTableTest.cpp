#include "entities/ComponentTable.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
struct Part
{
    int label = 0;
};

std::vector<int> Labels(ComponentTable<Part>& table)
{
    std::vector<int> labels;
    table.ForEach([&labels](Part& part) { labels.push_back(part.label); });
    return labels;
}

TEST(ComponentTableTest, WalksInIdOrderAndRemovesExactlyTheGivenEntry)
{
    Part a{1}, b{2}, c{3}, d{4};
    ComponentTable<Part> table;
    EXPECT_TRUE(table.Add(5, &a));
    EXPECT_TRUE(table.Add(2, &b));
    EXPECT_TRUE(table.Add(5, &c)); // ids restart per level: a kept entity shares id 5
    EXPECT_FALSE(table.Add(5, &a)) << "one entry per component and id";
    EXPECT_FALSE(table.Add(1, nullptr));
    EXPECT_EQ(Labels(table), (std::vector<int>{2, 1, 3}));

    EXPECT_TRUE(table.Remove(5, &c));
    EXPECT_EQ(Labels(table), (std::vector<int>{2, 1}));
    EXPECT_FALSE(table.Remove(5, &d)) << "a component without an entry removes nobody";
    EXPECT_EQ(table.size(), 2u);

    // An owner renumbered after registering still loses its entry, and only it.
    EXPECT_TRUE(table.Remove(9, &b));
    EXPECT_EQ(Labels(table), std::vector<int>{1});
    table.Add(3, &a);
    table.Forget(&a);
    EXPECT_TRUE(table.empty());
}

TEST(ComponentTableTest, ChangesDuringAWalkNeverReachARemovedEntry)
{
    Part a{1}, b{2}, c{3}, late{4};
    ComponentTable<Part> table;
    table.Add(1, &a);
    table.Add(2, &b);
    table.Add(3, &c);
    std::vector<int> visited;
    table.ForEach(
        [&](Part& part)
        {
            visited.push_back(part.label);
            if (part.label == 1)
            {
                table.Remove(2, &b); // b is destroyed by a's update
                table.Add(4, &late); // entered now, visited from the next walk on
                EXPECT_EQ(table.size(), 3u);
                EXPECT_EQ(table.count(2), 0u);
                EXPECT_EQ(table.find(2), table.end());
            }
        });
    EXPECT_EQ(visited, (std::vector<int>{1, 3}));
    EXPECT_EQ(Labels(table), (std::vector<int>{1, 3, 4}));
    visited.clear();
    table.ForEach([&](Part& part) { visited.push_back(part.label); });
    EXPECT_EQ(visited, (std::vector<int>{1, 3, 4}));

    // Clearing from inside a walk (a level loaded by a script) ends the walk's visits.
    visited.clear();
    table.ForEach(
        [&](Part& part)
        {
            visited.push_back(part.label);
            table.Clear();
        });
    EXPECT_EQ(visited, std::vector<int>{1});
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.begin(), table.end()) << "removed entries are dropped when the walk ends";
}
} // namespace
