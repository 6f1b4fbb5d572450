#pragma once
#include "gui/GuiEvent.h"
#include "gui/Widget.h"
#include "gui/WidgetContainer.h"

// Hands an event on a menu widget to the screen that holds it, as the
// frame's delivery does once the menu has drawn.
inline void DeliverToScreen(const GuiEvent& event)
{
    Widget* window = event.target;
    while (window && window->GetParent())
        window = window->GetParent();
    if (window)
        window->OnEvent(event);
}
