/*
 * Builds menu grids from short calls: line lists set up rows and columns, while PutText and
 * PutButton create a widget, place it in a cell and return it for further setup.
 */
#include "view/menu/MenuLayout.h"

#include "gui/Button.h"
#include "gui/TextWidget.h"

void SetRows(GridWidget& grid, std::initializer_list<GridLine> rows)
{
    // Each call counts from 0 again, so a second one overwrites the first lines and leaves those
    // beyond its list alone.
    unsigned i = 0;
    for (const GridLine& line : rows)
        grid.SetRow(i++, line.weight, line.fixed, line.before, line.after);
}

void SetColumns(GridWidget& grid, std::initializer_list<GridLine> columns)
{
    unsigned i = 0;
    for (const GridLine& line : columns)
        grid.SetColumn(i++, line.weight, line.fixed, line.before, line.after);
}

TextWidget* PutText(GridWidget& grid, unsigned row, unsigned column, const String& name, const String& text,
                    int alignment, int cellFlags, int width, int height)
{
    // Nothing here deletes the widget; the returned pointer is only for adjusting it.
    TextWidget* widget = new TextWidget(name, 0, 0, width, height, text);
    widget->alignment = alignment;
    grid.SetCell(row, column, widget, cellFlags);
    return widget;
}

Button* PutButton(GridWidget& grid, unsigned row, unsigned column, const String& name, const String& caption,
                  WidgetListener* listener, int cellFlags, int width, int height, int alignment)
{
    Button* button = new Button(name, width, height, caption);
    button->alignment = alignment;
    button->AddListener(listener);
    grid.SetCell(row, column, button, cellFlags);
    return button;
}
