#pragma once
#include "core/String.h"
#include "gui/GridWidget.h"

#include <initializer_list>

class Button;
class TextWidget;

// Shorthands the menu screens and dialogs are built with. A line is weight /
// fixed size / margin before / margin after.
struct GridLine {
    float weight = 0.0f;
    int fixed = 0;
    int before = 0;
    int after = 0;
};

// Lines 0, 1, ... of the grid in order.
void SetRows(GridWidget& grid, std::initializer_list<GridLine> rows);
void SetColumns(GridWidget& grid, std::initializer_list<GridLine> columns);
// A text or button of the given size (0 x 0 when not given) and text
// alignment, placed in a cell (cell flags 0 keep the default 192).
TextWidget* PutText(GridWidget& grid, unsigned row, unsigned column, const String& name, const String& text,
                    int alignment = 18, int cellFlags = 0, int width = 0, int height = 0);
Button* PutButton(GridWidget& grid, unsigned row, unsigned column, const String& name, const String& caption,
                  WidgetListener* listener, int cellFlags = 0, int width = 0, int height = 0, int alignment = 18);
