#pragma once
#include "gui/GridWidget.h"

class Button;

// A value from 0 to 1 set by dragging a knob.
class Slider : public GridWidget {
public:
    // The size comes before the position.
    Slider(const String& name, int width, int height, int x, int y);

    void OnEvent(const GuiEvent& event) override;
    // Limited to [0, 1]; lays the slider out.
    void SetValue(float value);
    float GetValue() const { return m_value; }
    Button& GetKnob() { return *m_knob; }

private:
    float m_value = 0.0f;
    Button* m_knob;
    bool m_dragging = false;
    int m_dragStartX = 0;
    float m_dragStartValue = 0.0f;
};
