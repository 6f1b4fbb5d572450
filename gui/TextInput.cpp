#include "gui/TextInput.h"

#include "gui/GuiDrawer.h"

#include <algorithm>

TextInput::TextInput(const String& name, int xPos, int yPos, int w, int h, const String& value)
    : Widget(name, xPos, yPos, w, h), text(value), m_cursor(static_cast<int>(value.length()))
{
}

int TextInput::GetCursor() const
{
    return std::clamp(m_cursor, 0, static_cast<int>(text.length()));
}

void TextInput::SetCursor(int position)
{
    m_cursor = std::clamp(position, 0, static_cast<int>(text.length()));
}

void TextInput::Receive(const GuiEvent& event)
{
    if (event.target != this || !m_focused || event.code != GuiEvent::Key)
        return;
    // Owners write the text directly, so the cursor may lie beyond it.
    m_cursor = GetCursor();
    const int length = static_cast<int>(text.length());
    if (event.x == 8 && m_cursor > 0) {
        text.erase(static_cast<size_t>(m_cursor - 1), 1);
        --m_cursor;
    } else if (event.x == 46 && m_cursor < length) {
        text.erase(static_cast<size_t>(m_cursor), 1);
    } else if (event.x == 37 && m_cursor > 0) {
        --m_cursor;
    } else if (event.x == 39 && m_cursor < length) {
        ++m_cursor;
    } else {
        const char c = static_cast<char>(event.y & 0xff);
        if (c == 0)
            return;
        if (maxLength != 0 && length >= maxLength)
            return;
        text.insert(static_cast<size_t>(m_cursor), String(&c, 1));
        ++m_cursor;
    }
}

void TextInput::Draw(GuiDrawer& drawer)
{
    drawer.DrawTextInput(*this);
}

void TextInput::OnEvent(const GuiEvent& event)
{
    RecordEvent(event);
    if (event.code == GuiEvent::Click)
        m_focused = true;
}
