#pragma once

#include "../Canvas.h"
#include "../SpriteSheet.h"

#include <string>
#include <vector>

namespace content::images
{
// Writes a sheet of one row of frames and one animation that plays them in order.
void WriteStrip(ContentWriter& writer, const std::string& folder, const std::string& name,
                const std::vector<art::Canvas>& frames, const std::string& animationFolder);
// A flickering flame, `phase` in radians, standing on (x, baseY).
void DrawFlame(art::Canvas& c, float x, float baseY, float height, float width, float phase);
// A four-pointed twinkle.
void DrawTwinkle(art::Canvas& c, int x, int y, int size, art::Rgba colour);
} // namespace content::images
