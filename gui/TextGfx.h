#pragma once
#include "gui/WidgetGfx.h"

// The skin of a text or text input: its base sprite, the drawer's font by
// index and the text scale.
class TextGfx : public WidgetGfx {
public:
    TextGfx();
    TextGfx(const TextGfx& other);
    TextGfx& operator=(const TextGfx& other);
    ~TextGfx() override;

    int font = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

protected:
    explicit TextGfx(const String& tag);

private:
    void Bind();
};
