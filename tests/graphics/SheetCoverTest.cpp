// Bands of a large sprite: which texel rows change nothing or cover, and which window rows may be
// skipped or drawn without blending. A window row's band must hold for every texel row its pixels
// can sample, rounding included, or the banded sprite would draw other pixels.
#include "graphics/SheetCover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using sheet_cover::Cover;

// A sheet `width` wide whose rows are given as strings: '.' transparent, '#' opaque, '+' half.
std::vector<uint8_t> Alpha(const std::vector<std::string>& rows)
{
    std::vector<uint8_t> alpha;
    for (const std::string& row : rows)
        for (char c : row)
            alpha.push_back(c == '.' ? 0 : c == '#' ? 255 : 128);
    return alpha;
}

TEST(SheetCover, RowsAreClearOpaqueOrMixedAcrossTheCellAndOneColumnEachSide)
{
    const std::vector<std::string> rows = {
        "........", // clear
        "########", // opaque
        "###+####", // one half texel
        "#.######", // transparent just left of the cell [2, 6)
        "######.#", // transparent just right of it
        ".######.", // transparent two columns outside: not sampled
        "+.......", // half texel far away: the cell still sees it clear
    };
    const std::vector<Cover> covers = sheet_cover::AlphaCounts(Alpha(rows), 8, 7).RowCovers(2, 6, 0, 7);
    const std::vector<Cover> expected = {Cover::Clear, Cover::Opaque, Cover::Mixed, Cover::Mixed,
                                         Cover::Mixed, Cover::Opaque, Cover::Clear};
    EXPECT_EQ(covers, expected);

    // A cell at the sheet's edge also sees the column the repeat wraps to.
    // A cell at the sheet's edge also sees the column the repeat wraps to, at either edge, and a
    // run as wide as the sheet sees all of it.
    const sheet_cover::AlphaCounts edges(Alpha({"#######.", ".#######", "########"}), 8, 3);
    EXPECT_EQ(edges.RowCovers(0, 4, 0, 3), (std::vector<Cover>{Cover::Mixed, Cover::Mixed, Cover::Opaque}));
    EXPECT_EQ(edges.RowCovers(4, 8, 0, 3), (std::vector<Cover>{Cover::Mixed, Cover::Mixed, Cover::Opaque}));
    EXPECT_EQ(edges.RowCovers(2, 5, 0, 3), (std::vector<Cover>{Cover::Opaque, Cover::Opaque, Cover::Opaque}));
    EXPECT_EQ(edges.RowCovers(-3, 20, 2, 5), (std::vector<Cover>{Cover::Opaque, Cover::Mixed, Cover::Mixed}))
        << "rows wrap too";
    EXPECT_TRUE(sheet_cover::AlphaCounts({}, 8, 2).RowCovers(0, 4, 0, 2).empty()) << "no image, no covers";
}

struct BandCase
{
    const char* name;
    sheet_cover::RowMapping mapping;
    int targetHeight;
};

class WindowBands : public ::testing::TestWithParam<BandCase>
{
};

// Rows of a 10-row sheet: 3 clear, 4 opaque, 1 mixed, 2 opaque.
const std::vector<Cover> kRows = {Cover::Clear,  Cover::Clear,  Cover::Clear, Cover::Opaque, Cover::Opaque,
                                  Cover::Opaque, Cover::Opaque, Cover::Mixed, Cover::Opaque, Cover::Opaque};

TEST_P(WindowBands, EveryRowOfASkippedOrOpaqueBandSamplesOnlyThatCover)
{
    const BandCase& c = GetParam();
    const std::vector<sheet_cover::Band> bands =
        sheet_cover::WindowBands(c.mapping, c.targetHeight, 10, 0, kRows);
    int next = 0;
    bool sawClear = false, sawOpaque = false;
    for (const sheet_cover::Band& band : bands)
    {
        EXPECT_EQ(band.first, next) << "the bands cover the window's rows in order, once each";
        next = band.first + band.count;
        if (band.cover == Cover::Mixed)
            continue;
        sawClear = sawClear || band.cover == Cover::Clear;
        sawOpaque = sawOpaque || band.cover == Cover::Opaque;
        // Anywhere within the band's rows, and a little beyond each pixel's centre.
        for (double y = band.first - 0.1; y <= band.first + band.count + 0.1; y += 0.01)
        {
            const double clip = y * 2.0 / c.targetHeight - 1.0;
            const double local = (clip - c.mapping.clipOffset) / c.mapping.clipScale;
            if (std::abs(local) >= 0.5)
            {
                EXPECT_EQ(band.cover, Cover::Clear) << "outside the quad at window y " << y;
                continue;
            }
            const double v = c.mapping.vScale * (0.5 - local) + c.mapping.vOffset;
            const int texel = static_cast<int>(std::floor(v * 10.0));
            ASSERT_TRUE(texel >= 0 && texel < 10) << y;
            EXPECT_EQ(kRows[static_cast<size_t>(texel)], band.cover) << "window y " << y;
        }
    }
    EXPECT_EQ(next, c.targetHeight);
    EXPECT_TRUE(sawClear && sawOpaque) << "the mapping leaves room for both kinds";
}

