#pragma once
#include "gui/WidgetGfx.h"
#include "sound/SoundBuffers.h"

// The skin of a check box: the check mark drawn over the base sprite while
// checked, and the click sound.
class CheckboxGfx : public WidgetGfx {
public:
    CheckboxGfx();
    CheckboxGfx(const CheckboxGfx& other);
    CheckboxGfx& operator=(const CheckboxGfx& other);
    ~CheckboxGfx() override;

    GuiSprite checkSprite;
    SoundBuffers activeSound;

private:
    void Bind();
};
