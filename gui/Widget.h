#pragma once
#include "core/String.h"
#include "gui/ClickGuard.h"
#include "gui/GuiEvent.h"

#include <cstdint>
#include <vector>

class GuiDrawer;
class WidgetContainer;
class WindowStack;

// A named rectangle of the GUI, relative to its parent. Mouse events posted
// to it are recorded in its state at once and queued; the queue reaches the
// listeners when FlushEvents runs after the frame's drawing.
class Widget : public GuiEventSink, public WidgetListener {
public:
    Widget(const String& name, int x, int y, int width, int height);
    // Leaves its container, its window stack and its listeners, so none
    // keeps a pointer to it; destroyed while events are being delivered, it
    // hears no more of them.
    ~Widget() override;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    void Receive(const GuiEvent& event) override;
    // Activated in a window of a stack, the widget opens: see Routed.
    virtual void SetActive(bool active);
    virtual void SetVisible(bool visible);
    virtual void Show();
    virtual void Hide();
    virtual void Draw(GuiDrawer& drawer);
    virtual void HandleEvent(const GuiEvent& event);
    virtual void PostEvent(const GuiEvent& event);
    virtual void LoseFocus();
    virtual void ClearState();
    virtual void GainFocus();
    virtual void SetHover();
    // Whole, case-sensitive name.
    virtual Widget* FindByName(const String& name);
    virtual void Layout();
    virtual void ClearAllStates();
    virtual void FlushEvents();

    void OnEvent(const GuiEvent& event) override { RecordEvent(event); }
    void RecordEvent(const GuiEvent& event);

    // The mouse event as the routing hands it to this widget: addressed to
    // it, and passed through the click guard of its window's stack, which
    // makes a click or double click it may not take a plain release (Up).
    GuiEvent Routed(const GuiEvent& event);

    bool IsActive() const { return m_active; }
    bool IsVisible() const { return m_visible; }
    bool IsFocused() const { return m_focused; }
    bool IsHover() const { return (m_state & GuiEvent::Position) != 0; }
    uint32_t GetFlags() const { return m_state; }
    const String& GetName() const { return m_name; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetAbsoluteX() const;
    int GetAbsoluteY() const;
    // Strictly inside the absolute rectangle: border pixels are outside.
    bool HitTest(int px, int py) const;
    WidgetContainer* GetParent() const { return m_parent; }
    void SetParent(WidgetContainer* parent) { m_parent = parent; }
    // The stack the widget is a window of, or null, and the click guard
    // the stack keeps for its windows; kept by the stack.
    WindowStack* GetWindowStack() const { return m_stack; }
    void SetWindowStack(WindowStack* stack, const ClickGuard* clicks)
    {
        m_stack = stack;
        m_clicks = clicks;
    }
    // Appended in order; a listener already in the list is not added again
    // (it would hear every event twice), and null is ignored. The listener
    // stays until it is removed or either side is destroyed.
    void AddListener(WidgetListener* listener);
    // The listener hears no more of this widget's events, even those of a
    // delivery in progress; one not in the list is ignored.
    void RemoveListener(WidgetListener* listener);
    size_t QueuedEvents() const { return m_queue.size(); }

    // Deletes the widget now, or, while events are being delivered, once the
    // outermost delivery has ended: a listener may clear the very list whose
    // events it is hearing. A plain delete during delivery is safe as well;
    // this one also keeps the widget's memory until the delivery is over.
    static void Delete(Widget* widget);

    // Whether the widget or listener at this address was destroyed, or handed
    // to Delete with the tree under it, during the event delivery in
    // progress: code that delivered events and then goes on with an object of
    // the delivery asks this first. Such objects hear nothing more.
    static bool GoneDuringDelivery(const void* object);

    // Marks event delivery in progress for Delete and for the record of
    // listeners destroyed meanwhile.
    class DeliveryScope {
    public:
        DeliveryScope();
        ~DeliveryScope();
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;
    };

    int tag = -1;
    int gfxIndex = -1;
    int x;
    int y;
    int width;
    int height;

protected:
    // Whether the last single click routed to this widget's window, the
    // first click of a double click being routed, landed on this widget.
    bool FirstClickWasHere() const;

    uint32_t m_state = 0;
    bool m_active = true;
    bool m_visible = true;
    std::vector<GuiEvent> m_queue;
    bool m_focused = false;

private:
    // Ends every subscription to this widget.
    void DropListeners();
    // The click guard of the window this widget is in, or null.
    const ClickGuard* FindClickGuard() const;

    // Each also lists this widget in its m_heard.
    std::vector<WidgetListener*> m_listeners;
    String m_name;
    WidgetContainer* m_parent = nullptr;
    WindowStack* m_stack = nullptr;
    const ClickGuard* m_clicks = nullptr;
    // Taken from the guard when the widget became active.
    ClickGuard::Opening m_opening;
};
