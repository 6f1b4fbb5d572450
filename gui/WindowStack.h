#pragma once
#include <vector>

class GuiDrawer;
class Widget;

// The top-level windows of one view, bottom first. It picks the window for
// each mouse event, raises a window pressed on, sends keys to all active
// windows, honours one modal window and draws everything once per frame,
// after which the frame's queued events reach the listeners.
class WindowStack {
public:
    WindowStack() = default;
    // Deletes the windows still in it.
    ~WindowStack();
    WindowStack(const WindowStack&) = delete;
    WindowStack& operator=(const WindowStack&) = delete;

    // Refused while modal; otherwise the window becomes the topmost. A window
    // of another stack leaves that one.
    void Push(Widget* window);
    // Unlinks the window without deleting it; the caller owns it again.
    void Remove(Widget* window);
    void RouteMouse(int code, int x, int y, int modifiers);
    void SendKey(int code, int x, int y, int modifiers);
    void DrawAll(GuiDrawer& drawer);

    const std::vector<Widget*>& GetWindows() const { return m_windows; }
    bool HasWindow(const Widget* window) const;
    // Takes the window out without deleting it: a window being destroyed
    // leaves its stack this way.
    void Forget(const Widget* window);

    // Written directly by the owner of a modal dialog.
    bool modal = false;

private:
    void Raise(Widget* window);

    std::vector<Widget*> m_windows;
    bool m_captured = false;
};
