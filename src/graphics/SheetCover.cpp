#include "graphics/SheetCover.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>

namespace sheet_cover
{
std::vector<Cover> RowCovers(const std::vector<uint8_t>& alpha, int width, int height, int left, int right,
                             int top, int bottom)
{
    std::vector<Cover> covers;
    if (width <= 0 || height <= 0 || alpha.size() < static_cast<size_t>(width) * height || right <= left)
        return covers;
    const auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
    for (int row = top; row < bottom; ++row)
    {
        const uint8_t* line = alpha.data() + static_cast<size_t>(wrap(row, height)) * width;
        bool anySeen = false;
        bool allOpaque = true;
        for (int column = left - 1; column <= right; ++column)
        {
            const uint8_t a = line[wrap(column, width)];
            anySeen = anySeen || a != 0;
            allOpaque = allOpaque && a == 255;
        }
        covers.push_back(!anySeen ? Cover::Clear : allOpaque ? Cover::Opaque : Cover::Mixed);
    }
    return covers;
}

namespace
{
// The cover window row `row` samples, or Clear more than a row outside the quad; Mixed where the
// sample falls outside the rows known or within a row of the quad's edge.
Cover RowSample(const RowMapping& m, int row, int targetHeight, int sheetHeight, int firstRow,
                const std::vector<Cover>& rows)
{
    const double clipY = (row + 0.5) * 2.0 / targetHeight - 1.0;
    const double localY = (clipY - m.clipOffset) / m.clipScale;
    const double rowInLocal = std::abs(2.0 / targetHeight / m.clipScale);
    if (std::abs(localY) > 0.5 + rowInLocal)
        return Cover::Clear;
    if (std::abs(localY) > 0.5 - rowInLocal)
        return Cover::Mixed;
    const double v = m.vScale * (0.5 - localY) + m.vOffset;
    const double texel = std::floor(v * sheetHeight) - firstRow;
    if (texel < 0.0 || texel >= static_cast<double>(rows.size()))
        return Cover::Mixed;
    return rows[static_cast<size_t>(texel)];
}
} // namespace

std::vector<Band> WindowBands(const RowMapping& mapping, int targetHeight, int sheetHeight, int firstRow,
                              const std::vector<Cover>& rows)
{
    std::vector<Band> bands;
    if (targetHeight <= 0 || sheetHeight <= 0 || mapping.clipScale == 0.0f ||
        !std::isfinite(mapping.clipScale))
        return bands;
    std::vector<Cover> samples(static_cast<size_t>(targetHeight) + 2);
    for (int row = -1; row <= targetHeight; ++row)
        samples[static_cast<size_t>(row + 1)] =
            RowSample(mapping, row, targetHeight, sheetHeight, firstRow, rows);
    for (int row = 0; row < targetHeight; ++row)
    {
        const Cover here = samples[static_cast<size_t>(row + 1)];
        const bool steady =
            samples[static_cast<size_t>(row)] == here && samples[static_cast<size_t>(row + 2)] == here;
        const Cover cover = steady ? here : Cover::Mixed;
        if (!bands.empty() && bands.back().cover == cover)
            ++bands.back().count;
        else
            bands.push_back({row, 1, cover});
    }
    return bands;
}
std::vector<Region> Occlusion::Visible(const std::vector<Band>& bands, bool opaque) const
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
    for (const Band& band : bands)
        for (int row = band.first; row < band.first + band.count; ++row)
        {
            Spans spans;
            if (band.cover != Cover::Clear && row >= 0 && row < static_cast<int>(m_rows.size()))
            {
                int from = 0;
                for (const auto& [coveredFrom, coveredTo] : m_rows[static_cast<size_t>(row)])
                {
                    if (coveredFrom > from)
                        spans.emplace_back(from, coveredFrom);
                    from = std::max(from, coveredTo);
                }
                if (from < m_width)
                    spans.emplace_back(from, m_width);
            }
            if (open.rows > 0 && open.cover == band.cover && open.spans == spans &&
                open.firstRow + open.rows == row)
            {
                ++open.rows;
                continue;
            }
            flush();
            open = {row, 1, band.cover, std::move(spans)};
        }
    flush();
    return regions;
}

void Occlusion::AddOpaque(const std::vector<Band>& bands, int left, int right)
{
    left = std::max(left, 0);
    right = std::min(right, m_width);
    if (left >= right)
        return;
    const int rows = static_cast<int>(m_rows.size());
    for (const Band& band : bands)
    {
        if (band.cover != Cover::Opaque)
            continue;
        for (int row = std::max(band.first, 0); row < std::min(band.first + band.count, rows); ++row)
        {
            Spans& spans = m_rows[static_cast<size_t>(row)];
            spans.emplace_back(left, right);
            std::sort(spans.begin(), spans.end());
            Spans merged;
            for (const auto& span : spans)
                if (!merged.empty() && span.first <= merged.back().second)
                    merged.back().second = std::max(merged.back().second, span.second);
                else
                    merged.push_back(span);
            spans = std::move(merged);
        }
    }
}
} // namespace sheet_cover

SheetCovers::Sheet& SheetCovers::Read(uint32_t texture)
{
    auto found = m_sheets.find(texture);
    if (found == m_sheets.end())
    {
        Sheet sheet;
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &sheet.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &sheet.height);
        if (sheet.width > 0 && sheet.height > 0)
        {
            const size_t texels = static_cast<size_t>(sheet.width) * sheet.height;
            std::vector<uint8_t> rgba(texels * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            // Rows as stored, the first at v = 0, which is how the covers count them.
            sheet.alpha.resize(texels);
            for (size_t i = 0; i < texels; ++i)
                sheet.alpha[i] = rgba[i * 4 + 3];
        }
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        found = m_sheets.emplace(texture, std::move(sheet)).first;
    }
    return found->second;
}

bool SheetCovers::Size(uint32_t texture, int& width, int& height)
{
    const Sheet& sheet = Read(texture);
    width = sheet.width;
    height = sheet.height;
    return !sheet.alpha.empty();
}

const std::vector<sheet_cover::Cover>& SheetCovers::Rows(uint32_t texture, int left, int right, int top,
                                                         int bottom)
{
    Sheet& sheet = Read(texture);
    auto& cell = sheet.cells[{left, right, top, bottom}];
    if (cell.empty())
        cell = sheet_cover::RowCovers(sheet.alpha, sheet.width, sheet.height, left, right, top, bottom);
    return cell;
}
