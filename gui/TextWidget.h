#pragma once
#include "gui/Widget.h"

// A label.
class TextWidget : public Widget {
public:
    TextWidget(const String& name, int x, int y, int width, int height, const String& text);
    TextWidget(const String& name, const String& text);
    void Draw(GuiDrawer& drawer) override;

    String text;
    int alignment = 9;
    // Drawn wrapped inside its box by the drawers that keep texts there (the
    // in-game one); otherwise on one line, as long as it is.
    bool wrap = false;
};
