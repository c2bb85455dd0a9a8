#pragma once

#include "resources/Animation.h"

#include <cstddef>
#include <string>
#include <vector>

// The animation file: root "Animation" with "animName" and "sheetName", then one element
// per frame ("sprite0", "sprite1", ...) with "u", "v", "uMax", "vMax".

// More frames than any sheet animation needs; a file that lists more keeps these first ones.
constexpr size_t kMaxAnimationFrames = 4096;

// Reads the sheet name and the frames: "sprite0" and every element after it, whatever
// its name, up to kMaxAnimationFrames (the rest are reported and ignored). A missing or
// malformed file gives an empty sheet name and no frames (false).
bool ReadAnimationFile(const std::string& path, std::string& sheetName, std::vector<AnimationFrame>& frames);

// Writes `animation` to `path` through the shared document; an existing file is
// replaced only once the new one is written completely. True on success.
bool SaveAnimation(const Animation& animation, const std::string& path);
