#include "gui/ClickGuard.h"

#include <cstdlib>

namespace {
// A double click's second click lands where its first one did; a click
// elsewhere, though as quick, is a press of its own.
constexpr int kSameSpot = 5;

bool IsButtonCode(int code)
{
    return code == GuiEvent::Held || code == GuiEvent::Click || code == GuiEvent::DoubleClick;
}
} // namespace

void ClickGuard::NoteBeforeRouting(int code)
{
    if (IsButtonCode(code) && !m_buttonDown)
        m_pressStart = m_drawings;
}

void ClickGuard::NoteRouted(int code, int x, int y)
{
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

bool ClickGuard::LastClick(int& x, int& y) const
{
    x = m_clickX;
    y = m_clickY;
    return m_clicked;
}

bool ClickGuard::TakesPressEnd(const GuiEvent& event, const Opening& opening) const
{
    if (!opening.guarded)
        return true;
    // Opened at drawing n, the widget is drawn first with drawing n + 1: a
    // press the routing met before that was made without it in sight.
    if (m_pressStart <= opening.drawings)
        return false;
    if (event.code != GuiEvent::DoubleClick)
        return true;
    const bool paired = m_clicked && m_clickDrawings <= opening.drawings;
    return !(paired && std::abs(event.x - m_clickX) <= kSameSpot && std::abs(event.y - m_clickY) <= kSameSpot);
}

GuiEvent ClickGuard::Admit(const GuiEvent& event, const Opening& opening) const
{
    GuiEvent admitted = event;
    if ((event.code == GuiEvent::Click || event.code == GuiEvent::DoubleClick) && !TakesPressEnd(event, opening))
        admitted.code = GuiEvent::Up;
    return admitted;
}
