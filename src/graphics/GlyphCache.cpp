#include "graphics/GlyphCache.h"

#include <filesystem>

std::string GlyphCache::FindFont(const std::string& basePath)
{
    for (const std::string& candidate : {basePath + kFontPath, basePath + "Assets/" + kFontPath})
    {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return kFallbackFontPath;
}

bool GlyphCache::Build(const std::string&, bool)
{
    m_glyphs.clear();
    return false;
}

void GlyphCache::Release()
{
    m_glyphs.clear();
}

const Glyph* GlyphCache::Find(char code) const
{
    const auto found = m_glyphs.find(code);
    return found == m_glyphs.end() ? nullptr : &found->second;
}

float GlyphCache::TextWidth(std::string_view text, float scale) const
{
    float width = 0.0f;
    for (char code : text)
        if (const Glyph* glyph = Find(code))
            width += static_cast<float>(glyph->advance >> 6) * scale;
    return width;
}
