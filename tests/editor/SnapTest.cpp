#include "editor/Snap.h"

#include <gtest/gtest.h>
#include <limits>

TEST(Snap, RoundsUpThenToTheNearestMultipleWithHalvesAwayFromZero)
{
    const struct
    {
        float v;
        int step;
        float expected;
    } cases[] = {
        {95.0f, 64, 64.0f},   // remainder 31: below half a step
        {-33.0f, 64, -64.0f}, // remainder -33: half a step or more, away from zero
        {96.0f, 64, 128.0f},  // exactly half: away from zero
        {-32.0f, 64, -64.0f}, // exactly half below zero
        {0.0f, 64, 0.0f},
        {31.2f, 64, 64.0f}, // rounded up to 32 first
        {-31.5f, 64, 0.0f}, // rounded up to -31
        {25.0f, 50, 50.0f},
        {-24.0f, 50, 0.0f},
        {128.0f, 64, 128.0f},
        {std::numeric_limits<float>::quiet_NaN(), 64, 0.0f},
        {std::numeric_limits<float>::infinity(), 64, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Snap(c.v, c.step), c.expected) << c.v << " by " << c.step;
}
