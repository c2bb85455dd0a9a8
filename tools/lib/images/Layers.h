#pragma once

#include "../Canvas.h"

#include <vector>

namespace content::images
{
// A figure drawn in depth layers (back limbs, body, front limbs). Each layer gets its own
// outline before they are stacked, so overlapping parts stay readable.
struct Layers
{
    explicit Layers(int width, int height, int count = 3) : parts(count, art::Canvas(width, height)) {}

    art::Canvas& operator[](int i) { return parts[i]; }
    void Rotate(float radians, float pivotX, float pivotY, float shiftX = 0, float shiftY = 0)
    {
        for (art::Canvas& part : parts)
            part = part.Rotated(radians, pivotX, pivotY, shiftX, shiftY);
    }
    void Stretch(float scaleX, float scaleY, float pivotX, float pivotY)
    {
        for (art::Canvas& part : parts)
            part = part.Stretched(scaleX, scaleY, pivotX, pivotY);
    }
    // Outlines each layer with `outline` and stacks them back to front.
    art::Canvas Flatten(art::Rgba outline) const
    {
        art::Canvas result(parts[0].Width(), parts[0].Height());
        for (art::Canvas part : parts)
        {
            part.Outline(outline);
            result.Blit(part, 0, 0);
        }
        return result;
    }

    std::vector<art::Canvas> parts;
};
} // namespace content::images
