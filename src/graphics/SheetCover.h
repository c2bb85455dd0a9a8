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

// The cover of each texel row in [top, bottom) across the columns [left, right), one more column
// on each side (wrapping, as the sheet's repeat does) so that a sample at a cell's edge is
// included; `alpha` holds width x height bytes, row 0 the top one.
std::vector<Cover> RowCovers(const std::vector<uint8_t>& alpha, int width, int height, int left, int right,
                             int top, int bottom);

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
    // The rectangles a sprite of these bands still has to draw, each pixel in exactly one; Opaque
    // bands are drawn without blending only when `opaque` (the tint is opaque too).
    std::vector<Region> Visible(const std::vector<Band>& bands, bool opaque) const;
    // The sprite's Opaque bands cover the window columns [left, right) (columns its quad covers
    // for certain; an empty range adds nothing).
    void AddOpaque(const std::vector<Band>& bands, int left, int right);

private:
    using Spans = std::vector<std::pair<int, int>>; // sorted, disjoint [from, to)
    int m_width;
    std::vector<Spans> m_rows;
};
} // namespace sheet_cover

// The row covers of sheet cells, read back from their textures once and kept until the texture
// is uploaded again or deleted. Needs a current GL context.
class SheetCovers
{
public:
    // The size of `texture`'s image; false when it has none.
    bool Size(uint32_t texture, int& width, int& height);
    // The covers of the texel rows [top, bottom) of columns [left, right) of `texture` (empty
    // when it has no image).
    const std::vector<sheet_cover::Cover>& Rows(uint32_t texture, int left, int right, int top, int bottom);
    void Forget(uint32_t texture) { m_sheets.erase(texture); }
    void Clear() { m_sheets.clear(); }

private:
    struct Sheet
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> alpha;
        std::map<std::array<int, 4>, std::vector<sheet_cover::Cover>> cells;
    };
    Sheet& Read(uint32_t texture);

    std::map<uint32_t, Sheet> m_sheets;
};
