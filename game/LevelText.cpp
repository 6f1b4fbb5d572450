/*
 * Registers a text's string, font, alignment and rectangle as XML properties, bound to each new
 * object's own members.
 */
#include "game/LevelText.h"

LevelText::LevelText() : XMLSerializable("text")
{
    Bind();
}

LevelText::LevelText(const LevelText& other) : XMLSerializable(other)
{
    Bind();
    *this = other;
}

// The copy constructor runs this after Bind, so a new field needs a line here and in Bind, none
// there.
LevelText& LevelText::operator=(const LevelText& other)
{
    XMLSerializable::operator=(other);
    string = other.string;
    font = other.font;
    hAlign = other.hAlign;
    vAlign = other.vAlign;
    x = other.x;
    y = other.y;
    w = other.w;
    h = other.h;
    return *this;
}

void LevelText::Bind()
{
    AddString("string", &string, "");
    AddString("font", &font, "big");
    AddString("hAlign", &hAlign, "left");
    AddString("vAlign", &vAlign, "top");
    AddFloat("x", &x, 0.0f);
    AddFloat("y", &y, 0.0f);
    AddFloat("w", &w, 0.0f);
    AddFloat("h", &h, 0.0f);
}
