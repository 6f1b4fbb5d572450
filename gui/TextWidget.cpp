/*
 * Holds a label's text and passes the whole widget to the drawer, which decides how it looks.
 */
#include "gui/TextWidget.h"

#include "gui/GuiDrawer.h"

TextWidget::TextWidget(const String& name, int xPos, int yPos, int w, int h, const String& value)
    : Widget(name, xPos, yPos, w, h), text(value)
{
}

TextWidget::TextWidget(const String& name, const String& value) : TextWidget(name, 0, 0, 0, 0, value)
{
}

void TextWidget::Draw(GuiDrawer& drawer)
{
    drawer.DrawText(*this);
}
