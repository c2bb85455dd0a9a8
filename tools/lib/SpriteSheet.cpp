/*
 * Collects separately drawn cells into one picture and hands out the Frame values that address
 * them; the picture reaches the disk only when Write passes it to a ContentWriter, so cells put in
 * later are not in that file.
 */
#include "SpriteSheet.h"

namespace content
{
SpriteSheet::SpriteSheet(std::string name, int cellWidth, int cellHeight, int columns, int rows)
    : m_name(std::move(name)), m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_columns(columns),
      m_rows(rows), m_image(cellWidth * columns, cellHeight * rows)
{
}

void SpriteSheet::Put(int column, int row, const art::Canvas& cell)
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return;
    // The cell-sized copy cuts off whatever exceeds the cell, which would otherwise land in the
    // neighbours.
    art::Canvas clipped(m_cellWidth, m_cellHeight);
    clipped.Paste(cell, 0, 0);
    m_image.Paste(clipped, column * m_cellWidth, row * m_cellHeight);
}

Frame SpriteSheet::Cell(int column, int row) const
{
    return Frame{unsigned(column), unsigned(row), unsigned(m_columns), unsigned(m_rows)};
}

std::vector<Frame> SpriteSheet::Row(int row, int count, int first) const
{
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(Cell(first + i, row));
    return frames;
}

void SpriteSheet::Write(ContentWriter& writer, const std::string& folder) const
{
    writer.WriteSprite(folder, m_name, m_image);
}
} // namespace content
