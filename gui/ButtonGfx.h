#pragma once
#include "gui/TextGfx.h"
#include "sound/SoundBuffers.h"

// The skin of a button: besides its text look, the sprites for hover and
// press and the sounds played on them.
class ButtonGfx : public TextGfx {
public:
    ButtonGfx();
    ButtonGfx(const ButtonGfx& other);
    ButtonGfx& operator=(const ButtonGfx& other);
    ~ButtonGfx() override;

    GuiSprite focusSprite;
    GuiSprite activeSprite;
    SoundBuffers focusSound;
    SoundBuffers activeSound;

private:
    void Bind();
};
