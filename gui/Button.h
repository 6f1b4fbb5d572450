#pragma once
#include "gui/Widget.h"

// A captioned clickable area.
class Button : public Widget {
public:
    Button(const String& name, int x, int y, int width, int height, const String& caption);
    Button(const String& name, const String& caption);
    Button(const String& name, int width, int height, const String& caption);
    void Draw(GuiDrawer& drawer) override;
    // A double click on the button is one press of it: a button that makes,
    // saves or removes something acts once. One that steps a value (an
    // arrow, a spinner's or a scroll bar's button) counts both clicks, as
    // does any button for a double click whose first click was elsewhere: a
    // quick press of its own.
    void PostEvent(const GuiEvent& event) override;

    String caption;
    int alignment = 18;
    // Set for a button that steps a value.
    bool countsBothClicks = false;
};
