/*
 * Registers a check box skin's mark and click sound as named children beside those of the base
 * skin.
 */
#include "gui/CheckboxGfx.h"

CheckboxGfx::CheckboxGfx() : WidgetGfx("checkboxGfx")
{
    Bind();
}

CheckboxGfx::CheckboxGfx(const CheckboxGfx& other)
    : WidgetGfx(other), checkSprite(other.checkSprite), activeSound(other.activeSound)
{
    // Needed in the copy too, since the registered addresses must be those of its own members.
    Bind();
}

CheckboxGfx& CheckboxGfx::operator=(const CheckboxGfx& other)
{
    if (this != &other) {
        WidgetGfx::operator=(other);
        checkSprite = other.checkSprite;
        activeSound = other.activeSound;
    }
    return *this;
}

CheckboxGfx::~CheckboxGfx() = default;

void CheckboxGfx::Bind()
{
    AddChild("checkSprite", &checkSprite);
    AddChild("activeSound", &activeSound);
}
