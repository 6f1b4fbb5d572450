/*
 * Keeps the windows in drawing order and leads input to them. RouteMouse wraps Route in notes to
 * the click guard; Route searches from the top down and posts to the first window that takes the
 * event. DrawAll then draws from the bottom up, clears the drawn states and flushes the queues to
 * the listeners.
 */
#include "gui/WindowStack.h"

#include "gui/Widget.h"

#include <algorithm>

WindowStack::~WindowStack()
{
    // Emptied list and cleared stack pointers keep a window's destructor from calling Remove on
    // this stack.
    std::vector<Widget*> windows;
    windows.swap(m_windows);
    for (Widget* window : windows) {
        window->SetWindowStack(nullptr, nullptr);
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
    window->SetWindowStack(this, &m_clicks);
    Raise(window);
    return true;
}

void WindowStack::PushModal(Widget* window)
{
    // Push refuses while m_modal is set, so it is lowered first. A null window therefore leaves
    // the stack without a modal state.
    m_modal = false;
    m_modal = Push(window);
}

void WindowStack::RouteMouse(int code, int x, int y, int modifiers)
{
    m_clicks.NoteBeforeRouting(code);
    Route(code, x, y, modifiers);
    m_clicks.NoteRouted(code, x, y);
}

void WindowStack::Route(int code, int x, int y, int modifiers)
{
    Widget::DeliveryScope scope;
    GuiEvent event;
    event.modifiers = modifiers;
    event.code = code;
    event.x = x;
    event.y = y;
    // The release goes to the top window even when the pointer is outside it, and ends the
    // capture.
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
        // Only the first Held of a press raises. A window its own handler removed must not be put
        // back into the list by Raise.
        if (code == GuiEvent::Held && !m_captured) {
            m_captured = true;
            if (!m_modal && HasWindow(window))
                Raise(window);
        }
        return;
    }
    // Nothing took the event: during a capture it goes to the top window, so a drag continues
    // outside all windows.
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
    // The cast keeps the low eight bits: -28 becomes 228.
    event.y = static_cast<unsigned char>(y);
    for (Widget* window : std::vector<Widget*>(m_windows))
        if (HasWindow(window) && window->IsActive())
            window->HandleEvent(event.RetargetedTo(window));
}

void WindowStack::DrawAll(GuiDrawer& drawer)
{
    m_clicks.NoteDrawing();
    // Spans drawing and delivery, so widgets passed to Delete in either are freed only at the end.
    Widget::DeliveryScope scope;
    for (Widget* window : std::vector<Widget*>(m_windows)) {
        if (!HasWindow(window) || !window->IsVisible())
            continue;
        window->Draw(drawer);
        // Hover lasts for one drawing unless new mouse events set it again.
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
