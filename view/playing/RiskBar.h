#pragma once
#include "core/String.h"
#include "gui/GridWidget.h"

class FillBar;

// A timed power-up's panel: its label over a bar of the seconds left, shown
// while time is left and full at or above the maximum.
class RiskBar : public GridWidget {
public:
    static const char* const kFillerShader;
    static const char* const kBackgroundShader;

    // The label widget is named name + "." + label, the bar name + ".timer".
    RiskBar(const String& name, const String& label, float maximum, float scale);

    // Hidden (with its children) when no time is left, else shown with the
    // share of the maximum. The frame time is not used.
    void SetRemaining(float dt, float secondsLeft);

    float GetMaximum() const { return m_maximum; }
    FillBar* GetBar() const { return m_bar; }

private:
    float m_maximum;
    FillBar* m_bar;
};
