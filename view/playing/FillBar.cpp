/*
 * Draws a bar from a background and a filler sprite, placing them again only when the rectangle or
 * the value differs from the last draw.
 */
#include "view/playing/FillBar.h"

#include "gui/GuiDrawer.h"
#include "view/playing/HudRect.h"

FillBar::FillBar(const String& name, const String& fillerShader, const String& backgroundShader, int inset)
    : Widget(name, 0, 0, 96, 32), m_inset(inset)
{
    m_filler.SetShader(fillerShader);
    m_background.SetShader(backgroundShader);
}

void FillBar::SetValue(float v)
{
    // Written as a negation so that NaN, which fails every comparison, becomes 0 too.
    if (!(v > 0.0f))
        v = 0.0f;
    m_value = v > 1.0f ? 1.0f : v;
}

void FillBar::Draw(GuiDrawer& drawer)
{
    const HudRect r = HudRect::Of(*this);
    if (!m_placed || !(r == m_placedRect) || m_value != m_placedValue) {
        m_background.SetPosition2D(r.cx, r.cy);
        m_background.SetSize(r.width, r.height);
        if (m_value > 0.0f) {
            // Sprites are placed by their centre, so the filler shifts by half its width to stay
            // at the left edge: width 96, inset 3 and value 0.5 give fw 45, centred 25.5 from the
            // left.
            const float fw = (r.width - 2.0f * float(m_inset)) * m_value;
            m_filler.SetPosition2D(r.left + float(m_inset) + fw / 2.0f, r.cy);
            m_filler.SetSize(fw, r.height);
            // Only the right-hand corners move: the picture is cut, not squeezed.
            m_filler.SetTexRect(0.0f, 0.0f, m_value, 1.0f);
        }
        m_placed = true;
        m_placedRect = r;
        m_placedValue = m_value;
    }
    // The background goes first so that the filler lies on top. At zero the filler keeps its old
    // size and is left out.
    DrawSpriteNow(m_background);
    if (m_value > 0.0f)
        DrawSpriteNow(m_filler);
    drawer.DrawWidget(*this);
}
