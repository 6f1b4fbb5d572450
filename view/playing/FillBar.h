#pragma once
#include "core/String.h"
#include "gui/Widget.h"
#include "render/Sprite.h"
#include "view/playing/HudRect.h"

// A horizontal gauge: a background picture over the whole widget and a
// filler from the left, inset on both sides, whose picture is cut at the
// filled share rather than squeezed. The drawer's skin goes over both. The
// two quads are set again only when the rectangle or the value has changed.
class FillBar : public Widget {
public:
    FillBar(const String& name, const String& fillerShader, const String& backgroundShader, int inset);

    // Clamped to 0..1; a value that is no number empties the bar.
    void SetValue(float v);
    float GetValue() const { return m_value; }
    int GetInset() const { return m_inset; }
    void Draw(GuiDrawer& drawer) override;

    const Sprite& Filler() const { return m_filler; }
    const Sprite& Background() const { return m_background; }

private:
    Sprite m_filler;
    Sprite m_background;
    int m_inset;
    float m_value = 0.0f;
    // What the quads were last set for.
    bool m_placed = false;
    HudRect m_placedRect{};
    float m_placedValue = 0.0f;
};
