/*
 * Checks a table of components keyed by entity id, in which several components may share an id.
 * The first two tests use small fixed tables and compare the labels that ForEach visits, including
 * walks that change the table as they go. The last test drives the table and PlainTable, a simple
 * model searched linearly, through the same random operations and compares the two after each
 * step. The table holds pointers to parts owned by the tests, so the parts are declared first.
 */
#include "entities/ComponentTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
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
    // Id 2 comes first although it was added second; the two entries under id 5 keep the order
    // they were added in, label 1 before label 3.
    EXPECT_EQ(Labels(table), (std::vector<int>{2, 1, 3}));

    EXPECT_TRUE(table.Remove(5, &c));
    EXPECT_EQ(Labels(table), (std::vector<int>{2, 1}));
    EXPECT_FALSE(table.Remove(5, &d)) << "a component without an entry removes nobody";
    EXPECT_EQ(table.size(), 2u);

    // An owner renumbered after registering still loses its entry, and only it.
    EXPECT_TRUE(table.Remove(9, &b));
    EXPECT_EQ(Labels(table), std::vector<int>{1});
    // Part a is still registered under 5, so this gives it a second entry under 3; Forget must
    // drop both for the table to be empty.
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

namespace
{
// The table as a plain list scanned for every lookup: what the indexed table must match.
struct PlainTable
{
    // A multimap keeps equal keys in insertion order, the same order the table must show for parts
    // that share an id.
    std::multimap<int32_t, Part*> entries;

    auto Anywhere(const Part* part)
    {
        // Takes the first match in id order, so a part held under ids 1 and 4 is found under 1.
        return std::find_if(entries.begin(), entries.end(),
                            [part](const auto& e) { return e.second == part; });
    }
    auto Under(int32_t id, const Part* part)
    {
        auto [first, last] = entries.equal_range(id);
        auto found = std::find_if(first, last, [part](const auto& e) { return e.second == part; });
        // A miss becomes entries.end(), because last can point at a valid entry of the next id and
        // callers compare only with end().
        return found == last ? entries.end() : found;
    }
    bool Add(int32_t id, Part* part)
    {
        if (Under(id, part) != entries.end())
            return false;
        entries.emplace(id, part);
        return true;
    }
    bool Remove(int32_t id, const Part* part)
    {
        auto entry = Under(id, part);
        // The exact id wins; only when it has no such entry does the search widen to other ids, as
        // for an owner renumbered after registering.
        if (entry == entries.end())
            entry = Anywhere(part);
        if (entry == entries.end())
            return false;
        entries.erase(entry);
        return true;
    }
    void Forget(const Part* part)
    {
        for (auto entry = Anywhere(part); entry != entries.end(); entry = Anywhere(part))
            entries.erase(entry);
    }
    void Replace(int32_t id, const Part* from, Part* to)
    {
        auto entry = Under(id, from);
        // Swaps the pointer in place, so the new part keeps the old one's position among entries
        // with the same id.
        if (entry != entries.end())
            entry->second = to;
    }
    std::vector<int> Labels() const
    {
        std::vector<int> labels;
        for (const auto& [id, part] : entries)
            labels.push_back(part->label);
        return labels;
    }
};

TEST(ComponentTableTest, IndexedLookupsMatchAPlainScanOnRandomChanges)
{
    std::vector<Part> parts(12);
    for (size_t i = 0; i < parts.size(); ++i)
        parts[i].label = static_cast<int>(i);
    // The fixed seed makes every run repeat the same sequence, so the round and step in a failure
    // trace lead back to it.
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 40; ++round)
    {
        ComponentTable<Part> table;
        PlainTable plain;
        for (int step = 0; step < 300; ++step)
        {
            SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
            Part* part = &parts[pick(12)];
            const int32_t id = pick(5);
            switch (pick(6))
            {
            case 0:
            case 1:
                ASSERT_EQ(table.Add(id, part), plain.Add(id, part));
                break;
            case 2:
                ASSERT_EQ(table.Remove(id, part), plain.Remove(id, part));
                break;
            case 3:
                table.Forget(part);
                plain.Forget(part);
                break;
            case 4:
            {
                Part* to = &parts[pick(12)];
                // Replacing here could leave two equal entries under one id, which Add refuses to
                // create, so the step is skipped for both tables.
                if (plain.Under(id, to) != plain.entries.end())
                    break; // one entry per component and id
                table.Replace(id, part, to);
                plain.Replace(id, part, to);
                break;
            }
            case 5:
            {
                // Removals inside a walk, as a level's unload does while scripts run.
                Part* victim = &parts[pick(12)];
                // The victim may be the very part being visited; after the first visit the later
                // Forget calls find nothing. An empty table never runs the callback.
                table.ForEach([&](Part&) { table.Forget(victim); });
                if (!plain.entries.empty())
                    plain.Forget(victim);
                break;
            }
            }
            ASSERT_EQ(Labels(table), plain.Labels());
            ASSERT_EQ(table.size(), plain.entries.size());
        }
    }
}
} // namespace
