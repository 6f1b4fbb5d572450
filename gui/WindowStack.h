#pragma once
#include "gui/ClickGuard.h"

#include <vector>

class GuiDrawer;
class Widget;

// The top-level windows of one view, bottom first. It picks the window for
// each mouse event, raises a window pressed on, sends keys to all active
// windows, honours one modal window and draws everything once per frame,
// after which the frame's queued events reach the listeners. Its click guard
// sees every drawing and every mouse code routed, so that a widget opened
// under the pointer takes no click it could not have been meant for.
class WindowStack {
public:
    WindowStack() = default;
    // Deletes the windows still in it.
    ~WindowStack();
    WindowStack(const WindowStack&) = delete;
    WindowStack& operator=(const WindowStack&) = delete;

    // The window becomes the topmost; a window of another stack leaves that
    // one. Refused (false) for null and while a modal window is up: the
    // caller then still owns the window.
    bool Push(Widget* window);
    // Pushes the window as the modal one, also over an earlier modal window:
    // every mouse event goes to the topmost active window until PopModal.
    void PushModal(Widget* window);
    // Ends the modal state; the window stays in the stack, shown or hidden
    // as its owner leaves it.
    void PopModal() { m_modal = false; }
    bool IsModal() const { return m_modal; }
    // Unlinks the window without deleting it; the caller owns it again. A
    // window being destroyed leaves its stack this way.
    void Remove(const Widget* window);
    void RouteMouse(int code, int x, int y, int modifiers);
    void SendKey(int code, int x, int y, int modifiers);
    void DrawAll(GuiDrawer& drawer);
    // The events queued since the last drawing reach their listeners without
    // one, for a view that ends before it draws again.
    void DeliverQueuedEvents();

    const std::vector<Widget*>& GetWindows() const { return m_windows; }
    bool HasWindow(const Widget* window) const;

private:
    void Raise(Widget* window);
    void Route(int code, int x, int y, int modifiers);

    ClickGuard m_clicks;
    std::vector<Widget*> m_windows;
    bool m_modal = false;
    bool m_captured = false;
};
