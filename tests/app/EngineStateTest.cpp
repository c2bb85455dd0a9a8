/*
 * Checks that ResetEngineState() returns a tripled bird speed to its default.
 */
#include "app/EngineState.h"

#include "scripts/creatures/BirdBehaviour.h"

#include <gtest/gtest.h>

namespace
{
TEST(EngineState, TheResetPutsTheGamesGlobalsBack)
{
    g_birdSpeed = BirdBehaviour::kDefaultSpeed * 3.0f;
    ResetEngineState();
    EXPECT_EQ(g_birdSpeed, BirdBehaviour::kDefaultSpeed);
}
} // namespace
