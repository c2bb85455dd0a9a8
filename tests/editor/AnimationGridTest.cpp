/*
 * Checks the arithmetic behind the animation grid and the camera plane fields by calling it
 * directly, with no engine or window. The grid cases cover sheet scaling, the frame list with its
 * count, and preview timing; a last test covers the near and far planes.
 */
#include "editor/AnimationGrid.h"
#include "editor/properties/CameraPlanes.h"

#include <gtest/gtest.h>

using namespace animation_grid;

TEST(AnimationGridTest, SheetsAreHalvedToFitAndDoubledWhileSmall)
{
    struct Case
    {
        int32_t w, h;
        float fw, fh;
    };
    // Scaling goes by whole factors of two and keeps the proportions: 4096 x 2048 is halved twice,
    // 256 x 128 doubled twice, and 100 x 1000 halved once for its height alone. A zero or negative
    // side gives an empty size.
    for (const Case& c :
         {Case{4096, 2048, 1024, 512}, Case{256, 128, 1024, 512}, Case{1280, 720, 1280, 720},
          Case{100, 1000, 50, 500}, Case{639, 1, 1278, 2}, Case{0, 0, 0, 0}, Case{-5, 10, 0, 0}})
    {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const Size size = FitSheet(c.w, c.h);
        EXPECT_EQ(size.w, c.fw);
        EXPECT_EQ(size.h, c.fh);
    }
}

TEST(AnimationGridTest, CellsAreClampedAndPressingACellTogglesItsFirstOccurrence)
{
    EXPECT_EQ(ClampCells(25), 20);
    EXPECT_EQ(ClampCells(0), 1);
    EXPECT_EQ(ClampCells(-3), 1);

    Animation animation;
    const AnimationFrame a{0, 0, 4, 2}, b{1, 0, 4, 2};
    ToggleFrame(animation, a);
    ToggleFrame(animation, b);
    // The second press on a takes it out again, which leaves b alone.
    ToggleFrame(animation, a);
    ASSERT_EQ(animation.m_frames, (std::vector<AnimationFrame>{b}));
    EXPECT_EQ(animation.m_frameCount, 1u);
    ToggleFrame(animation, b);
    EXPECT_TRUE(animation.m_frames.empty());
    EXPECT_EQ(animation.m_frameCount, 0u);

    // A frame repeated in a loaded animation loses only its first occurrence.
    animation.m_frames = {a, b, a};
    ToggleFrame(animation, a);
    EXPECT_EQ(animation.m_frames, (std::vector<AnimationFrame>{b, a}));
    // A new grid size rewrites the last two numbers of each frame and keeps the first two.
    SetGrid(animation, 5, 3);
    EXPECT_EQ(animation.m_frames[0], (AnimationFrame{1, 0, 5, 3}));
    EXPECT_EQ(animation.m_frames[1], (AnimationFrame{0, 0, 5, 3}));
}

TEST(AnimationGridTest, ThePreviewAdvancesOneFrameAtMostAndKeepsItsTimeAtLeastATenth)
{
    Playback playback;
    playback.timePerFrame = 0.0f;
    // The zero time is raised to the minimum before it is used, so 0.05 s is too short to advance.
    playback.Step(3, 0.05f);
    EXPECT_EQ(playback.timePerFrame, kMinTimePerFrame);
    EXPECT_EQ(playback.index, 0u);
    playback.Step(3, 1.0f); // a long frame still moves one frame
    EXPECT_EQ(playback.index, 1u);
    playback.index = 7; // the animation lost frames
    // With the timer at zero, the move from 7 to 0 can only come from the index being out of
    // range.
    playback.timer = 0.0f;
    playback.Step(3, 0.0f);
    EXPECT_EQ(playback.index, 0u);
    playback.Step(0, 5.0f); // nothing to show: nothing moves
    EXPECT_EQ(playback.index, 0u);
}

TEST(CameraPlanesTest, TypedDistancesGiveThePlanes)
{
    EXPECT_FLOAT_EQ(camera_planes::Near(10.0f, 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(camera_planes::Near(10.0f, -1.0f), 9.9f);
    // A second value not above the first gives the first plus 0.1, as with 3 and 5; the larger 8
    // is added to it, 5 + 8 = 13.
    EXPECT_FLOAT_EQ(camera_planes::Far(5.0f, 3.0f), 5.1f);
    EXPECT_FLOAT_EQ(camera_planes::Far(5.0f, 8.0f), 13.0f);
    EXPECT_FLOAT_EQ(camera_planes::Far(5.0f, 5.0f), 5.1f);
}
