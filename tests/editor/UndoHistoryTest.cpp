/*
 * Checks the undo history, where the caller holds the current state: Record stores the state
 * before a change, and Undo and Redo trade the current state for a stored one.
 */
#include "editor/UndoHistory.h"

#include <gtest/gtest.h>

TEST(UndoHistory, WalksBackAndForthAndANewStepDropsTheRedoStates)
{
    UndoHistory history;
    history.Record("a");
    history.Record("b"); // now "c"
    EXPECT_EQ(history.Undo("c"), "b");
    EXPECT_EQ(history.Undo("b"), "a");
    EXPECT_FALSE(history.Undo("a"));
    EXPECT_EQ(history.Redo("a"), "b");
    history.Record("b"); // a new change after going back
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Undo("x"), "b");
    EXPECT_EQ(history.Undo("b"), "a");
}

TEST(UndoHistory, KeepsTheNewestStatesUpToItsCapacity)
{
    UndoHistory history;
    ASSERT_GE(UndoHistory::kDefaultCapacity, 100u);
    // Five records beyond the capacity push out "0" to "4", leaving "5" as the oldest.
    for (size_t i = 0; i < UndoHistory::kDefaultCapacity + 5; ++i)
        history.Record(std::to_string(i));
    EXPECT_EQ(history.UndoCount(), UndoHistory::kDefaultCapacity);
    std::string oldest;
    while (auto state = history.Undo("now"))
        oldest = *state;
    EXPECT_EQ(oldest, "5");
}
