/*
 * Stretches each child over the whole container, so that whichever one is shown fills it
 * completely.
 */
#include "view/playing/OverlayContainer.h"

OverlayContainer::OverlayContainer(const String& name, int xPos, int yPos, int w, int h)
    : WidgetContainer(name, xPos, yPos, w, h)
{
}

void OverlayContainer::Layout()
{
    for (Widget* child : m_children) {
        child->width = width;
        child->height = height;
    }
    WidgetContainer::Layout();
}
