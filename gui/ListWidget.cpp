/*
 * Stacks the children downwards from the scroll offset and draws the visible ones. Draw gives the
 * list to the drawer, and DrawChildren places the children anew before drawing, so a changed
 * height or scroll shows in the same pass.
 */
#include "gui/ListWidget.h"

#include "gui/GuiDrawer.h"

ListWidget::ListWidget(const String& name, int xPos, int yPos, int w, int h) : WidgetContainer(name, xPos, yPos, w, h)
{
}

void ListWidget::Draw(GuiDrawer& drawer)
{
    drawer.DrawList(*this);
}

float ListWidget::GetContentHeight() const
{
    float sum = 0.0f;
    for (const Widget* child : m_children)
        sum += static_cast<float>(child->height);
    return sum;
}

void ListWidget::PlaceChildren()
{
    contentHeight = GetContentHeight();
    const float visible = static_cast<float>(height);
    // With a height of 100 and content of 250 the scroll stops at -150, where the last child ends
    // at the list's bottom edge.
    if (visible < contentHeight) {
        if (scroll < visible - contentHeight)
            scroll = visible - contentHeight;
    } else {
        scroll = 0.0f;
    }
    int offset = 0;
    for (Widget* child : m_children) {
        child->x = static_cast<int>(xOffset);
        child->y = static_cast<int>(scroll) + offset;
        offset += child->height;
    }
}

void ListWidget::DrawChildren(GuiDrawer& drawer, bool clip)
{
    PlaceChildren();
    // Runs over a copy, since a child's Draw may change the child list; HasChild comes first so
    // that a removed child's pointer is not followed.
    for (Widget* child : std::vector<Widget*>(m_children)) {
        if (!HasChild(child) || !child->IsVisible())
            continue;
        if (clip && IsClippedAway(*child))
            continue;
        child->Draw(drawer);
    }
}
