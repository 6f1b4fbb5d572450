/*
 * Passes state changes, drawing and events from a container down to the children it owns.
 * PostEvent carries a mouse event down and Widget::PostEvent queues it; FlushEvents later delivers
 * the queues, the container's own before its children's. A Held on a child makes it the focus and
 * sets m_captured, so it goes on receiving events after the pointer has left it, until Up.
 * Listeners and hooks may change the list or destroy the container, so the event loops walk a
 * copy, ask HasChild before touching a child, and stop once GoneDuringDelivery reports this
 * container.
 */
#include "gui/WidgetContainer.h"

#include "gui/GuiDrawer.h"

#include <algorithm>

WidgetContainer::WidgetContainer(const String& name, int xPos, int yPos, int w, int h)
    : Widget(name, xPos, yPos, w, h)
{
}

WidgetContainer::~WidgetContainer()
{
    // Runs before ~Widget, while the child list still exists.
    WidgetContainer::ClearChildren();
}

bool WidgetContainer::HasChild(const Widget* child) const
{
    return std::find(m_children.begin(), m_children.end(), child) != m_children.end();
}

void WidgetContainer::SetActive(bool active)
{
    Widget::SetActive(active);
    // A child's override may add or remove siblings. HasChild compares addresses only, so it can
    // be asked about a child that has been deleted.
    for (Widget* child : std::vector<Widget*>(m_children))
        if (HasChild(child))
            child->SetActive(active);
}

void WidgetContainer::SetVisible(bool visible)
{
    Widget::SetVisible(visible);
    for (Widget* child : std::vector<Widget*>(m_children))
        if (HasChild(child))
            child->SetVisible(visible);
}

void WidgetContainer::Show()
{
    Widget::Show();
    for (Widget* child : std::vector<Widget*>(m_children))
        if (HasChild(child))
            child->Show();
}

void WidgetContainer::Hide()
{
    Widget::Hide();
    for (Widget* child : std::vector<Widget*>(m_children))
        if (HasChild(child))
            child->Hide();
}

void WidgetContainer::Draw(GuiDrawer& drawer)
{
    drawer.DrawContainer(*this);
}

void WidgetContainer::HandleEvent(const GuiEvent& event)
{
    // The key reaches the end of the focus chain first; this container's own Receive comes after
    // it.
    if (m_focus) {
        GuiEvent copy = event.RetargetedTo(m_focus);
        copy.y = static_cast<unsigned char>(event.y);
        m_focus->HandleEvent(copy);
    }
    Receive(event);
}

void WidgetContainer::PostEvent(const GuiEvent& event)
{
    // A child's own hook may destroy this container: stop at once then.
    DeliveryScope scope;
    // The release goes to the focus child without a hit test, so a press that began on it also
    // ends there.
    if (event.code == GuiEvent::Up) {
        m_captured = false;
        if (m_focus) {
            m_focus->PostEvent(event.RetargetedTo(m_focus));
            if (GoneDuringDelivery(this))
                return;
        }
    }
    bool received = false;
    for (Widget* child : std::vector<Widget*>(m_children)) {
        if (!HasChild(child) || !child->IsActive())
            continue;
        if (child->HitTest(event.x, event.y)) {
            received = true;
            child->PostEvent(child->Routed(event));
            if (GoneDuringDelivery(this))
                return;
            // Overlapping children all receive the Held, but the first in list order takes the
            // focus, as m_captured then bars the rest. The child's own hook may have removed it,
            // and a removed child must not become m_focus.
            if (event.code == GuiEvent::Held && !m_captured && HasChild(child)) {
                m_captured = true;
                SetFocus(child);
            }
        } else if (child->IsHover()) {
            child->ClearState();
        }
    }
    // Moved to the end of the list, the focus child is drawn last and so lies on top.
    if (event.code == GuiEvent::Click)
        BringFocusToFront();
    // A child at absolute x 10 with width 40 is hit from 11 to 49. Dragged to 60 it is missed, and
    // if no sibling is hit either, the event still reaches it here.
    if (!received && m_captured && m_focus) {
        m_focus->PostEvent(m_focus->Routed(event));
        if (GoneDuringDelivery(this))
            return;
    }
    Widget::PostEvent(event);
}

Widget* WidgetContainer::FindByName(const String& name)
{
    if (Widget* self = Widget::FindByName(name))
        return self;
    // Depth first in child order: of several widgets with the same name, the first one met is
    // returned.
    for (Widget* child : m_children)
        if (Widget* found = child->FindByName(name))
            return found;
    return nullptr;
}

void WidgetContainer::Layout()
{
    for (Widget* child : std::vector<Widget*>(m_children))
        if (HasChild(child))
            child->Layout();
}

void WidgetContainer::ClearAllStates()
{
    m_state = 0;
    for (Widget* child : m_children)
        child->ClearAllStates();
}

void WidgetContainer::FlushEvents()
{
    // A listener may destroy this container, with or without Widget::Delete:
    // then neither its children nor its list may be read any more.
    DeliveryScope scope;
    Widget::FlushEvents();
    if (GoneDuringDelivery(this))
        return;
    for (Widget* child : std::vector<Widget*>(m_children)) {
        if (HasChild(child))
            child->FlushEvents();
        if (GoneDuringDelivery(this))
            return;
    }
}

void WidgetContainer::ClearChildren()
{
    // With the list emptied and the parent cleared first, a child's destructor does not call back
    // into RemoveChild here.
    std::vector<Widget*> children;
    children.swap(m_children);
    m_focus = nullptr;
    m_captured = false;
    for (Widget* child : children) {
        child->SetParent(nullptr);
        Widget::Delete(child);
    }
}

void WidgetContainer::SetFocus(Widget* widget)
{
    if (m_focus && m_focus != widget) {
        m_focus->LoseFocus();
        m_focus->ClearState();
    }
    // Null just drops the focus. Giving the focus to its present holder skips the clearing above
    // but marks it focused and hovered again.
    m_focus = widget;
    if (widget) {
        widget->GainFocus();
        widget->SetHover();
    }
}

void WidgetContainer::BringFocusToFront()
{
    auto it = std::find(m_children.begin(), m_children.end(), m_focus);
    if (m_focus == nullptr || it == m_children.end())
        return;
    m_children.erase(it);
    m_children.push_back(m_focus);
}

bool WidgetContainer::IsClippedAway(const Widget& child) const
{
    // Touching edges still count as inside: in a width of 100, a child at x 100 is drawn and one
    // at 101 is not; a child 20 wide is drawn at -20 but not at -21.
    return child.x > width || child.x + child.width < 0 || child.y + child.height < 0 || child.y > height;
}

void WidgetContainer::DrawChildren(GuiDrawer& drawer, bool clip)
{
    for (Widget* child : std::vector<Widget*>(m_children)) {
        if (!HasChild(child) || !child->IsVisible())
            continue;
        if (clip && IsClippedAway(*child))
            continue;
        child->Draw(drawer);
    }
}

void WidgetContainer::AddChild(Widget* child)
{
    if (!child || child == this || HasChild(child))
        return;
    if (WidgetContainer* old = child->GetParent())
        old->RemoveChild(child);
    child->SetParent(this);
    m_children.push_back(child);
}

void WidgetContainer::RemoveChild(Widget* child)
{
    if (!child)
        return;
    // A dying child calls this from ~Widget, when its derived part is already gone: use nothing
    // virtual on it here.
    if (child->GetParent() == this)
        child->SetParent(nullptr);
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    // Capture ends with the focus, or later events would count on a child that has left.
    if (m_focus == child) {
        m_focus = nullptr;
        m_captured = false;
    }
}
