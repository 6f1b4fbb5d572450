#include "gui/WindowStack.h"

#include "gui/Widget.h"

#include <algorithm>

WindowStack::~WindowStack()
{
    std::vector<Widget*> windows;
    windows.swap(m_windows);
    for (Widget* window : windows) {
        window->SetWindowStack(nullptr);
        Widget::Delete(window);
    }
}

void WindowStack::Remove(const Widget* window)
{
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
}

bool WindowStack::HasWindow(const Widget* window) const
{
    return std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end();
}

void WindowStack::Raise(Widget* window)
{
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
    m_windows.push_back(window);
}

bool WindowStack::Push(Widget* window)
{
    if (m_modal || !window)
        return false;
    if (WindowStack* other = window->GetWindowStack(); other && other != this)
        other->Remove(window);
    window->SetWindowStack(this);
    Raise(window);
    return true;
}

void WindowStack::PushModal(Widget* window)
{
    m_modal = false;
    m_modal = Push(window);
}

bool WindowStack::GetLastClick(unsigned& drawings, int& x, int& y) const
{
    drawings = m_clickDrawings;
    x = m_clickX;
    y = m_clickY;
    return m_clicked;
}

void WindowStack::RouteMouse(int code, int x, int y, int modifiers)
{
    const bool button = code == GuiEvent::Held || code == GuiEvent::Click || code == GuiEvent::DoubleClick;
    // A press begins with the first of its codes: Held, or a click for a
    // press let go within one frame.
    if (button && !m_buttonDown)
        m_pressStart = m_drawings;
    Route(code, x, y, modifiers);
    if (code == GuiEvent::Position)
        return;
    m_buttonDown = code == GuiEvent::Held;
    // Double clicks pair with the last single click, not with each other.
    if (code == GuiEvent::Click) {
        m_clicked = true;
        m_clickDrawings = m_drawings;
        m_clickX = x;
        m_clickY = y;
    }
}

void WindowStack::Route(int code, int x, int y, int modifiers)
{
    Widget::DeliveryScope scope;
    GuiEvent event;
    event.modifiers = modifiers;
    event.code = code;
    event.x = x;
    event.y = y;
    if (code == GuiEvent::Up && !m_windows.empty()) {
        Widget* top = m_windows.back();
        top->PostEvent(event.RetargetedTo(top));
        m_captured = false;
    }
    const std::vector<Widget*> windows = m_windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Widget* window = *it;
        if (!HasWindow(window) || !window->IsActive())
            continue;
        if (!m_modal && !window->HitTest(x, y))
            continue;
        window->PostEvent(window->Routed(event));
        if (code == GuiEvent::Held && !m_captured) {
            m_captured = true;
            if (!m_modal && HasWindow(window))
                Raise(window);
        }
        return;
    }
    if (m_captured && !m_windows.empty()) {
        Widget* top = m_windows.back();
        top->PostEvent(top->Routed(event));
    }
}

void WindowStack::SendKey(int code, int x, int y, int modifiers)
{
    GuiEvent event;
    event.modifiers = modifiers;
    event.code = code;
    event.x = x;
    event.y = static_cast<unsigned char>(y);
    for (Widget* window : std::vector<Widget*>(m_windows))
        if (HasWindow(window) && window->IsActive())
            window->HandleEvent(event.RetargetedTo(window));
}

void WindowStack::DrawAll(GuiDrawer& drawer)
{
    ++m_drawings;
    Widget::DeliveryScope scope;
    for (Widget* window : std::vector<Widget*>(m_windows)) {
        if (!HasWindow(window) || !window->IsVisible())
            continue;
        window->Draw(drawer);
        window->ClearAllStates();
    }
    DeliverQueuedEvents();
}

void WindowStack::DeliverQueuedEvents()
{
    Widget::DeliveryScope scope;
    for (Widget* window : std::vector<Widget*>(m_windows))
        if (HasWindow(window))
            window->FlushEvents();
}
