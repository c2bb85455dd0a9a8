#pragma once

#include "resources/Animation.h"

#include <cstdint>

// The pieces of the animation tools that are plain arithmetic on sheets and frames.
namespace animation_grid
{
constexpr int kMinCells = 1;
constexpr int kMaxCells = 20;
constexpr float kMinTimePerFrame = 0.1f;

struct Size
{
    float w = 0.0f;
    float h = 0.0f;
};

// The size a sheet is drawn at: halved until it fits 1280 x 720, then doubled while it
// is below 640 x 360 both ways. An empty sheet (a file that did not decode) stays 0 x 0.
Size FitSheet(int32_t width, int32_t height);
int ClampCells(int count);
// Takes `frame` out of the animation (its first occurrence) when it holds it, else
// appends it; the frame count follows.
void ToggleFrame(Animation& animation, const AnimationFrame& frame);
// Every frame gets the grid `columns` x `rows`.
void SetGrid(Animation& animation, uint32_t columns, uint32_t rows);
void ClearFrames(Animation& animation);

// The preview's playback: the shown frame and the time carried toward the next.
struct Playback
{
    float timePerFrame = 0.2f;
    float timer = 0.0f;
    size_t index = 0;

    // Keeps the index inside `frameCount` and advances by `dt`, one frame at most.
    void Step(size_t frameCount, float dt);
};
} // namespace animation_grid
