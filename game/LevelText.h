#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"

// One text shown with a level: its string, font, alignment and rectangle.
// Element "text".
class LevelText : public XMLSerializable {
public:
    LevelText();
    LevelText(const LevelText& other);
    LevelText& operator=(const LevelText& other);
    ~LevelText() override = default;

    String string;
    String font;
    String hAlign;
    String vAlign;
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

private:
    void Bind();
};
