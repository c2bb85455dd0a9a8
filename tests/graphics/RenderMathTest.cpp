/*
 * Checks the renderer's arithmetic on plain values, with no window, GL context or engine. Most
 * tests run a table of cases through one function and name the failing case in the message.
 * Results that involve angles are compared within a tolerance, while grid lines must match
 * exactly. The matrices are read as flat arrays with the translation at elements 12 and 13.
 */
#include "graphics/RenderMath.h"

#include <gtest/gtest.h>
#include <numbers>

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
const Vec3 kReference{1.0f, 0.0f, 0.0f};

TEST(DebugLineAngle, MeasuredFromTheXAxisAndReflectedForDownwardLines)
{
    struct Case
    {
        Vec3 from, to;
        float offset;
        float angle;
    };
    // A downward line's angle is taken from 2π. From (5, 5) to (4, 4) the line lies 3π/4 from the
    // x axis, giving 5π/4. An offset is added before that, so it ends up subtracted.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 0.0f, 0.0f},
        {{0, 0, 0}, {1, 0, 0}, 0.3f, 0.3f},                      // the offset adds
        {{0, 0, 0}, {0, 1, 0}, 0.0f, kPi / 2},                   // up
        {{0, 0, 0}, {0, -1, 0}, 0.0f, 2 * kPi - kPi / 2},        // down: 2π − π/2
        {{5, 5, 0}, {4, 4, 0}, 0.0f, 2 * kPi - 3 * kPi / 4},     // down and left
        {{0, 0, 0}, {0, -1, 0}, 0.5f, 2 * kPi - kPi / 2 - 0.5f}, // reflection includes the offset
    };
    for (const Case& c : cases)
        EXPECT_NEAR(render_math::DebugLineAngle(c.from, c.to, kReference, c.offset), c.angle, 1e-5f)
            << "(" << c.from.x << ", " << c.from.y << ") to (" << c.to.x << ", " << c.to.y << ")";
}

TEST(DebugLineTransform, MapsTheUnitLineOntoTheSegment)
{
    // A line straight down depends on the reflection: its length of 30 must turn the unit x axis
    // into (0, -30), and 20 - 30 gives -10. Turned upward, it would end at y = 50.
    const Mat4 m = render_math::DebugLineTransform({10, 20, 0}, {10, -10, 0}, kReference, 0.0f);
    // The unit line's far end (1, 0) lands on `to`.
    EXPECT_NEAR(m[0] + m[12], 10.0f, 1e-4f);
    EXPECT_NEAR(m[1] + m[13], -10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m[12], 10.0f);
    EXPECT_FLOAT_EQ(m[13], 20.0f);
}

TEST(DebugShapeTransform, CirclesAreDrawnLargerThanBoxes)
{
    const Mat4 box = render_math::DebugShapeTransform({3, 4}, {10, 20}, 0);
    const Mat4 circle = render_math::DebugShapeTransform({3, 4}, {10, 20}, 1);
    EXPECT_FLOAT_EQ(box[0], 10.0f);
    EXPECT_FLOAT_EQ(box[5], 20.0f);
    // The last argument picks the shape. For 1 both sides grow by 1.42, so 10 becomes 14.2 and 20
    // becomes 28.4, while the centre stays put.
    EXPECT_FLOAT_EQ(circle[0], 14.2f);
    EXPECT_FLOAT_EQ(circle[5], 28.4f);
    EXPECT_FLOAT_EQ(circle[12], 3.0f);
    EXPECT_FLOAT_EQ(circle[13], 4.0f);
}

TEST(GridLines, MultiplesOfTheStepAcrossTheViewThinnedWhenTooMany)
{
    struct Case
    {
        float low, high, step;
        size_t limit;
        std::vector<float> lines;
    };
    // Lines lying exactly on either bound count, as 64 and 192 show. In the thinned case every
    // second line would still leave six, over the limit of 4; every fourth leaves three, still at
    // multiples of the original step.
    const Case cases[] = {
        {-100, 100, 64, 100, {-64, 0, 64}},
        {64, 192, 64, 100, {64, 128, 192}},
        {-10, 10, 64, 100, {0}},
        {0, 640, 64, 4, {0, 256, 512}}, // 11 lines wanted, 4 allowed: every fourth
        {10, 20, 64, 100, {}},
        {0, 100, 0, 100, {}}, // no step: no grid
    };
    for (const Case& c : cases)
        EXPECT_EQ(render_math::GridLines(c.low, c.high, c.step, c.limit), c.lines)
            << c.low << ".." << c.high << " by " << c.step;
}

// A sprite is dropped only when it misses the box on both axes, so one far off along a single axis
// still counts as visible.
TEST(SpriteInView, EitherAxisOverlapKeepsASprite)
{
    struct Case
    {
        const char* what;
        Vec3 position;
        bool visible;
    };
    // Camera at (0, 0) showing 1280 x 720 at zoom 1: the view box is ±1280 by ±720.
    const Case cases[] = {
        {"centred", {0, 0, 0}, true},
        {"far below, horizontally inside", {0, -100000, 0}, true},
        {"far to the side, vertically inside", {100000, 0, 0}, true},
        {"far to the side and far above", {100000, 100000, 0}, false},
        {"edge just reaching the box", {1280 + 50, 5000, 0}, true},
        {"edge just missing the box", {1280 + 51, 5000, 0}, false},
    };
    // The edge cases sit at y = 5000, outside the box, so x alone decides. The full size of 50 is
    // allowed on each side: 1330 - 50 touches 1280, but 1331 - 50 does not.
    for (const Case& c : cases)
        EXPECT_EQ(render_math::SpriteInView(c.position, {50, 50, 1}, {0, 0, 0}, 1280, 720, 1.0f), c.visible)
            << c.what;
    // A sprite larger than the whole view with the camera inside it is drawn.
    EXPECT_TRUE(render_math::SpriteInView({0, 0, 0}, {100000, 100000, 1}, {10, 10, 0}, 1280, 720, 1.0f));
    // Zooming out widens the box.
    EXPECT_TRUE(render_math::SpriteInView({3000, 3000, 0}, {50, 50, 1}, {0, 0, 0}, 1280, 720, 3.0f));
}
} // namespace
