#pragma once

#include "Canvas.h"
#include "ContentWriter.h"

#include <string>
#include <vector>

namespace content
{
// A uniform grid of cells on one picture: animations are runs of cells, usually one row
// each. Cells are drawn separately and pasted in.
class SpriteSheet
{
public:
    SpriteSheet(std::string name, int cellWidth, int cellHeight, int columns, int rows);

    const std::string& Name() const { return m_name; }
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    art::Canvas NewCell() const { return art::Canvas(m_cellWidth, m_cellHeight); }

    // Puts a cell-sized picture at (column, row).
    void Put(int column, int row, const art::Canvas& cell);
    Frame Cell(int column, int row) const;
    // `count` cells of `row` from `first` on, left to right.
    std::vector<Frame> Row(int row, int count, int first = 0) const;

    // Writes the sheet picture under Sprites/<folder>.
    void Write(ContentWriter& writer, const std::string& folder) const;

private:
    std::string m_name;
    int m_cellWidth, m_cellHeight, m_columns, m_rows;
    art::Canvas m_image;
};
} // namespace content
