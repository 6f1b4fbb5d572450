#pragma once
#include <vector>

class Widget;

// One event passed down the widget tree. Codes: 0 key, 8 left button held,
// 16 left button up, 64 click, 128 double click, 256 mouse position.
// Modifiers: 4 Ctrl, 8 Shift.
struct GuiEvent {
    enum Code { Key = 0, Held = 8, Up = 16, Click = 64, DoubleClick = 128, Position = 256 };
    enum Modifier { Ctrl = 4, Shift = 8 };

    Widget* target = nullptr;
    int modifiers = 0;
    int code = 0;
    int x = 0;
    int y = 0;

    bool IsCtrlDown() const { return (modifiers & Ctrl) != 0; }
    // The same event addressed to another widget.
    GuiEvent RetargetedTo(Widget* receiver) const
    {
        GuiEvent copy = *this;
        copy.target = receiver;
        return copy;
    }
};

// A widget's own event hook.
class GuiEventSink {
public:
    virtual ~GuiEventSink() = default;
    virtual void Receive(const GuiEvent& event) = 0;
};

// Hears the events a widget queued, after the frame's drawing. A
// subscription (Widget::AddListener) ends when either side is destroyed, so
// neither outlives the other in the other's list: a listener may die before
// the widgets it hears. A listener destroyed while events are being
// delivered hears none of the events still to come in that delivery. A copy
// hears nothing until it is added itself.
class WidgetListener {
public:
    WidgetListener() = default;
    WidgetListener(const WidgetListener&) {}
    WidgetListener& operator=(const WidgetListener&) { return *this; }
    // Leaves every widget it hears.
    virtual ~WidgetListener();
    virtual void OnEvent(const GuiEvent& event) = 0;

private:
    friend class Widget;
    // The widgets this listener is subscribed to; kept by Widget.
    std::vector<Widget*> m_heard;
};
