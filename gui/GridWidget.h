#pragma once
#include "gui/WidgetContainer.h"

#include <vector>

// A container divided into rows and columns: fixed sizes and margins first,
// the space left over shared by (unnormalised) weights; at most one widget
// per cell, placed by the cell's alignment flags (1 left, 2 centre, 4 right,
// 8 top, 16 middle, 32 bottom, 128 stretch; default 192).
class GridWidget : public WidgetContainer {
public:
    struct Line {
        float weight = 0.0f;
        int fixedSize = 0;
        int computedSize = 0;
        int marginBefore = 0;
        int marginAfter = 0;
    };
    struct Cell {
        int flags = 192;
        Widget* widget = nullptr;
    };

    GridWidget(const String& name, int x, int y, int width, int height, unsigned rows, unsigned columns);

    // An index outside the grid is logged and ignored.
    void SetRow(unsigned row, float weight, int fixedSize, int marginBefore, int marginAfter);
    void SetColumn(unsigned column, float weight, int fixedSize, int marginBefore, int marginAfter);
    // Flags 0 keep the cell's flags; the old widget is unlinked, not deleted.
    void SetCell(unsigned row, unsigned column, Widget* widget, int flags);
    void Layout() override;
    void ClearChildren() override;
    void RemoveChild(Widget* child) override;

    unsigned GetRows() const { return m_rows; }
    unsigned GetColumns() const { return m_columns; }
    const Line& GetRow(unsigned row) const { return m_rowLines[row]; }
    const Line& GetColumn(unsigned column) const { return m_columnLines[column]; }
    const Cell& GetCell(unsigned row, unsigned column) const { return m_cells[row * m_columns + column]; }

private:
    static void Place(Widget& widget, int flags, int cellX, int cellY, int cellWidth, int cellHeight);

    std::vector<Cell> m_cells;
    std::vector<Line> m_rowLines;
    std::vector<Line> m_columnLines;
    unsigned m_rows;
    unsigned m_columns;
};
