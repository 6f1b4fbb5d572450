#pragma once
#include "gui/Widget.h"

// A one-line editable text with a cursor; edits only while focused.
class TextInput : public Widget {
public:
    TextInput(const String& name, int x, int y, int width, int height, const String& text);

    void Receive(const GuiEvent& event) override;
    void Draw(GuiDrawer& drawer) override;
    void OnEvent(const GuiEvent& event) override;

    // The cursor, within [0, text length] even after the text was set directly.
    int GetCursor() const;
    void SetCursor(int position);

    String text;
    int alignment = 9;
    int maxLength = 0;

private:
    int m_cursor;
};
