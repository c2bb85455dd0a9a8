#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One cell of a uniform grid laid over a sprite sheet: column u of uMax, row v of vMax,
// rows counted from the top of the image as stored.
struct AnimationFrame
{
    uint32_t u = 0;
    uint32_t v = 0;
    uint32_t uMax = 0;
    uint32_t vMax = 0;

    bool operator==(const AnimationFrame&) const = default;
};

// A sprite-sheet animation by value, as sprite and emitter components hold it. One made
// for a missing resource has empty names, no frames and frame count 0.
struct Animation
{
    std::string m_name;                   // the animation file's stem
    std::string m_sheetName;              // the sprite resource holding the frames
    std::vector<AnimationFrame> m_frames; // in playing order
    uint32_t m_frameCount = 0;
};
