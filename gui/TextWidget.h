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
};
