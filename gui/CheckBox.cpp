/*
 * Draws through the drawer and flips the flag on a Click, after recording the event; a DoubleClick
 * code changes nothing.
 */
#include "gui/CheckBox.h"

#include "gui/GuiDrawer.h"

CheckBox::CheckBox(const String& name, int w, int h) : Widget(name, 0, 0, w, h)
{
}

void CheckBox::Draw(GuiDrawer& drawer)
{
    drawer.DrawCheckBox(*this);
}

void CheckBox::OnEvent(const GuiEvent& event)
{
    RecordEvent(event);
    if (event.code == GuiEvent::Click)
        checked = !checked;
}
