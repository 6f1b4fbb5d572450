#pragma once
#include "gui/Widget.h"

// A one-line editable text with a cursor; edits only while focused. The
// text is UTF-8; it takes only the characters the game's fonts draw, and
// edits and moves by whole characters.
class TextInput : public Widget {
public:
    TextInput(const String& name, int x, int y, int width, int height, const String& text);

    void Receive(const GuiEvent& event) override;
    void Draw(GuiDrawer& drawer) override;
    void OnEvent(const GuiEvent& event) override;

    // The cursor, a byte offset at the start of a character within [0, text
    // length], even after the text was set directly.
    int GetCursor() const;
    void SetCursor(int position);

    String text;
    int alignment = 9;
    // The most characters typing reaches; 0 for no limit.
    int maxLength = 0;

private:
    int m_cursor;
};
