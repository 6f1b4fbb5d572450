#pragma once
#include "gui/GuiEvent.h"

// The one rule for a widget that opens under the pointer: a press that
// began before the widget was on the screen is not its click, nor is the
// second click of a double click whose first click, at the same spot, came
// before it opened (the rest of the double click that opened it). A window
// stack keeps one guard for its windows and tells it of each drawing and of
// each mouse code it routes; a widget takes an Opening from the guard of its
// window when it becomes active, and the routing passes each event for it
// through Admit.
class ClickGuard {
public:
    // When a widget opened: the drawings its guard had begun then. A widget
    // with no guard (in no stack's window) has the default, which admits
    // every click.
    struct Opening {
        bool guarded = false;
        unsigned drawings = 0;
    };

    // A drawing begins: a widget opened at drawing n is first on the screen
    // with drawing n + 1.
    void NoteDrawing() { ++m_drawings; }
    // Before a mouse code is routed: a press begins with the first of its
    // codes, Held, or a click for a press let go within one frame.
    void NoteBeforeRouting(int code);
    // After it was routed: whether the button is down, and the last single
    // click, which a later double click makes a pair with.
    void NoteRouted(int code, int x, int y);

    // What a widget opening now notes.
    Opening Open() const { return Opening{true, m_drawings}; }
    // The event as the routing hands it to a widget that opened at
    // `opening`: a click or double click it may not take becomes a plain
    // release (Up); any other event is left as it is.
    GuiEvent Admit(const GuiEvent& event, const Opening& opening) const;
    // Where the last single click was routed, the first click of a double
    // click being routed; false before any.
    bool LastClick(int& x, int& y) const;

private:
    // Whether the click or double click ends a press the widget may take.
    bool TakesPressEnd(const GuiEvent& event, const Opening& opening) const;

    unsigned m_drawings = 0;
    // The drawings begun when the press under way, or the last one, began.
    unsigned m_pressStart = 0;
    bool m_buttonDown = false;
    bool m_clicked = false;
    unsigned m_clickDrawings = 0;
    int m_clickX = 0;
    int m_clickY = 0;
};
