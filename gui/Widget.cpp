#include "gui/Widget.h"

#include "gui/GuiDrawer.h"
#include "gui/WidgetContainer.h"

#include <algorithm>

namespace {
int g_deliveryDepth = 0;
std::vector<Widget*>& PendingDeletes()
{
    static std::vector<Widget*> pending;
    return pending;
}
} // namespace

Widget::DeliveryScope::DeliveryScope()
{
    ++g_deliveryDepth;
}

Widget::DeliveryScope::~DeliveryScope()
{
    if (--g_deliveryDepth > 0)
        return;
    // Deleting may post nothing, but a destructor could in principle free more.
    while (!PendingDeletes().empty()) {
        std::vector<Widget*> batch;
        batch.swap(PendingDeletes());
        for (Widget* widget : batch)
            delete widget;
    }
}

void Widget::Delete(Widget* widget)
{
    if (!widget)
        return;
    if (g_deliveryDepth > 0) {
        if (widget->m_parent)
            widget->m_parent->RemoveChild(widget);
        widget->m_active = false;
        widget->m_visible = false;
        widget->m_listeners.clear();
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
    if (m_parent)
        m_parent->RemoveChild(this);
}

void Widget::Receive(const GuiEvent&)
{
}

void Widget::SetActive(bool active)
{
    m_active = active;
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
    // private copy of both lists.
    DeliveryScope scope;
    std::vector<GuiEvent> queue;
    queue.swap(m_queue);
    const std::vector<WidgetListener*> listeners = m_listeners;
    for (const GuiEvent& event : queue)
        for (WidgetListener* listener : listeners)
            listener->OnEvent(event);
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
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}
