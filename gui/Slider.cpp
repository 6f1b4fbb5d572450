/*
 * Turns horizontal drags of the knob into a value, and shows the value by splitting the free width
 * between the columns on either side of the knob. Each Held event during a drag works from the
 * recorded start, so rounding does not add up; Up ends the drag.
 */
#include "gui/Slider.h"

#include "gui/Button.h"

#include <cmath>

namespace {
constexpr int kKnobWidth = 32;
}

Slider::Slider(const String& name, int w, int h, int xPos, int yPos) : GridWidget(name, xPos, yPos, w, h, 1, 3)
{
    m_knob = new Button(name + ".sliderbutton", "<>");
    m_knob->countsBothClicks = true;
    SetCell(0, 1, m_knob, 192);
    SetRow(0, 1.0f, 0, 0, 0);
    SetColumn(1, 0.0f, kKnobWidth, 0, 0);
    m_knob->AddListener(this);
    SetValue(0.0f);
}

void Slider::SetValue(float value)
{
    // NaN would pass both limits below, since its comparisons are false, and end up as a column
    // weight.
    if (std::isnan(value))
        value = 0.0f;
    m_value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    SetColumn(0, m_value, 0, 0, 0);
    SetColumn(2, 1.0f - m_value, 0, 0, 0);
    Layout();
}

void Slider::OnEvent(const GuiEvent& e)
{
    RecordEvent(e);
    if (e.code == GuiEvent::Held) {
        // The first Held must be on the knob; after that the target no longer matters. In a slider
        // 232 wide the track is 200, so moving 50 pixels changes the value by 0.25.
        if (!m_dragging) {
            if (e.target == m_knob) {
                m_dragging = true;
                m_dragStartX = e.x;
                m_dragStartValue = m_value;
            }
        } else if (width > kKnobWidth) {
            // A slider no wider than its knob has no track to drag along.
            SetValue(m_dragStartValue + static_cast<float>(e.x - m_dragStartX) / static_cast<float>(width - kKnobWidth));
        }
    } else if (e.code == GuiEvent::Up) {
        m_dragging = false;
    }
}
