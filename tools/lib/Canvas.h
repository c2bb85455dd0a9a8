#pragma once

#include "Colour.h"

#include <utility>
#include <vector>

namespace art
{
// Three tones of one material: shadow, base and light.
struct Ramp
{
    Rgba dark, mid, light;
    // A ramp built around `base`.
    static Ramp Of(Rgba base, float depth = 0.35f);
};

// An RGBA picture with the drawing operations the content tools need. Coordinates are
// pixels, x to the right, y downwards (the order images are stored in). Every operation
// clips at the edges, so callers may draw partly outside.
class Canvas
{
public:
    Canvas() = default;
    Canvas(int width, int height, Rgba fill = Rgba());

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<Rgba>& Pixels() const { return m_pixels; }

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    Rgba At(int x, int y) const { return Inside(x, y) ? m_pixels[Index(x, y)] : Rgba(); }
    void Set(int x, int y, Rgba colour);
    // Alpha-composites `colour` over the pixel.
    void Blend(int x, int y, Rgba colour);
    // Sets only pixels that are already opaque (paints inside a shape).
    void Tint(int x, int y, Rgba colour);

    void Fill(Rgba colour);
    void FillRect(int x, int y, int w, int h, Rgba colour);
    void FrameRect(int x, int y, int w, int h, Rgba colour);
    void Line(int x0, int y0, int x1, int y1, Rgba colour);
    void ThickLine(float x0, float y0, float x1, float y1, float width, Rgba colour);
    void FillEllipse(float cx, float cy, float rx, float ry, Rgba colour);
    void FillPolygon(const std::vector<std::pair<float, float>>& points, Rgba colour);
    // An ellipse lit from the upper left, in three bands of the ramp.
    void Sphere(float cx, float cy, float rx, float ry, const Ramp& ramp);
    // A box with a light top-left rim and a dark bottom-right rim.
    void Block(int x, int y, int w, int h, const Ramp& ramp);
    void VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom, bool dither = true);

    // Every transparent pixel that touches an opaque one (4-neighbourhood) becomes `colour`.
    void Outline(Rgba colour);
    // Copies `source` with its top-left corner at (x, y); transparent pixels are skipped.
    void Blit(const Canvas& source, int x, int y, bool flipX = false);
    // Copies every pixel of `source`, transparent ones included.
    void Paste(const Canvas& source, int x, int y);
    // A copy scaled up by a whole factor (each pixel becomes a factor × factor block).
    Canvas Scaled(int factor) const;
    // A copy turned by `radians` (clockwise on screen) about (pivotX, pivotY), then moved by
    // (shiftX, shiftY); nearest-pixel sampling keeps the palette.
    Canvas Rotated(float radians, float pivotX, float pivotY, float shiftX = 0, float shiftY = 0) const;
    // A copy stretched by (scaleX, scaleY) about (pivotX, pivotY), nearest-pixel sampling.
    Canvas Stretched(float scaleX, float scaleY, float pivotX, float pivotY) const;
    // A copy mirrored left to right.
    Canvas Mirrored() const;
    // Replaces every opaque pixel of colour `from` by `to`.
    void Replace(Rgba from, Rgba to);
    // Multiplies every pixel's alpha by `factor`.
    void FadeAlpha(float factor);

private:
    int Index(int x, int y) const { return y * m_width + x; }

    int m_width = 0;
    int m_height = 0;
    std::vector<Rgba> m_pixels;
};

// The 4 × 4 ordered-dither threshold at (x, y), in [0, 1).
float Bayer(int x, int y);
} // namespace art
