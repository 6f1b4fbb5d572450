/*
 * Edits a UTF-8 string at a byte cursor. A click gives the input focus, and Receive then handles
 * key events aimed at it, removing, passing or inserting one whole character at a time. The text
 * is public and may change at any moment, so the cursor is corrected before it is used.
 */
#include "gui/TextInput.h"

#include "core/Utf8.h"
#include "gui/GuiDrawer.h"
#include "scene/BitmapFont.h"

#include <algorithm>

TextInput::TextInput(const String& name, int xPos, int yPos, int w, int h, const String& value)
    : Widget(name, xPos, yPos, w, h), text(value), m_cursor(static_cast<int>(value.length()))
{
}

int TextInput::GetCursor() const
{
    const int length = static_cast<int>(text.length());
    // Limited to the text before the character lookup, which gets a valid offset that way: a
    // cursor of 9 in a text of 4 bytes is looked up at 4.
    return static_cast<int>(utf8::CharacterStart(text, size_t(std::clamp(m_cursor, 0, length))));
}

void TextInput::SetCursor(int position)
{
    m_cursor = position;
    // GetCursor works on m_cursor, so the raw position is stored first and then replaced by the
    // corrected one.
    m_cursor = GetCursor();
}

void TextInput::Receive(const GuiEvent& event)
{
    if (event.target != this || !m_focused || event.code != GuiEvent::Key)
        return;
    // Owners write the text directly, so the cursor may lie beyond it or
    // inside a character.
    m_cursor = GetCursor();
    const size_t at = size_t(m_cursor);
    const size_t length = text.length();
    // Codes 8 and 46 delete before and after the cursor, 37 and 39 move it back and forward. At an
    // edge where one cannot act, the event goes on to the last branch and its event.y is tested
    // like a typed character.
    if (event.x == 8 && at > 0) {
        const size_t start = utf8::PreviousStart(text, at);
        text.erase(start, at - start);
        m_cursor = static_cast<int>(start);
    } else if (event.x == 46 && at < length) {
        text.erase(at, utf8::NextStart(text, at) - at);
    } else if (event.x == 37 && at > 0) {
        m_cursor = static_cast<int>(utf8::PreviousStart(text, at));
    } else if (event.x == 39 && at < length) {
        m_cursor = static_cast<int>(utf8::NextStart(text, at));
    } else {
        // The character arrives as its Latin-1 code.
        const char32_t c = static_cast<unsigned char>(event.y & 0xff);
        if (c == 0 || !BitmapFont::IsGameCharacter(c))
            return;
        // Counts characters, not bytes. A longer text set directly is not cut; it just takes no
        // more typing.
        if (maxLength != 0 && utf8::Length(text) >= size_t(maxLength))
            return;
        const String bytes = utf8::Encode(c);
        text.insert(at, bytes);
        // A Latin-1 code above 127 takes two bytes in UTF-8, so the cursor moves by the encoded
        // length.
        m_cursor += static_cast<int>(bytes.length());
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
