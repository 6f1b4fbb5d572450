#pragma once
#include "gui/WidgetContainer.h"

class Button;

// A button that flips a bound flag and shows the caption of its state.
class Toggle : public WidgetContainer {
public:
    Toggle(const String& name, int x, int y, int width, int height, const String& trueCaption,
           const String& falseCaption, bool* flag);
    void OnEvent(const GuiEvent& event) override;
    Button& GetButton() { return *m_button; }

private:
    bool* m_flag;
    Button* m_button;
    String m_trueCaption;
    String m_falseCaption;
};
