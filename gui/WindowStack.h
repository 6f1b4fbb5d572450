#pragma once
#include <vector>

class GuiDrawer;
class Widget;

// The top-level windows of one view, bottom first. It picks the window for
// each mouse event, raises a window pressed on, sends keys to all active
// windows, honours one modal window and draws everything once per frame,
// after which the frame's queued events reach the listeners. It keeps track
// of the left button's presses so that a widget opened under the pointer
// takes none that it could not have been meant for (Widget::Routed).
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

    // The drawings begun so far: a widget opened at drawing n is first on
    // the screen with drawing n + 1.
    unsigned GetDrawings() const { return m_drawings; }
    // The drawings begun when the left-button press under way, or the last
    // one, began: the press that the next click or double click ends.
    unsigned GetPressStart() const { return m_pressStart; }
    // Whether a single click was routed, and the drawings begun then and
    // where it was: the click that a double click makes a pair with.
    bool GetLastClick(unsigned& drawings, int& x, int& y) const;

private:
    void Raise(Widget* window);
    void Route(int code, int x, int y, int modifiers);

    // What the routing saw of the left button: the drawings begun when the
    // last press began, whether it is down, and the last single click.
    unsigned m_drawings = 0;
    unsigned m_pressStart = 0;
    bool m_buttonDown = false;
    bool m_clicked = false;
    unsigned m_clickDrawings = 0;
    int m_clickX = 0;
    int m_clickY = 0;

    std::vector<Widget*> m_windows;
    bool m_modal = false;
    bool m_captured = false;
};
