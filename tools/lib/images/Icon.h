#pragma once

#include "../Canvas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content::images
{
// The sizes desktops look for in the icon theme, in pixels.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The game's icon, `size` pixels square: the burning boar on a brass-framed plate.
art::Canvas AppIcon(int size);

// Writes <root>/<N>x<N>/apps/tolvara.png for every size; false (with a line on standard
// error) when a file could not be written. `written` gets the paths below `root`.
bool WriteIcons(const std::filesystem::path& root, std::vector<std::string>* written);
} // namespace content::images
