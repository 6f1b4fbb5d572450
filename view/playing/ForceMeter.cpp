/*
 * Places three sprites from the widget's current rectangle on every draw, so a moved or resized
 * cell needs no further call.
 */
#include "view/playing/ForceMeter.h"

#include "view/playing/HudRect.h"

ForceMeter::ForceMeter() : Widget("game.main.right.forceWidget.meter", 0, 0, 0, 0)
{
    m_background.SetShader("data/gui/ingame/force/background.shader");
    m_frame.SetShader("data/gui/ingame/force/frame.shader");
    m_needle.SetShader("data/gui/ingame/force/needle.shader");
    m_needle.SetSize(85, 8);
}

void ForceMeter::SetValue(float v)
{
    m_value = v > 1.0f ? 1.0f : v;
}

void ForceMeter::Draw(GuiDrawer&)
{
    const HudRect r = HudRect::Of(*this);
    m_background.SetPosition2D(r.cx, r.cy);
    m_background.SetSize(r.width, r.height);
    m_frame.SetPosition2D(r.cx, r.cy);
    m_frame.SetSize(r.width, r.height);
    m_needle.SetPosition2D(r.cx, r.cy - 0.2f * r.height);
    m_needle.SetSize(1.25f * r.height, 8.0f);
    // 0.25 turns the needle to three quarters of pi.
    m_needle.SetRotation(NeedleAngle(m_value));
    // Draw order is the layering: the needle covers the background, the frame covers both.
    DrawSpriteNow(m_background);
    DrawSpriteNow(m_needle);
    DrawSpriteNow(m_frame);
}
