#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// One rasterised character: a single-channel (red) texture and its metrics.
struct Glyph
{
    uint32_t texture = 0;        // GL texture name; 0 headless
    int32_t size[2] = {0, 0};    // bitmap width and rows in pixels
    int32_t bearing[2] = {0, 0}; // left and top offsets from the pen position
    uint32_t advance = 0;        // horizontal advance in 1/64 pixel
};

// The quad of `glyph` with its pen at (x, y) (baseline, y up) at `scale`: six vertices
// of x, y, u, v, two triangles, v = 0 at the bitmap's top row.
std::array<float, 24> GlyphQuad(const Glyph& glyph, float x, float y, float scale);

// The glyphs of character codes 0 to 127 of one TrueType font at a fixed pixel height.
class GlyphCache
{
public:
    static constexpr uint32_t kPixelHeight = 48;
    // The font the game names, relative to the working directory.
    static constexpr const char* kFontPath = "Fonts/arial.ttf";
    // Metric-compatible stand-in installed with the system's fonts.
    static constexpr const char* kFallbackFontPath =
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

    // The first of "Fonts/arial.ttf", "Assets/Fonts/arial.ttf" (both below `basePath`) and
    // the fallback font that exists; the fallback path when none does.
    static std::string FindFont(const std::string& basePath);

    // Rasterises codes 0 to 127 from `fontPath`, replacing what was cached. With
    // `uploadTextures` false (headless) only the metrics are kept. A glyph that fails to
    // load is skipped; false when the library or the face cannot be opened.
    bool Build(const std::string& fontPath, bool uploadTextures);
    // Deletes the glyph textures and empties the cache.
    void Release();

    // The glyph of `code`, or null when it is not cached.
    const Glyph* Find(char code) const;
    // Width in pixels of `text` at `scale` (1 = kPixelHeight): the sum of the advances.
    float TextWidth(std::string_view text, float scale) const;

    std::map<char, Glyph> m_glyphs;
};
