/*
 * Registers a button skin's sprites and sounds as named children on top of the text look. Both
 * constructors bind; assignment copies the values without binding again.
 */
#include "gui/ButtonGfx.h"

ButtonGfx::ButtonGfx() : TextGfx("buttonGfx")
{
    Bind();
}

ButtonGfx::ButtonGfx(const ButtonGfx& other)
    : TextGfx(other), focusSprite(other.focusSprite), activeSprite(other.activeSprite),
      focusSound(other.focusSound), activeSound(other.activeSound)
{
    // The children are registered by address, so a copy must register its own members.
    Bind();
}

ButtonGfx& ButtonGfx::operator=(const ButtonGfx& other)
{
    if (this != &other) {
        TextGfx::operator=(other);
        focusSprite = other.focusSprite;
        activeSprite = other.activeSprite;
        focusSound = other.focusSound;
        activeSound = other.activeSound;
    }
    return *this;
}

ButtonGfx::~ButtonGfx() = default;

void ButtonGfx::Bind()
{
    AddChild("focusSprite", &focusSprite);
    AddChild("activeSprite", &activeSprite);
    AddChild("focusSound", &focusSound);
    AddChild("activeSound", &activeSound);
}
