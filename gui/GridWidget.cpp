/*
 * Arranges child widgets in a table of rows and columns. SetRow, SetColumn and SetCell only record
 * what is wanted; positions and sizes change when Layout runs, which turns the line settings into
 * computed sizes and lets Place fit each widget into its cell. The cells point at widgets that are
 * also children of the container, so the methods that add or remove children keep both sides in
 * step.
 */
#include "gui/GridWidget.h"

#include "core/Log.h"
#include "gui/GuiDrawing.h"

// Cells are stored row by row: in a grid of 2 rows and 3 columns, cell 1, 2 is at 1 * 3 + 2 = 5.
// The dimensions stay fixed after construction.
GridWidget::GridWidget(const String& name, int xPos, int yPos, int w, int h, unsigned rows, unsigned columns)
    : WidgetContainer(name, xPos, yPos, w, h), m_cells(rows * columns), m_rowLines(rows), m_columnLines(columns),
      m_rows(rows), m_columns(columns)
{
}

void GridWidget::SetRow(unsigned row, float weight, int fixedSize, int marginBefore, int marginAfter)
{
    if (row >= m_rows) {
        Log::Printf("GridWidget::SetRow : row %u out of range in '%s'", row, GetName().c_str());
        return;
    }
    // computedSize is left alone and holds its previous value until the next Layout.
    Line& line = m_rowLines[row];
    line.weight = weight;
    line.fixedSize = fixedSize;
    line.marginBefore = marginBefore;
    line.marginAfter = marginAfter;
}

void GridWidget::SetColumn(unsigned column, float weight, int fixedSize, int marginBefore, int marginAfter)
{
    if (column >= m_columns) {
        Log::Printf("GridWidget::SetColumn : column %u out of range in '%s'", column, GetName().c_str());
        return;
    }
    Line& line = m_columnLines[column];
    line.weight = weight;
    line.fixedSize = fixedSize;
    line.marginBefore = marginBefore;
    line.marginAfter = marginAfter;
}

void GridWidget::SetCell(unsigned row, unsigned column, Widget* widget, int flags)
{
    if (row >= m_rows || column >= m_columns) {
        Log::Printf("GridWidget::SetCell : cell %u, %u out of range in '%s'", row, column, GetName().c_str());
        return;
    }
    Cell& cell = m_cells[row * m_columns + column];
    // Flags are stored before the test for the same widget, so a call can change the alignment
    // alone.
    if (flags != 0)
        cell.flags = flags;
    if (cell.widget == widget)
        return;
    // A widget moved here from another cell leaves that cell.
    if (widget)
        for (Cell& other : m_cells)
            if (other.widget == widget)
                other.widget = nullptr;
    AddChild(widget);
    Widget* old = cell.widget;
    cell.widget = widget;
    // The cell already holds the new widget, so the search in RemoveChild cannot clear it.
    if (old)
        RemoveChild(old);
}

void GridWidget::RemoveChild(Widget* child)
{
    // Without this, the next Layout would still move a widget that is no longer a child.
    for (Cell& cell : m_cells)
        if (child && cell.widget == child)
            cell.widget = nullptr;
    WidgetContainer::RemoveChild(child);
}

void GridWidget::Place(Widget& widget, int flags, int cellX, int cellY, int cellWidth, int cellHeight)
{
    // Each axis is decided on its own, and an alignment flag beats stretch: 129 (128 + 1) keeps
    // the width at the left edge but stretches the height. An axis with no matching flag is left
    // untouched. Stretching overwrites the widget's size, so a later alignment works with the
    // stretched size.
    if (flags & 1)
        widget.x = cellX;
    else if (flags & 2)
        widget.x = cellX + cellWidth / 2 - widget.width / 2;
    else if (flags & 4)
        widget.x = cellX + cellWidth - widget.width;
    else if (flags & 128) {
        widget.x = cellX;
        widget.width = cellWidth;
    }
    if (flags & 8)
        widget.y = cellY;
    else if (flags & 16)
        widget.y = cellY + cellHeight / 2 - widget.height / 2;
    else if (flags & 32)
        widget.y = cellY + cellHeight - widget.height;
    else if (flags & 128) {
        widget.y = cellY;
        widget.height = cellHeight;
    }
}

void GridWidget::Layout()
{
    // For a height of 200, one row of fixed size 30 with margins 5 and 5 leaves 160; two more rows
    // of weight 0.5 get 80 each. The remainder goes negative when the fixed parts exceed the grid.
    int freeHeight = height;
    for (const Line& row : m_rowLines)
        freeHeight -= row.fixedSize + row.marginBefore + row.marginAfter;
    int freeWidth = width;
    for (const Line& column : m_columnLines)
        freeWidth -= column.fixedSize + column.marginBefore + column.marginAfter;
    // Each line is rounded separately, so the sum can miss the grid by a few pixels: 101 free
    // pixels at weights 0.5 and 0.5 give 51 and 51.
    for (Line& row : m_rowLines)
        row.computedSize = RoundToPixel(static_cast<float>(freeHeight) * row.weight) + row.marginAfter +
                           row.marginBefore + row.fixedSize;
    for (Line& column : m_columnLines)
        column.computedSize = RoundToPixel(static_cast<float>(freeWidth) * column.weight) +
                              column.marginAfter + column.marginBefore + column.fixedSize;
    // Offsets start at 0, not at the grid's own position, because child coordinates are relative
    // to the parent.
    int offsetY = 0;
    for (unsigned r = 0; r < m_rows; ++r) {
        const Line& row = m_rowLines[r];
        int offsetX = 0;
        for (unsigned c = 0; c < m_columns; ++c) {
            const Line& column = m_columnLines[c];
            const Cell& cell = m_cells[r * m_columns + c];
            if (cell.widget)
                Place(*cell.widget, cell.flags, offsetX + column.marginBefore, offsetY + row.marginBefore,
                      column.computedSize - column.marginAfter - column.marginBefore,
                      row.computedSize - row.marginAfter - row.marginBefore);
            offsetX += column.computedSize;
        }
        offsetY += row.computedSize;
    }
    // Comes last so that the base layout works with the sizes just assigned.
    WidgetContainer::Layout();
}

void GridWidget::ClearChildren()
{
    for (Cell& cell : m_cells)
        cell.widget = nullptr;
    WidgetContainer::ClearChildren();
}
