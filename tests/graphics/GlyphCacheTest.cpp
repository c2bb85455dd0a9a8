/*
 * Checks how glyphs are rasterised from a font, which font file is chosen and how a glyph becomes
 * a textured quad. The cache is built with false as its second argument, which yields metrics with
 * texture 0, so no GL context is needed.
 */
#include "graphics/GlyphCache.h"

#include "support/TempAssets.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
TEST(GlyphCache, RasterisesTheFirst128CodesOfTheFont)
{
    ASSERT_TRUE(std::filesystem::exists(GlyphCache::kFallbackFontPath))
        << "fonts-liberation is not installed";
    GlyphCache cache;
    ASSERT_TRUE(cache.Build(GlyphCache::kFallbackFontPath, false));
    EXPECT_LE(cache.m_glyphs.size(), 128u);
    EXPECT_GT(cache.m_glyphs.size(), 95u); // every printable ASCII character at least
    for (const auto& [code, glyph] : cache.m_glyphs)
    {
        EXPECT_GE(static_cast<int>(code), 0);
        EXPECT_EQ(glyph.texture, 0u); // metrics only without GL
    }
    const Glyph* a = cache.Find('A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->size[0], 10);
    EXPECT_GT(a->bearing[1], 20); // a capital rises well above the baseline at 48 pixels
    EXPECT_LE(a->bearing[1], 48);
    // Code 200 lies beyond the 128 cached codes and is negative where char is signed; the lookup
    // must return null either way.
    EXPECT_EQ(cache.Find(static_cast<char>(200)), nullptr);
    // FreeType advances are in 1/64 pixel, hence the shift by 6. Two letters at half scale add up
    // to one whole advance.
    EXPECT_FLOAT_EQ(cache.TextWidth("AA", 0.5f), static_cast<float>(a->advance >> 6));
    cache.Release();
    EXPECT_TRUE(cache.m_glyphs.empty());
}

TEST(GlyphCache, AFontThatCannotBeOpenedLeavesTheCacheEmpty)
{
    test::TempAssets assets;
    assets.Write("broken.ttf", "not a font");
    GlyphCache cache;
    // Filling the cache first means the failed build has to drop the old glyphs, not merely add
    // none.
    cache.Build(GlyphCache::kFallbackFontPath, false);
    EXPECT_FALSE(cache.Build((assets.Root() / "broken.ttf").string(), false));
    EXPECT_TRUE(cache.m_glyphs.empty());
    EXPECT_FALSE(cache.Build((assets.Root() / "missing.ttf").string(), false));
}

TEST(GlyphCache, TheGamesFontIsLookedForBeforeTheFallback)
{
    test::TempAssets assets;
    const std::string base = assets.Root().string() + "/";
    EXPECT_EQ(GlyphCache::FindFont(base), GlyphCache::kFallbackFontPath);
    assets.Write("Assets/Fonts/arial.ttf", "x");
    EXPECT_EQ(GlyphCache::FindFont(base), base + "Assets/Fonts/arial.ttf");
    // Both files now exist, so the result shows that Fonts/ is tried before Assets/Fonts/. The
    // one-letter contents suffice because FindFont does not need a readable font.
    assets.Write("Fonts/arial.ttf", "x");
    EXPECT_EQ(GlyphCache::FindFont(base), base + "Fonts/arial.ttf");
}

TEST(GlyphQuad, SitsOnTheBaselineWithTheBitmapTopRowAtVZero)
{
    Glyph glyph;
    glyph.size[0] = 10;
    glyph.size[1] = 20;
    glyph.bearing[0] = 2;
    glyph.bearing[1] = 15; // 5 rows hang below the baseline
    // Each vertex is four floats: x, y, u, v. The left edge is 100 + 2 * 2 = 104, the top 50 + 15
    // * 2 = 80, and the right edge 104 + 10 * 2 = 124.
    const auto quad = GlyphQuad(glyph, 100.0f, 50.0f, 2.0f);
    // First vertex: top left, v = 0.
    EXPECT_FLOAT_EQ(quad[0], 104.0f);
    EXPECT_FLOAT_EQ(quad[1], 80.0f);
    EXPECT_FLOAT_EQ(quad[3], 0.0f);
    // Second: bottom left, 10 pixels (5 rows at scale 2) under the baseline, v = 1.
    EXPECT_FLOAT_EQ(quad[5], 40.0f);
    EXPECT_FLOAT_EQ(quad[7], 1.0f);
    // Third: bottom right.
    EXPECT_FLOAT_EQ(quad[8], 124.0f);
}
} // namespace
