/*
 * Rasterises a font's characters with FreeType into metrics and, when asked, one texture each,
 * then uses the metrics to place and measure text. Build fills the map that Find and TextWidth
 * read, and GlyphQuad turns one entry into vertices. Builds without textures share a static copy
 * of the last metrics across all caches. Textures are freed through Release, which therefore has
 * to run while the GL context is current.
 */
#include "graphics/GlyphCache.h"

#include "core/Log.h"

#include <GL/glew.h>
#include <filesystem>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
constexpr int kFirstCode = 0;
// Codes up to 127 fit a char whether it is signed or not, so the map key keeps its value.
constexpr int kLastCode = 127;

uint32_t UploadBitmap(const FT_Bitmap& bitmap)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, static_cast<GLsizei>(bitmap.width),
                 static_cast<GLsizei>(bitmap.rows), 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.buffer);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}
} // namespace

std::array<float, 24> GlyphQuad(const Glyph& glyph, float x, float y, float scale)
{
    const float left = x + static_cast<float>(glyph.bearing[0]) * scale;
    // Rows below the baseline push the quad down: 10 rows with a top bearing of 7 at y = 100 and
    // scale 1 span 97 to 107.
    const float bottom = y - static_cast<float>(glyph.size[1] - glyph.bearing[1]) * scale;
    const float right = left + static_cast<float>(glyph.size[0]) * scale;
    const float top = bottom + static_cast<float>(glyph.size[1]) * scale;
    return {left, top, 0.0f, 0.0f, left,  bottom, 0.0f, 1.0f, right, bottom, 1.0f, 1.0f,
            left, top, 0.0f, 0.0f, right, bottom, 1.0f, 1.0f, right, top,    1.0f, 0.0f};
}

std::string GlyphCache::FindFont(const std::string& basePath)
{
    for (const std::string& candidate : {basePath + kFontPath, basePath + "Assets/" + kFontPath})
    {
        // With an error code the check returns false instead of throwing, so the search goes on to
        // the next path.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return kFallbackFontPath;
}

namespace
{
// The metrics of the last font rasterised without textures, and the file they came from:
// a headless run starts its renderer again and again (every test, every fuzz input), and
// rasterising 128 glyphs each time cost more than the rest of the start-up together.
struct HeadlessMetrics
{
    std::string path;
    uintmax_t bytes = 0;
    std::filesystem::file_time_type written;
    std::map<char, Glyph> glyphs;

    bool Holds(const std::string& fontPath, uintmax_t fileBytes,
               std::filesystem::file_time_type fileWritten) const
    {
        // Size and write time are compared so that a font file replaced under the same path is
        // read again.
        return !glyphs.empty() && path == fontPath && bytes == fileBytes && written == fileWritten;
    }
};
} // namespace

bool GlyphCache::Build(const std::string& fontPath, bool uploadTextures)
{
    // Comes before anything can fail, so a failed build leaves an empty cache, not the old font.
    Release();
    static HeadlessMetrics s_headless;
    std::error_code error;
    const uintmax_t bytes = std::filesystem::file_size(fontPath, error);
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(fontPath, error);
    // When error is set, the kept metrics are neither used here nor replaced at the end.
    if (!uploadTextures && !error && s_headless.Holds(fontPath, bytes, written))
    {
        m_glyphs = s_headless.glyphs;
        return true;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        Log("ERROR::FREETYPE:Could not init FreeType Library");
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0)
    {
        Log("ERROR::FREETYPE:Failed to load font");
        FT_Done_FreeType(library);
        return false;
    }
    // A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, kPixelHeight);
    if (uploadTextures)
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // glyph rows are tightly packed bytes
    for (int code = kFirstCode; code <= kLastCode; ++code)
    {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0)
        {
            Log("ERROR::FREETYPE:Failed to load Glyph");
            // One bad glyph leaves a gap in the map, and Build still returns true.
            continue;
        }
        // FreeType reuses this slot for the next character, so metrics and bitmap are taken before
        // the loop goes on.
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph;
        glyph.size[0] = static_cast<int32_t>(slot->bitmap.width);
        glyph.size[1] = static_cast<int32_t>(slot->bitmap.rows);
        glyph.bearing[0] = slot->bitmap_left;
        glyph.bearing[1] = slot->bitmap_top;
        glyph.advance = static_cast<uint32_t>(slot->advance.x);
        if (uploadTextures)
            glyph.texture = UploadBitmap(slot->bitmap);
        m_glyphs.emplace(static_cast<char>(code), glyph);
    }
    if (uploadTextures)
        glBindTexture(GL_TEXTURE_2D, 0);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!uploadTextures && !error)
        s_headless = {fontPath, bytes, written, m_glyphs};
    return true;
}

void GlyphCache::Release()
{
    // Headless glyphs have texture 0, so no GL call is made for them.
    for (auto& [code, glyph] : m_glyphs)
        if (glyph.texture != 0)
            glDeleteTextures(1, &glyph.texture);
    m_glyphs.clear();
}

const Glyph* GlyphCache::Find(char code) const
{
    const auto found = m_glyphs.find(code);
    // The pointer leads into the map and is good only until the next Build or Release.
    return found == m_glyphs.end() ? nullptr : &found->second;
}

float GlyphCache::TextWidth(std::string_view text, float scale) const
{
    float width = 0.0f;
    // Uncached codes add nothing, and each advance is cut to whole pixels before scaling: 1000
    // becomes 15, or 7.5 at scale 0.5. GraphicsSys::DrawText moves its pen by the same rule; the
    // two must stay alike for measured text to match drawn text.
    for (char code : text)
        if (const Glyph* glyph = Find(code))
            width += static_cast<float>(glyph->advance >> 6) * scale;
    return width;
}
