/*
 * Declares a widget whose own state is one public flag, which can also be set without an event.
 */
#pragma once
#include "gui/Widget.h"

// A flag toggled by clicks.
class CheckBox : public Widget {
public:
    CheckBox(const String& name, int width, int height);
    void Draw(GuiDrawer& drawer) override;
    void OnEvent(const GuiEvent& event) override;

    bool checked = false;
};
