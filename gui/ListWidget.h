#pragma once
#include "core/Vector2.h"
#include "gui/WidgetContainer.h"

// A container that stacks its children vertically and scrolls them; the
// children are placed while the list is drawn.
class ListWidget : public WidgetContainer {
public:
    ListWidget(const String& name, int x, int y, int width, int height);

    void Draw(GuiDrawer& drawer) override;
    void OnEvent(const GuiEvent&) override {}
    void BringFocusToFront() override {}
    // Places the children (clamping the scroll), then draws them.
    void DrawChildren(GuiDrawer& drawer, bool clip) override;
    // Clamps the scroll and places the children where this frame draws
    // them, for a drawer that draws behind a child before the children.
    void PlaceChildren();

    // The heights of all children, visible or not.
    float GetContentHeight() const;
    Vector2 GetScroll() const { return Vector2(xOffset, scroll); }

    float xOffset = 0.0f;
    // Pixels, 0 or negative.
    float scroll = 0.0f;
    float contentHeight = 0.0f;
};
