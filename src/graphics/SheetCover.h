#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// How much of a large sprite's window a software renderer must touch. A sheet cell's texel rows
// are fully transparent (drawing them changes nothing), fully opaque (drawn without blending, they
// replace what lies under them, which lets the renderer drop that earlier work) or neither; a
// sprite drawn axis-aligned in the window maps its window rows onto those texel rows, so it can be
// drawn band by band through a scissor, with the same vertices and so the same pixels.
namespace sheet_cover
{
enum class Cover : uint8_t
{
    Clear,
    Opaque,
    Mixed
};

// A sheet's alpha in running counts per row (texels not transparent, opaque ones), so that the
// cover of a row over any run of columns takes two look-ups.
class AlphaCounts
{
public:
    AlphaCounts() = default;
    // `alpha` holds width x height bytes, row 0 the top one (the one at v = 0); nothing is
    // counted for a sheet 65536 or more texels wide.
    AlphaCounts(const std::vector<uint8_t>& alpha, int width, int height);
    bool Empty() const { return m_seen.empty(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The cover of each texel row in [top, bottom) across the columns [left, right), one more
    // column on each side (wrapping, as the sheet's repeat does) so that a sample at a cell's edge
    // is included; empty with nothing counted.
    std::vector<Cover> RowCovers(int left, int right, int top, int bottom) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint16_t> m_seen; // per row, width + 1 running counts from the row's start
    std::vector<uint16_t> m_opaque;
};

// How a sprite lies in its target along y: the quad's local y (-0.5 bottom .. 0.5 top) reaches
// clip y = scale * y + offset, and its texture v (0 at the top) the sheet's v = vScale * v + vOffset.
struct RowMapping
{
    float clipScale = 0.0f;
    float clipOffset = 0.0f;
    float vScale = 0.0f;
    float vOffset = 0.0f;
};

struct Band
{
    int first = 0; // window row, 0 at the bottom
    int count = 0;
    Cover cover = Cover::Mixed;
};

// The window rows [0, targetHeight) in bands of one cover each. A row is Clear or Opaque only
// when it and both its neighbours sample rows of that cover (or lie well outside the quad, for
// Clear), so a rounding difference with the rasteriser at a band's or the quad's edge only ever
// makes a row Mixed, which draws it the ordinary way. `rows` are the covers of the sheet's texel
// rows [firstRow, firstRow + rows.size()) of a sheet `sheetHeight` texels high.
std::vector<Band> WindowBands(const RowMapping& mapping, int targetHeight, int sheetHeight, int firstRow,
                              const std::vector<Cover>& rows);
// The same in two steps, for covers of several column ranges over the same rows: what each window
// row in [-1, targetHeight] samples (an index into rows [firstRow, firstRow + rowCount), or below
// zero: well outside the quad, or unsure), then the bands of one set of covers.
std::vector<int> SampledRows(const RowMapping& mapping, int targetHeight, int sheetHeight, int firstRow,
                             int rowCount);
std::vector<Band> WindowBands(const std::vector<int>& sampled, const std::vector<Cover>& rows);

// A scissor rectangle of a sprite's draw, in window pixels from the bottom left.
struct Region
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool opaque = false; // drawn without blending
};

// What sprites drawn later cover for certain, walked from the last sprite to the first: pixels an
// opaque row of a later sprite replaces need not be drawn by an earlier one, whatever lies between.
class Occlusion
{
public:
    Occlusion(int width, int height) : m_width(width), m_rows(static_cast<size_t>(height > 0 ? height : 0)) {}
    // The rectangles within the columns [from, to) that a sprite of these bands still has to draw,
    // each pixel in exactly one; Opaque bands are drawn without blending only when `opaque` (the
    // tint is opaque too).
    std::vector<Region> Visible(const std::vector<Band>& bands, int from, int to, bool opaque) const;
    // The sprite's Opaque bands cover the window columns [left, right) (columns its quad covers
    // for certain; an empty range adds nothing).
    void AddOpaque(const std::vector<Band>& bands, int left, int right);

private:
    using Spans = std::vector<std::pair<int, int>>; // sorted, disjoint [from, to)
    int m_width;
    std::vector<Spans> m_rows;
};
// The regions with side by side neighbours of the same rows and kind made one.
std::vector<Region> JoinSideBySide(std::vector<Region> regions);
} // namespace sheet_cover

// What the row covers of a sheet's cells are worked out from, read back from its texture once and
// kept until the texture is uploaded again or deleted. Needs a current GL context.
class SheetCovers
{
public:
    // The texture's counts, read on first use (empty when it has no image).
    const sheet_cover::AlphaCounts& Counts(uint32_t texture);
    void Forget(uint32_t texture) { m_sheets.erase(texture); }
    void Clear() { m_sheets.clear(); }

private:
    std::map<uint32_t, sheet_cover::AlphaCounts> m_sheets;
};
