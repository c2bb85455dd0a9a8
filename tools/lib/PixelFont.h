#pragma once

#include "Canvas.h"

#include <string>

namespace art
{
// A 5 × 7 capital-letter pixel font drawn into pictures (labels, panels, titles).
// Lower-case letters are drawn as capitals; unknown characters as a blank.
namespace font
{
inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Width in pixels of `text` drawn at `scale` with one scaled pixel between glyphs.
int TextWidth(const std::string& text, int scale = 1);
// Draws `text` with its top-left corner at (x, y).
void DrawText(Canvas& canvas, int x, int y, const std::string& text, Rgba colour, int scale = 1);
// Draws `text` centred on column `centreX`, with a one-pixel drop shadow when `shadow` is opaque.
void DrawCentred(Canvas& canvas, int centreX, int y, const std::string& text, Rgba colour, int scale = 1,
                 Rgba shadow = Rgba());
} // namespace font
} // namespace art
