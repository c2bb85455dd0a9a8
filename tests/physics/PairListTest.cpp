/*
 * Exercises PairList, a list of unordered entity pairs that keeps the order of insertion. The
 * tests add pairs, take entities out by Forget or Remove, then check membership, order and size
 * after Compact, Clear or swap. Much of it is about leftovers: a key that outlives its pair would
 * show as a Contains that finds it or an Add that refuses it.
 */
#include "physics/PairList.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace test
{
namespace
{
// Stand-in entities: the list only compares addresses.
std::array<char, 400> g_places;
// Gives each index from 0 to 399 an address of its own. The pointer must not be dereferenced, as
// no Entity lives there.
Entity* At(int i)
{
    return reinterpret_cast<Entity*>(&g_places[i]);
}

TEST(PairListTest, MembershipIgnoresOrderAndSurvivesForgettingMany)
{
    PairList list;
    std::vector<std::pair<int, int>> added;
    // The bound keeps i + 7 within the array. The 393 starts give 786 different pairs, since
    // partners are 1 or 7 apart.
    for (int i = 0; i + 7 < 400; ++i)
        for (const int j : {i + 1, i + 7})
        {
            ASSERT_TRUE(list.Add(At(i), At(j)));
            added.emplace_back(i, j);
        }
    EXPECT_FALSE(list.Add(At(8), At(1))) << "the same two entities in the other order";
    EXPECT_EQ(list.Size(), added.size());

    // Takes out every pair that has a multiple of five at either end.
    for (int i = 0; i < 400; i += 5)
        list.Forget(At(i));
    EXPECT_EQ(list.Size(), added.size()) << "forgotten pairs keep their places until compacted";
    std::vector<EntityPair> kept;
    for (const auto& [i, j] : added)
    {
        const bool forgotten = i % 5 == 0 || j % 5 == 0;
        // Asked in the reverse of the order added, so this checks the unordered comparison too.
        EXPECT_EQ(list.Contains(At(j), At(i)), !forgotten) << i << ", " << j;
        if (!forgotten)
            kept.push_back({At(i), At(j)});
    }
    // Now the forgotten pairs give up their places, and the rest must close up in their old order.
    list.Compact();
    EXPECT_EQ(list.Pairs(), kept);
    EXPECT_TRUE(list.Add(At(0), At(1))) << "a forgotten pair can come back";
}

TEST(PairListTest, SwapAndClearKeepListsApart)
{
    PairList previous;
    PairList current;
    current.Add(At(1), At(2));
    swap(previous, current);
    // After the swap `current` holds the empty list; clearing it must not reach the pair now in
    // `previous`.
    current.Clear();
    EXPECT_TRUE(previous.Contains(At(2), At(1)));
    EXPECT_FALSE(current.Contains(At(1), At(2)));
    EXPECT_TRUE(current.Add(At(1), At(2)));
    previous.Clear();
    EXPECT_TRUE(previous.Empty());
    EXPECT_TRUE(current.Contains(At(1), At(2)));
}

// A crowded step leaves a large table; later steps with few pairs clear it key by key, which
// must leave no key behind, wherever the keys sit in their clusters.
TEST(PairListTest, ClearingAFewPairsInALargeTableLeavesNoneBehind)
{
    PairList list;
    for (int i = 0; i + 1 < 400; ++i)
        list.Add(At(i), At(i + 1));
    list.Clear();
    for (int round = 0; round < 3; ++round)
    {
        std::vector<EntityPair> few;
        // Eighteen starts with two pairs each: 36 pairs in a table that has held 399.
        for (int i = round; i < 400; i += 23)
            for (const int j : {i + 1, i + 2})
                if (j < 400 && list.Add(At(i), At(j)))
                    few.push_back({At(i), At(j)});
        // These are the second and third starts of the round, so Clear also meets keys already
        // forgotten and a removal still waiting.
        list.Forget(At(round + 23));
        list.Remove(At(round + 46));
        list.Clear();
        for (const EntityPair& pair : few)
            EXPECT_FALSE(list.Contains(pair)) << "round " << round;
        // Add returns false for a pair it knows, so a single leftover key fails here.
        for (const EntityPair& pair : few)
            EXPECT_TRUE(list.Add(pair.first, pair.second)) << "round " << round;
        list.Clear();
    }
}

// Removals wait for the list's next use; they must travel with the list and never outlive a Clear.
TEST(PairListTest, RemovalsLeaveTheRestInOrderAndFollowTheList)
{
    PairList list;
    for (int i = 0; i < 6; ++i)
        list.Add(At(i), At(i + 1));
    // Entity 2 takes (1, 2) and (2, 3) with it, entity 5 takes (4, 5) and (5, 6); (0, 1) and (3,
    // 4) remain.
    list.Remove(At(2));
    list.Remove(At(5));
    PairList other;
    swap(list, other);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(other.Pairs(), (std::vector<EntityPair>{{At(0), At(1)}, {At(3), At(4)}}));
    EXPECT_FALSE(other.Contains(At(2), At(3)));
    EXPECT_TRUE(other.Add(At(3), At(2))) << "a removed pair can come back";

    other.Remove(At(0));
    other.Clear();
    EXPECT_TRUE(other.Add(At(0), At(1)));
    EXPECT_EQ(other.Size(), 1u) << "a removal made before Clear must not take later pairs";
}
} // namespace
} // namespace test
