#pragma once
#include "gui/Widget.h"

// A captioned clickable area.
class Button : public Widget {
public:
    Button(const String& name, int x, int y, int width, int height, const String& caption);
    Button(const String& name, const String& caption);
    Button(const String& name, int width, int height, const String& caption);
    void Draw(GuiDrawer& drawer) override;
    // A button takes a double click as one more click: a player pressing it
    // twice in quick succession presses it twice. Only lists tell double
    // clicks apart, and they are no buttons.
    void PostEvent(const GuiEvent& event) override;

    String caption;
    int alignment = 18;
};
