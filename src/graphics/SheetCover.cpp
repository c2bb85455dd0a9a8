/*
 * Finds which window rows of a textured quad are clear, opaque or mixed, and which parts earlier
 * opaque areas leave visible. SheetCovers reads a texture's alpha back once and keeps its
 * AlphaCounts, from which RowCovers judges sheet rows. SampledRows maps window rows to sheet rows,
 * and WindowBands joins the two into runs of equal cover. Occlusion::Visible cuts such bands into
 * rectangles around the spans recorded by AddOpaque, so an area hides only what is asked for after
 * it was added. Where a row is in doubt it counts as Mixed, which is drawn but hides nothing.
 */
#include "graphics/SheetCover.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace sheet_cover
{
AlphaCounts::AlphaCounts(const std::vector<uint8_t>& alpha, int width, int height)
{
    // A running count can reach the row's width, so widths beyond 65535 would overflow the 16-bit
    // entries. Rejected input leaves no counts.
    if (width <= 0 || height <= 0 || width >= 65536 || alpha.size() < static_cast<size_t>(width) * height)
        return;
    m_width = width;
    m_height = height;
    // One entry more than the row has texels: entry n counts the texels before column n, and entry
    // 0 stays 0.
    const size_t stride = static_cast<size_t>(width) + 1;
    m_seen.assign(stride * height, 0);
    m_opaque.assign(stride * height, 0);
    for (size_t row = 0; row < static_cast<size_t>(height); ++row)
        for (size_t column = 0; column < static_cast<size_t>(width); ++column)
        {
            const uint8_t a = alpha[row * width + column];
            const size_t at = row * stride + column;
            // Alpha 0, 128, 255 gives 0, 0, 1, 2 in m_seen and 0, 0, 0, 1 in m_opaque. Any column
            // run is then one subtraction.
            m_seen[at + 1] = static_cast<uint16_t>(m_seen[at] + (a != 0));
            m_opaque[at + 1] = static_cast<uint16_t>(m_opaque[at] + (a == 255));
        }
}

std::vector<Cover> AlphaCounts::RowCovers(int left, int right, int top, int bottom) const
{
    std::vector<Cover> covers;
    if (Empty() || right <= left)
        return covers;
    // The columns [left - 1, right + 1), wrapping: one run [a, b) of the row, or its end and its
    // start; a run as wide as the row or wider holds all of it.
    const int from = left - 1;
    const int span = right + 1 - from;
    const bool whole = span >= m_width;
    // % keeps the sign of a negative column, so the width is added before the second %.
    const int a = whole ? 0 : ((from % m_width) + m_width) % m_width;
    const int b = whole ? m_width : a + span;
    const int texels = whole ? m_width : span;
    const size_t stride = static_cast<size_t>(m_width) + 1;
    const auto count = [&](const std::vector<uint16_t>& counts, size_t rowStart)
    {
        const auto upTo = [&](int column)
        { return static_cast<int>(counts[rowStart + static_cast<size_t>(column)]); };
        // A run past the row's end is its tail from `a` plus the first b - m_width columns.
        return b <= m_width ? upTo(b) - upTo(a) : upTo(m_width) - upTo(a) + upTo(b - m_width);
    };
    covers.reserve(static_cast<size_t>(std::max(bottom - top, 0)));
    for (int row = top; row < bottom; ++row)
    {
        // Rows repeat like columns: in a sheet 4 high, row -1 is row 3.
        const int wrapped = row >= 0 && row < m_height ? row : ((row % m_height) + m_height) % m_height;
        const size_t rowStart = static_cast<size_t>(wrapped) * stride;
        // One texel that is not fully transparent rules out Clear, and one below 255 rules out
        // Opaque.
        covers.push_back(count(m_seen, rowStart) == 0          ? Cover::Clear
                         : count(m_opaque, rowStart) == texels ? Cover::Opaque
                                                               : Cover::Mixed);
    }
    return covers;
}

namespace
{
constexpr int kOutside = -1; // well outside the quad: nothing drawn
constexpr int kUnsure = -2;  // within a row of its edge, or outside the rows known
} // namespace

std::vector<int> SampledRows(const RowMapping& m, int targetHeight, int sheetHeight, int firstRow,
                             int rowCount)
{
    std::vector<int> sampled;
    if (targetHeight <= 0 || sheetHeight <= 0 || m.clipScale == 0.0f || !std::isfinite(m.clipScale))
        return sampled;
    // Holds rows -1 to targetHeight, each at index row + 1, so that WindowBands finds a neighbour
    // on both sides of every window row.
    sampled.resize(static_cast<size_t>(targetHeight) + 2);
    // Height of one window row in the quad's own units, where the quad runs from -0.5 to 0.5. With
    // 100 rows and clipScale 2 it is 0.01.
    const double rowInLocal = std::abs(2.0 / targetHeight / m.clipScale);
    for (int row = -1; row <= targetHeight; ++row)
    {
        // Taken at the row's centre, with row 0 at clip y = -1. In the same example with no
        // offset, row 0 lands at -0.495 and is unsure, while row 1 lands at -0.485 and is sampled.
        const double clipY = (row + 0.5) * 2.0 / targetHeight - 1.0;
        const double localY = (clipY - m.clipOffset) / m.clipScale;
        int& at = sampled[static_cast<size_t>(row + 1)];
        if (std::abs(localY) > 0.5 + rowInLocal)
            at = kOutside;
        else if (std::abs(localY) > 0.5 - rowInLocal)
            at = kUnsure;
        else
        {
            // v falls as local y rises. For vScale 1, vOffset 0 and a sheet of 100 rows, local y
            // -0.485 gives 98.5, so row 98 less firstRow.
            const double texel = std::floor((m.vScale * (0.5 - localY) + m.vOffset) * sheetHeight) - firstRow;
            // Compared as a double before the cast, so huge values and NaN also end as kUnsure
            // instead of overflowing an int.
            at = texel >= 0.0 && texel < rowCount ? static_cast<int>(texel) : kUnsure;
        }
    }
    return sampled;
}

std::vector<Band> WindowBands(const std::vector<int>& sampled, const std::vector<Cover>& rows)
{
    std::vector<Band> bands;
    const auto coverAt = [&](size_t i)
    {
        const int at = sampled[i];
        if (at == kOutside)
            return Cover::Clear;
        // Mixed is the cautious answer for an unknown row: it is neither skipped nor used to hide
        // anything.
        if (at < 0 || static_cast<size_t>(at) >= rows.size())
            return Cover::Mixed;
        return rows[static_cast<size_t>(at)];
    };
    const int targetHeight = static_cast<int>(sampled.size()) - 2;
    Cover before = targetHeight > 0 ? coverAt(0) : Cover::Mixed;
    Cover here = targetHeight > 0 ? coverAt(1) : Cover::Mixed;
    for (int row = 0; row < targetHeight; ++row)
    {
        const Cover after = coverAt(static_cast<size_t>(row + 2));
        // A row keeps its cover only when both neighbours share it. Rows -1 to 3 with Clear,
        // Opaque, Opaque, Opaque, Mixed give window rows 0 to 2 as Mixed, Opaque, Mixed.
        const Cover cover = before == here && after == here ? here : Cover::Mixed;
        if (!bands.empty() && bands.back().cover == cover)
            ++bands.back().count;
        else
            bands.push_back({row, 1, cover});
        before = here;
        here = after;
    }
    return bands;
}

std::vector<Band> WindowBands(const RowMapping& mapping, int targetHeight, int sheetHeight, int firstRow,
                              const std::vector<Cover>& rows)
{
    // The size of `rows` bounds the sampled indices, so both steps agree on which sheet rows are
    // known.
    return WindowBands(
        SampledRows(mapping, targetHeight, sheetHeight, firstRow, static_cast<int>(rows.size())), rows);
}

std::vector<Region> Occlusion::Visible(const std::vector<Band>& bands, int from, int to, bool opaque) const
{
    std::vector<Region> regions;
    // Rows alike (same cover, same columns left open) make one rectangle per open span.
    struct Open
    {
        int firstRow = 0;
        int rows = 0;
        Cover cover = Cover::Clear;
        Spans spans;
    };
    Open open;
    const auto flush = [&]
    {
        for (const auto& [from, to] : open.spans)
            regions.push_back(
                {from, open.firstRow, to - from, open.rows, opaque && open.cover == Cover::Opaque});
        open.rows = 0;
    };
    Spans spans;
    for (const Band& band : bands)
    {
        if (band.cover == Cover::Clear)
        {
            flush();
            continue;
        }
        for (int row = band.first; row < band.first + band.count; ++row)
        {
            // Stays empty for a row outside the window, which therefore has nothing visible.
            spans.clear();
            if (row >= 0 && row < static_cast<int>(m_rows.size()))
            {
                const int end = std::min(to, m_width);
                int at = std::max(from, 0);
                // Walks the gaps between covered spans, which must be sorted. With columns [0, 10)
                // asked for and [3, 5) covered, [0, 3) and [5, 10) stay open.
                for (const auto& [coveredFrom, coveredTo] : m_rows[static_cast<size_t>(row)])
                {
                    if (coveredFrom > at)
                        spans.emplace_back(at, std::min(coveredFrom, end));
                    // The max keeps `at` from moving back when a covered span ends left of `from`.
                    at = std::max(at, coveredTo);
                    if (at >= end)
                        break;
                }
                if (at < end)
                    spans.emplace_back(at, end);
            }
            // Rows merge only when they follow on directly; a gap between bands starts a new
            // rectangle.
            if (open.rows > 0 && open.cover == band.cover && open.spans == spans &&
                open.firstRow + open.rows == row)
            {
                ++open.rows;
                continue;
            }
            flush();
            open.firstRow = row;
            open.rows = 1;
            open.cover = band.cover;
            // Swapping reuses the vectors' memory; the old contents are cleared at the next row.
            open.spans.swap(spans);
        }
    }
    flush();
    return regions;
}

std::vector<Region> JoinSideBySide(std::vector<Region> regions)
{
    // x comes last in the key, so regions that share rows and opacity lie next to each other from
    // left to right.
    std::sort(regions.begin(), regions.end(),
              [](const Region& a, const Region& b)
              { return std::tie(a.y, a.height, a.opaque, a.x) < std::tie(b.y, b.height, b.opaque, b.x); });
    std::vector<Region> joined;
    for (const Region& region : regions)
    {
        Region* last = joined.empty() ? nullptr : &joined.back();
        // Only exact contact joins: x 0 width 4 and x 4 width 3 become x 0 width 7, while a gap or
        // an overlap keeps them apart.
        if (last && last->y == region.y && last->height == region.height && last->opaque == region.opaque &&
            last->x + last->width == region.x)
            last->width += region.width;
        else
            joined.push_back(region);
    }
    return joined;
}

void Occlusion::AddOpaque(const std::vector<Band>& bands, int left, int right)
{
    // Clipped to the window first, so the stored spans stay inside it and an empty one is never
    // added.
    left = std::max(left, 0);
    right = std::min(right, m_width);
    if (left >= right)
        return;
    const int rows = static_cast<int>(m_rows.size());
    for (const Band& band : bands)
    {
        // Only fully opaque rows may hide what lies behind; Mixed ones let some of it through.
        if (band.cover != Cover::Opaque)
            continue;
        for (int row = std::max(band.first, 0); row < std::min(band.first + band.count, rows); ++row)
        {
            // Into the sorted spans, joined with those it meets.
            Spans& spans = m_rows[static_cast<size_t>(row)];
            auto first = std::lower_bound(spans.begin(), spans.end(), std::make_pair(left, right));
            int from = left, to = right;
            // Spans in a row are kept apart from each other, so just the one before can reach
            // `left`.
            if (first != spans.begin() && std::prev(first)->second >= from)
                --first;
            auto last = first;
            // `<=` also takes in spans that merely touch. Adding [3, 5) to [0, 3) and [5, 8)
            // leaves the single span [0, 8).
            while (last != spans.end() && last->first <= to)
            {
                from = std::min(from, last->first);
                to = std::max(to, last->second);
                ++last;
            }
            // The joined span takes the place of those it swallowed, which keeps the row sorted
            // for the next search and for Visible.
            const auto at = spans.erase(first, last);
            spans.insert(at, {from, to});
        }
    }
}
} // namespace sheet_cover

const sheet_cover::AlphaCounts& SheetCovers::Counts(uint32_t texture)
{
    // Looked up by texture name alone: while an entry exists, the texture's contents are not read
    // again.
    auto found = m_sheets.find(texture);
    if (found != m_sheets.end())
        return found->second;
    GLint bound = 0;
    GLint width = 0;
    GLint height = 0;
    // The caller's binding is put back at the end, so a lookup in the middle of drawing does not
    // change the texture in use.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> alpha;
    if (width > 0 && height > 0)
    {
        const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
        std::vector<uint8_t> rgba(texels * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Reading back waits for the GPU to finish with the texture, which is why the result is
        // kept.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // Rows as stored, the first at v = 0, which is how the covers count them.
        alpha.resize(texels);
        for (size_t i = 0; i < texels; ++i)
            alpha[i] = rgba[i * 4 + 3];
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    // A texture without size gets an entry without counts, so it is not queried again either.
    return m_sheets.emplace(texture, sheet_cover::AlphaCounts(alpha, width, height)).first->second;
}
