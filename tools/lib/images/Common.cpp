/*
 * Gives the image makers a shared way to store a row of frames with its animation, and two small
 * effects to paint onto a canvas.
 */
#include "Common.h"

#include "../Palette.h"

#include <cmath>

namespace content::images
{
// Writes nothing for an empty list, which also protects the read of frames[0]. That first frame
// sets the cell size, so the others should match it. `name` serves both the sheet and the
// animation.
void WriteStrip(ContentWriter& writer, const std::string& folder, const std::string& name,
                const std::vector<art::Canvas>& frames, const std::string& animationFolder)
{
    if (frames.empty())
        return;
    SpriteSheet sheet(name, frames[0].Width(), frames[0].Height(), int(frames.size()), 1);
    for (size_t i = 0; i < frames.size(); ++i)
        sheet.Put(int(i), 0, frames[i]);
    sheet.Write(writer, folder);
    writer.WriteAnimation(animationFolder, name, name, sheet.Row(0, int(frames.size())));
}

// Three nested flames are painted from dark to light. The sway is scaled by 1, 0.7 and 0.4, so the
// tip moves more than the core. The height varies between 0.78 and 1.02 of `height`.
void DrawFlame(art::Canvas& c, float x, float baseY, float height, float width, float phase)
{
    using namespace palette;
    const float sway = std::sin(phase) * width * 0.35f;
    const float h = height * (0.9f + 0.12f * std::sin(phase * 2 + 1));
    c.FillPolygon({{x - width, baseY},
                   {x - width * 0.7f, baseY - h * 0.45f},
                   {x + sway, baseY - h},
                   {x + width * 0.7f, baseY - h * 0.4f},
                   {x + width, baseY}},
                  kFire.dark);
    c.FillEllipse(x, baseY - width * 0.6f, width, width * 0.75f, kFire.dark);
    c.FillPolygon(
        {{x - width * 0.65f, baseY}, {x + sway * 0.7f, baseY - h * 0.75f}, {x + width * 0.65f, baseY}},
        kFire.mid);
    c.FillEllipse(x, baseY - width * 0.5f, width * 0.65f, width * 0.5f, kFire.mid);
    c.FillPolygon(
        {{x - width * 0.3f, baseY}, {x + sway * 0.4f, baseY - h * 0.45f}, {x + width * 0.3f, baseY}},
        kFire.light);
    c.FillEllipse(x, baseY - width * 0.35f, width * 0.3f, width * 0.3f, kFireCore);
}

// Size 1 gives a plus of five pixels; larger sizes also fill the diagonals, making a solid 3 by 3
// centre.
void DrawTwinkle(art::Canvas& c, int x, int y, int size, art::Rgba colour)
{
    for (int i = -size; i <= size; ++i)
    {
        c.Set(x + i, y, colour);
        c.Set(x, y + i, colour);
    }
    if (size > 1)
    {
        c.Set(x - 1, y - 1, colour);
        c.Set(x + 1, y - 1, colour);
        c.Set(x - 1, y + 1, colour);
        c.Set(x + 1, y + 1, colour);
    }
}
} // namespace content::images
