/*
 * Draws pixel art into an in-memory RGBA image. Shapes, gradients and copies end in Set, Blend or
 * a clipped FillRect, which is where drawing outside the image is discarded, while At returns a
 * transparent pixel for coordinates outside. Shapes are sampled at pixel centres, hence the 0.5
 * added to coordinates throughout. Scaled, Rotated, Stretched and Mirrored leave the canvas alone
 * and return a new one, whereas the other drawing operations change it in place.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace art
{
Ramp Ramp::Of(Rgba base, float depth)
{
    return Ramp{Shade(base, depth), base, Shade(base, -depth * 0.8f)};
}

// Negative sizes become 0. The pixel count uses the clamped members, which works because they are
// declared before m_pixels, and the size_t cast keeps the product out of int range limits.
Canvas::Canvas(int width, int height, Rgba fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_pixels(size_t(m_width) * m_height, fill)
{
}

void Canvas::Set(int x, int y, Rgba colour)
{
    if (Inside(x, y))
        m_pixels[Index(x, y)] = colour;
}

void Canvas::Blend(int x, int y, Rgba colour)
{
    if (!Inside(x, y) || colour.a == 0)
        return;
    Rgba& d = m_pixels[Index(x, y)];
    const float sa = colour.a / 255.0f;
    const float da = d.a / 255.0f;
    // Source-over with colours that are not premultiplied: each channel is weighted by its alpha
    // and divided by the combined alpha. Over an empty pixel da is 0, so the source colour comes
    // back unchanged; alpha 128 with red 200 over opaque red 100 gives 150.
    const float oa = sa + da * (1 - sa);
    if (oa <= 0)
        return;
    auto channel = [&](std::uint8_t s, std::uint8_t t)
    { return std::uint8_t(std::lround((s * sa + t * da * (1 - sa)) / oa)); };
    d = Rgba(channel(colour.r, d.r), channel(colour.g, d.g), channel(colour.b, d.b),
             std::uint8_t(std::lround(oa * 255)));
}

void Canvas::Tint(int x, int y, Rgba colour)
{
    // Any alpha above 0 qualifies, partly transparent pixels included, and the pixel takes the
    // alpha of `colour` too.
    if (Inside(x, y) && m_pixels[Index(x, y)].a != 0)
        m_pixels[Index(x, y)] = colour;
}

void Canvas::Fill(Rgba colour)
{
    std::fill(m_pixels.begin(), m_pixels.end(), colour);
}

void Canvas::FillRect(int x, int y, int w, int h, Rgba colour)
{
    // The loop bounds do the clipping, so the write needs no Inside test. A zero or negative width
    // or height draws nothing.
    for (int j = std::max(y, 0); j < std::min(y + h, m_height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, m_width); ++i)
            m_pixels[Index(i, j)] = colour;
}

void Canvas::FrameRect(int x, int y, int w, int h, Rgba colour)
{
    FillRect(x, y, w, 1, colour);
    FillRect(x, y + h - 1, w, 1, colour);
    FillRect(x, y, 1, h, colour);
    FillRect(x + w - 1, y, 1, h, colour);
}

void Canvas::Line(int x0, int y0, int x1, int y1, Rgba colour)
{
    // Bresenham's algorithm, with dy kept negative so that one error term serves every direction.
    // From (0,0) to (3,1) the error starts at 2 and the pixels are (0,0), (1,0), (2,1) and (3,1).
    // Both ends are drawn, and equal ends give one pixel.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;)
    {
        Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * error;
        if (e2 >= dy)
        {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx)
        {
            error += dx;
            y0 += sy;
        }
    }
}

void Canvas::ThickLine(float x0, float y0, float x1, float y1, float width, Rgba colour)
{
    const float length = std::hypot(x1 - x0, y1 - y0);
    // Discs are stamped at most half a pixel apart, so a length of 10 takes 20 steps and 21 discs.
    // The minimum of 1 avoids dividing by zero when both ends coincide.
    const int steps = std::max(1, int(std::ceil(length * 2)));
    for (int s = 0; s <= steps; ++s)
    {
        const float t = float(s) / steps;
        FillEllipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, width / 2, colour);
    }
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Rgba colour)
{
    if (rx <= 0 || ry <= 0)
        return;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x)
        {
            // The pixel's centre is scaled so that the ellipse becomes the unit circle. With
            // centre 2 and radius 2 on both axes, columns 0 to 3 are filled near the middle, and
            // column 4 gives 1.25 and stays out.
            const float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            if (nx * nx + ny * ny <= 1.0f)
                Set(x, y, colour);
        }
}

void Canvas::FillPolygon(const std::vector<std::pair<float, float>>& points, Rgba colour)
{
    if (points.size() < 3)
        return;
    float top = points[0].second, bottom = top;
    for (const auto& p : points)
    {
        top = std::min(top, p.second);
        bottom = std::max(bottom, p.second);
    }
    for (int y = int(std::floor(top)); y <= int(std::ceil(bottom)); ++y)
    {
        // Each row is cut at its centre line. The sorted crossings are taken in pairs and filled
        // between, so areas a polygon covers twice are left empty (the even-odd rule).
        const float sy = y + 0.5f;
        std::vector<float> crossings;
        for (size_t i = 0; i < points.size(); ++i)
        {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            // Testing <= on both ends counts a vertex lying exactly on the line for one side only,
            // which keeps the crossings paired. Horizontal edges never pass the test, so the
            // division cannot be by zero.
            if ((a.second <= sy) != (b.second <= sy))
                crossings.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
        }
        std::sort(crossings.begin(), crossings.end());
        // A pixel is filled when its centre lies in the half-open span: crossings at 1.5 and 4.0
        // fill columns 1 to 3. Shapes sharing an edge therefore neither overlap nor leave a gap
        // along it.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int x = int(std::ceil(crossings[i] - 0.5f)); x < int(std::ceil(crossings[i + 1] - 0.5f));
                 ++x)
                Set(x, y, colour);
    }
}

void Canvas::Sphere(float cx, float cy, float rx, float ry, const Ramp& ramp)
{
    if (rx <= 0 || ry <= 0)
        return;
    // Light from the upper left and a little in front.
    const float lx = -0.55f, ly = -0.65f, lz = 0.52f;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x)
        {
            const float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            const float d = nx * nx + ny * ny;
            if (d > 1.0f)
                continue;
            // Height of the unit sphere above this point, which completes the surface normal; the
            // check above keeps the root's argument from going negative. At the centre the light
            // is 0.52, so the middle is in the `mid` band and the highlight sits towards the upper
            // left.
            const float nz = std::sqrt(1.0f - d);
            const float light = nx * lx + ny * ly + nz * lz;
            Set(x, y, light > 0.62f ? ramp.light : light > 0.05f ? ramp.mid : ramp.dark);
        }
}

void Canvas::Block(int x, int y, int w, int h, const Ramp& ramp)
{
    FillRect(x, y, w, h, ramp.mid);
    FillRect(x, y, w, 1, ramp.light);
    FillRect(x, y, 1, h, ramp.light);
    // The dark edges come last, so the top-right and bottom-left corners end up dark.
    FillRect(x, y + h - 1, w, 1, ramp.dark);
    FillRect(x + w - 1, y, 1, h, ramp.dark);
}

void Canvas::VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom, bool dither)
{
    // Banded steps with a dithered seam look like hand-made pixel art rather than a smooth blur.
    const int bands = 8;
    for (int j = 0; j < h; ++j)
    {
        // A single row has no span to divide by and takes the top colour.
        const float t = h > 1 ? float(j) / (h - 1) : 0;
        for (int i = 0; i < w; ++i)
        {
            float band = t * bands;
            // The offset stays within ±0.47, less than half a band, so the first and last rows
            // remain pure `top` and `bottom`. At t = 0.3 the band is 2.4: it rounds to 2
            // undithered, but an offset of 0.47 lifts it to 3. Using canvas coordinates keeps the
            // pattern continuous between neighbouring gradients.
            if (dither)
                band += Bayer(x + i, y + j) - 0.5f;
            const float q = std::clamp(std::round(band) / bands, 0.0f, 1.0f);
            Set(x + i, y + j, Mix(top, bottom, q));
        }
    }
}

void Canvas::Outline(Rgba colour)
{
    // Results go to a copy while the tests read the original; otherwise new outline pixels would
    // count as shape and the outline would spread during the scan.
    std::vector<Rgba> result = m_pixels;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            if (m_pixels[Index(x, y)].a != 0)
                continue;
            if (At(x - 1, y).a > 0 || At(x + 1, y).a > 0 || At(x, y - 1).a > 0 || At(x, y + 1).a > 0)
                result[Index(x, y)] = colour;
        }
    m_pixels = std::move(result);
}

void Canvas::Blit(const Canvas& source, int x, int y, bool flipX)
{
    for (int j = 0; j < source.Height(); ++j)
        for (int i = 0; i < source.Width(); ++i)
        {
            // Flipping mirrors the column read, so with a width of 4 the first target column takes
            // source column 3.
            const Rgba c = source.At(flipX ? source.Width() - 1 - i : i, j);
            if (c.a == 255)
                Set(x + i, y + j, c);
            else if (c.a != 0)
                Blend(x + i, y + j, c);
        }
}

void Canvas::Paste(const Canvas& source, int x, int y)
{
    for (int j = 0; j < source.Height(); ++j)
        for (int i = 0; i < source.Width(); ++i)
            Set(x + i, y + j, source.At(i, j));
}

Canvas Canvas::Scaled(int factor) const
{
    // A factor of 0 or less gives an empty canvas, and the loops that divide by it never run.
    Canvas result(m_width * factor, m_height * factor);
    for (int y = 0; y < result.Height(); ++y)
        for (int x = 0; x < result.Width(); ++x)
            result.Set(x, y, At(x / factor, y / factor));
    return result;
}

Canvas Canvas::Rotated(float radians, float pivotX, float pivotY, float shiftX, float shiftY) const
{
    Canvas result(m_width, m_height);
    const float c = std::cos(radians), s = std::sin(radians);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            // Inverse mapping: where in the source does this destination pixel come from?
            const float dx = x + 0.5f - shiftX - pivotX, dy = y + 0.5f - shiftY - pivotY;
            // This is the opposite rotation, about the pivot. For a quarter turn, a target one
            // pixel right of the pivot reads the source one pixel above it, which is a clockwise
            // turn on screen. The size stays the same: parts turned past the edge are cut off, and
            // targets with no source become transparent.
            const float sx = c * dx + s * dy + pivotX, sy = -s * dx + c * dy + pivotY;
            result.Set(x, y, At(int(std::floor(sx)), int(std::floor(sy))));
        }
    return result;
}

Canvas Canvas::Stretched(float scaleX, float scaleY, float pivotX, float pivotY) const
{
    Canvas result(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            // Dividing maps the target back to its source: at scale 2, a point 4 pixels from the
            // pivot reads 2 pixels from it. Neither scale may be 0.
            const float sx = (x + 0.5f - pivotX) / scaleX + pivotX,
                        sy = (y + 0.5f - pivotY) / scaleY + pivotY;
            result.Set(x, y, At(int(std::floor(sx)), int(std::floor(sy))));
        }
    return result;
}

Canvas Canvas::Mirrored() const
{
    Canvas result(m_width, m_height);
    result.Blit(*this, 0, 0, true);
    return result;
}

void Canvas::Replace(Rgba from, Rgba to)
{
    // All four channels must match, so the same colour with a different alpha is left alone.
    for (Rgba& p : m_pixels)
        if (p == from)
            p = to;
}

void Canvas::FadeAlpha(float factor)
{
    // Rounded to nearest, so 255 at factor 0.5 becomes 128. The long bounds match the type lround
    // returns, which std::clamp requires.
    for (Rgba& p : m_pixels)
        p.a = std::uint8_t(std::clamp(std::lround(p.a * factor), 0L, 255L));
}

float Bayer(int x, int y)
{
    static const int matrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The mask repeats the matrix every 4 pixels, for negative coordinates too. Adding 0.5 centres
    // the 16 levels, which run from 0.03125 to 0.96875.
    return (matrix[y & 3][x & 3] + 0.5f) / 16.0f;
}
} // namespace art