INSTANTIATE_TEST_SUITE_P(Placements, WindowBands,
                         ::testing::Values(
                             // The quad over the whole target, the sheet whole.
                             BandCase{"Whole", {2.0f, 0.0f, 1.0f, 0.0f}, 720},
                             // Half the target's height, above its middle, over rows smaller than a pixel.
                             BandCase{"SmallAndHigh", {0.25f, 0.4f, 1.0f, 0.0f}, 720},
                             // Taller than the target, its top off screen.
                             BandCase{"TallerThanTheTarget", {3.1f, -0.7f, 1.0f, 0.0f}, 600},
                             // Upside down (a negative scale), at an odd offset.
                             BandCase{"Mirrored", {-1.7f, 0.13f, 1.0f, 0.0f}, 721}),
                         [](const ::testing::TestParamInfo<BandCase>& info)
                         { return std::string(info.param.name); });

TEST(SheetCover, NoBandsForADegenerateMapping)
{
    EXPECT_TRUE(sheet_cover::WindowBands({0.0f, 0.0f, 1.0f, 0.0f}, 720, 10, 0, kRows).empty());
    EXPECT_TRUE(sheet_cover::WindowBands({NAN, 0.0f, 1.0f, 0.0f}, 720, 10, 0, kRows).empty());
    EXPECT_TRUE(sheet_cover::WindowBands({2.0f, 0.0f, 1.0f, 0.0f}, 0, 10, 0, kRows).empty());
}
// Later opaque sprites' rows leave out of an earlier sprite exactly the pixels they cover, and every
// other pixel of its drawn rows is in one rectangle alone.
TEST(SheetCover, OcclusionLeavesOutWhatLaterOpaqueRowsCoverAndDrawsTheRestOnce)
{
    constexpr int kW = 40, kH = 24;
    using sheet_cover::Band;
    struct Occluder
    {
        std::vector<Band> bands;
        int left, right;
    };
    // Added last first, as the renderer walks back from the last sprite.
    const std::vector<Occluder> occluders = {
        {{{0, 10, Cover::Opaque}, {10, 14, Cover::Mixed}}, 5, 20},  // a pair's left picture
        {{{0, 10, Cover::Opaque}, {10, 14, Cover::Clear}}, 21, 60}, // its right one, a column apart
        {{{6, 4, Cover::Mixed}, {16, 4, Cover::Opaque}}, -10, 12},  // off the left edge
        {{{0, 24, Cover::Opaque}}, 30, 30},                         // an empty range adds nothing
    };
    sheet_cover::Occlusion occlusion(kW, kH);
    std::vector<std::vector<bool>> covered(kH, std::vector<bool>(kW, false));
    for (const Occluder& o : occluders)
    {
        occlusion.AddOpaque(o.bands, o.left, o.right);
        for (const Band& band : o.bands)
            for (int y = band.first; y < band.first + band.count && band.cover == Cover::Opaque; ++y)
                for (int x = std::max(o.left, 0); x < std::min(o.right, kW); ++x)
                    covered[y][x] = true;
    }
    const std::vector<Band> earlier = {{0, 3, Cover::Clear}, {3, 9, Cover::Opaque}, {12, 12, Cover::Mixed}};
    for (const bool opaqueTint : {true, false})
    {
        std::vector<std::vector<int>> drawn(kH, std::vector<int>(kW, 0));
        for (const sheet_cover::Region& r : occlusion.Visible(earlier, 0, kW, opaqueTint))
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x)
                {
                    ASSERT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << x << ", " << y;
                    ++drawn[y][x];
                    EXPECT_EQ(r.opaque, opaqueTint && y >= 3 && y < 12) << "drawn without blending";
                }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                EXPECT_EQ(drawn[y][x], y >= 3 && !covered[y][x] ? 1 : 0) << x << ", " << y;
    }
    EXPECT_TRUE(covered[5][30] && covered[17][0]) << "the fixture covers across the seam and the edge";
}
} // namespace
