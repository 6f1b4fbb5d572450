/*
 * Builds captioned widgets, draws them through the drawer and settles what a double click counts
 * as before Widget handles it.
 */
#include "gui/Button.h"

#include "gui/GuiDrawer.h"

Button::Button(const String& name, int xPos, int yPos, int w, int h, const String& text)
    : Widget(name, xPos, yPos, w, h), caption(text)
{
}

Button::Button(const String& name, const String& text) : Button(name, 0, 0, 0, 0, text)
{
}

Button::Button(const String& name, int w, int h, const String& text) : Button(name, 0, 0, w, h, text)
{
}

void Button::Draw(GuiDrawer& drawer)
{
    drawer.DrawButton(*this);
}

void Button::PostEvent(const GuiEvent& event)
{
    if (event.code != GuiEvent::DoubleClick) {
        Widget::PostEvent(event);
        return;
    }
    GuiEvent press = event;
    // Up makes the second click a plain release; it stays a Click if both count or the first fell
    // elsewhere.
    press.code = countsBothClicks || !FirstClickWasHere() ? GuiEvent::Click : GuiEvent::Up;
    Widget::PostEvent(press);
}
