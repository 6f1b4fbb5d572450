/*
 * Lays out a titled panel as two rows, a label above a bar, and turns the seconds left into the
 * bar's share or hides the panel.
 */
#include "view/playing/RiskBar.h"

#include "gui/TextWidget.h"
#include "view/playing/FillBar.h"

const char* const RiskBar::kFillerShader = "data/Gui/RiskBar/RiskBarFiller.shader";
const char* const RiskBar::kBackgroundShader = "data/gui/riskbar/RiskBarBG.shader";

RiskBar::RiskBar(const String& name, const String& label, float maximum, float scale)
    : GridWidget(name, 0, 0, 0, int(60.0f * scale), 2, 1), m_maximum(maximum)
{
    SetColumn(0, 1.0f, 0, 4, 4);
    SetRow(0, 0.0f, 25, 0, 1);
    SetRow(1, 1.0f, 0, 0, 6);
    TextWidget* title = new TextWidget(name + "." + label, label);
    title->alignment = 18;
    SetCell(0, 0, title, 0);
    m_bar = new FillBar(name + ".timer", kFillerShader, kBackgroundShader, 8);
    SetCell(1, 0, m_bar, 0);
}

void RiskBar::SetRemaining(float, float secondsLeft)
{
    // Negated so that NaN hides the panel too, like zero and negative values. With a maximum of
    // 20, 5 seconds left fill the bar to 0.25.
    if (!(secondsLeft > 0.0f)) {
        Hide();
        return;
    }
    Show();
    // A maximum of 0 or less fills the bar whenever time is left.
    m_bar->SetValue(m_maximum > 0.0f ? secondsLeft / m_maximum : 1.0f);
}
