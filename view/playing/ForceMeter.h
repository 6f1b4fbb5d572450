#pragma once
#include "gui/Widget.h"
#include "render/Sprite.h"

// The gravity beam's dial: a background, a needle turned by the value (0 at
// one end, 1 half a turn further) and a frame over both. Sized by its cell.
class ForceMeter : public Widget {
public:
    static constexpr float kPi = 3.141592f;

    ForceMeter();

    // Above 1 reads as 1; below 0 is kept, turning the needle past its end.
    void SetValue(float v);
    float GetValue() const { return m_value; }
    // The needle's angle for the value, in radians.
    static float NeedleAngle(float value) { return kPi - kPi * value; }
    void Draw(GuiDrawer& drawer) override;

    const Sprite& Needle() const { return m_needle; }

private:
    Sprite m_background;
    Sprite m_frame;
    Sprite m_needle;
    float m_value = 0.0f;
};
