/*
 * Ties a text skin's font and scale to value names, separately for each object, because a binding
 * holds the address of a member.
 */
#include "gui/TextGfx.h"

TextGfx::TextGfx() : TextGfx("textGfx") {}

TextGfx::TextGfx(const String& tag) : WidgetGfx(tag)
{
    Bind();
}

TextGfx::TextGfx(const TextGfx& other) : WidgetGfx(other)
{
    // Binding comes before copying, so the values have this object's own members to go to.
    Bind();
    CopyBoundValues(other);
}

TextGfx& TextGfx::operator=(const TextGfx& other)
{
    WidgetGfx::operator=(other);
    return *this;
}

TextGfx::~TextGfx() = default;

void TextGfx::Bind()
{
    AddInt("font", &font, 0);
    AddFloat("scale.x", &scaleX, 1.0f);
    AddFloat("scale.y", &scaleY, 1.0f);
}
