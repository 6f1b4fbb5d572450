#include "gui/Widget.h"

#include "gui/GuiDrawer.h"
#include "gui/WidgetContainer.h"
#include "gui/WindowStack.h"

#include <algorithm>

namespace {
int g_deliveryDepth = 0;
std::vector<Widget*>& PendingDeletes()
{
    static std::vector<Widget*> pending;
    return pending;
}
// Widgets and listeners destroyed since the outermost delivery began, by
// address. An address stays here until that delivery ends, even when a new
// object takes it: the delivery's copies of its lists still mean the old one.
std::vector<const void*>& DestroyedObjects()
{
    static std::vector<const void*> destroyed;
    return destroyed;
}
void NoteDestroyed(const void* object)
{
    if (g_deliveryDepth > 0)
        DestroyedObjects().push_back(object);
}
// A widget waiting for its deferred delete, and the tree under it, take no
// further part in the delivery.
void NoteDoomed(Widget* widget)
{
    NoteDestroyed(widget);
    NoteDestroyed(static_cast<WidgetListener*>(widget));
    if (auto* container = dynamic_cast<WidgetContainer*>(widget))
        for (Widget* child : container->GetChildren())
            NoteDoomed(child);
}
} // namespace

WidgetListener::~WidgetListener()
{
    NoteDestroyed(this);
    // RemoveListener edits m_heard, so walk a copy.
    const std::vector<Widget*> heard = m_heard;
    for (Widget* widget : heard)
        widget->RemoveListener(this);
}

bool Widget::GoneDuringDelivery(const void* object)
{
    const std::vector<const void*>& destroyed = DestroyedObjects();
    return !destroyed.empty() && std::find(destroyed.begin(), destroyed.end(), object) != destroyed.end();
}

Widget::DeliveryScope::DeliveryScope()
{
    ++g_deliveryDepth;
}

Widget::DeliveryScope::~DeliveryScope()
{
    if (--g_deliveryDepth > 0)
        return;
    DestroyedObjects().clear();
    // One at a time: a widget's destructor takes itself out of the list, and
    // one deleted here may delete others that wait in it.
    std::vector<Widget*>& pending = PendingDeletes();
    while (!pending.empty()) {
        Widget* widget = pending.front();
        pending.erase(pending.begin());
        delete widget;
    }
}

void Widget::Delete(Widget* widget)
{
    if (!widget)
        return;
    if (g_deliveryDepth > 0) {
        NoteDoomed(widget);
        if (widget->m_parent)
            widget->m_parent->RemoveChild(widget);
        if (widget->m_stack)
            widget->m_stack->Remove(widget);
        widget->m_active = false;
        widget->m_visible = false;
        widget->DropListeners();
        widget->m_queue.clear();
        if (std::find(PendingDeletes().begin(), PendingDeletes().end(), widget) == PendingDeletes().end())
            PendingDeletes().push_back(widget);
        return;
    }
    delete widget;
}

Widget::Widget(const String& name, int xPos, int yPos, int w, int h)
    : x(xPos), y(yPos), width(w), height(h), m_name(name)
{
}

Widget::~Widget()
{
    // As a widget; its listener part notes itself as well.
    NoteDestroyed(this);
    DropListeners();
    if (m_parent)
        m_parent->RemoveChild(this);
    if (m_stack)
        m_stack->Remove(this);
    // Deleted directly while it waited for a deferred delete.
    std::vector<Widget*>& pending = PendingDeletes();
    if (!pending.empty())
        pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

void Widget::Receive(const GuiEvent&)
{
}

void Widget::SetActive(bool active)
{
    const bool opening = active && !m_active;
    m_active = active;
    if (opening) {
        const ClickGuard* guard = FindClickGuard();
        m_opening = guard ? guard->Open() : ClickGuard::Opening();
    }
}

const ClickGuard* Widget::FindClickGuard() const
{
    const Widget* window = this;
    while (window->m_parent)
        window = window->m_parent;
    return window->m_clicks;
}

bool Widget::FirstClickWasHere() const
{
    const ClickGuard* guard = FindClickGuard();
    int clickX = 0, clickY = 0;
    return guard && guard->LastClick(clickX, clickY) && HitTest(clickX, clickY);
}

GuiEvent Widget::Routed(const GuiEvent& event)
{
    const GuiEvent routed = event.RetargetedTo(this);
    const ClickGuard* guard = FindClickGuard();
    return guard ? guard->Admit(routed, m_opening) : routed;
}

void Widget::SetVisible(bool visible)
{
    m_visible = visible;
}

void Widget::Show()
{
    m_state = 0;
    SetActive(true);
    SetVisible(true);
}

void Widget::Hide()
{
    m_state = 0;
    SetActive(false);
    SetVisible(false);
}

void Widget::Draw(GuiDrawer& drawer)
{
    drawer.DrawWidget(*this);
}

void Widget::HandleEvent(const GuiEvent& event)
{
    Receive(event);
}

void Widget::PostEvent(const GuiEvent& event)
{
    OnEvent(event);
    m_queue.push_back(event);
}

void Widget::LoseFocus()
{
    m_focused = false;
}

void Widget::ClearState()
{
    m_state = 0;
}

void Widget::GainFocus()
{
    m_focused = true;
}

void Widget::SetHover()
{
    m_state |= GuiEvent::Position;
}

Widget* Widget::FindByName(const String& name)
{
    return m_name == name ? this : nullptr;
}

void Widget::Layout()
{
}

void Widget::ClearAllStates()
{
    m_state = 0;
}

void Widget::FlushEvents()
{
    // Listeners may add listeners, post events or delete widgets: deliver a
    // private copy of both lists. Once this widget is gone the rest of its
    // queue is dropped, so that no listener hears of a dead target.
    DeliveryScope scope;
    if (GoneDuringDelivery(this))
        return;
    std::vector<GuiEvent> queue;
    queue.swap(m_queue);
    const std::vector<WidgetListener*> listeners = m_listeners;
    for (const GuiEvent& event : queue)
        for (WidgetListener* listener : listeners) {
            if (GoneDuringDelivery(this))
                return;
            // Removed, or destroyed, by an earlier listener of this delivery.
            if (!GoneDuringDelivery(listener) &&
                std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
                listener->OnEvent(event);
        }
}

void Widget::RecordEvent(const GuiEvent& event)
{
    if (event.target == this)
        m_state |= static_cast<uint32_t>(event.code);
}

int Widget::GetAbsoluteX() const
{
    return x + (m_parent ? m_parent->GetAbsoluteX() : 0);
}

int Widget::GetAbsoluteY() const
{
    return y + (m_parent ? m_parent->GetAbsoluteY() : 0);
}

bool Widget::HitTest(int px, int py) const
{
    const int ax = GetAbsoluteX();
    const int ay = GetAbsoluteY();
    return ax < px && px < ax + width && ay < py && py < ay + height;
}

void Widget::AddListener(WidgetListener* listener)
{
    if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return;
    m_listeners.push_back(listener);
    listener->m_heard.push_back(this);
}

void Widget::RemoveListener(WidgetListener* listener)
{
    auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found == m_listeners.end())
        return;
    m_listeners.erase(found);
    std::vector<Widget*>& heard = listener->m_heard;
    heard.erase(std::remove(heard.begin(), heard.end(), this), heard.end());
}

void Widget::DropListeners()
{
    while (!m_listeners.empty())
        RemoveListener(m_listeners.back());
}
