#pragma once

class Sprite;
class Widget;

// A widget's rectangle in window coordinates (origin bottom-left, y up), as
// the HUD's self-drawn widgets place their sprites.
struct HudRect {
    float left;
    float top;
    float width;
    float height;
    float bottom;
    float cx;
    float cy;

    static HudRect Of(const Widget& widget);
    bool operator==(const HudRect& o) const
    {
        return left == o.left && top == o.top && width == o.width && height == o.height && bottom == o.bottom &&
               cx == o.cx && cy == o.cy;
    }
};

// Draws one sprite through a render list of its own, executed at once, so it
// lands in widget order between the drawer's own sprites.
void DrawSpriteNow(Sprite& sprite);
