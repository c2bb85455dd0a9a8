/*
 * Does the sheet scaling, frame list edits and preview timing for the animation tools, without
 * drawing anything. The list edits keep m_frameCount equal to the size of m_frames.
 */
#include "editor/AnimationGrid.h"

#include <algorithm>

namespace animation_grid
{
Size FitSheet(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return {};
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    // Halving both sides keeps the proportions: 2000 x 1000 becomes 1000 x 500. Doubling cannot
    // break the upper limit, since it starts below 640 x 360: 100 x 50 ends at 800 x 400.
    while (w > 1280.0f || h > 720.0f)
        w /= 2.0f, h /= 2.0f;
    while (w < 640.0f && h < 360.0f)
        w *= 2.0f, h *= 2.0f;
    return {w, h};
}

int ClampCells(int count)
{
    return std::clamp(count, kMinCells, kMaxCells);
}

void ToggleFrame(Animation& animation, const AnimationFrame& frame)
{
    auto& frames = animation.m_frames;
    if (const auto found = std::find(frames.begin(), frames.end(), frame); found != frames.end())
        frames.erase(found);
    else
        frames.push_back(frame);
    animation.m_frameCount = static_cast<uint32_t>(frames.size());
}

void SetGrid(Animation& animation, uint32_t columns, uint32_t rows)
{
    for (AnimationFrame& frame : animation.m_frames)
    {
        frame.uMax = columns;
        frame.vMax = rows;
    }
}

void ClearFrames(Animation& animation)
{
    animation.m_frames.clear();
    animation.m_frameCount = 0;
}

void Playback::Step(size_t frameCount, float dt)
{
    timePerFrame = std::max(timePerFrame, kMinTimePerFrame);
    if (frameCount == 0)
        return;
    // Frames may have been removed since the last step, leaving the index past the end.
    if (index >= frameCount)
        index = 0;
    timer += dt;
    if (timePerFrame <= timer)
    {
        index = (index + 1) % frameCount;
        // The remainder is kept: at 0.2 per frame, a `dt` of 0.5 moves one frame and carries 0.3
        // to the next call.
        timer -= timePerFrame;
    }
}
} // namespace animation_grid
