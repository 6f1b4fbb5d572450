#pragma once
#include "core/String.h"
#include "core/Vector2.h"
#include "gui/Screen.h"
#include "render/ColorRGBA.h"

class GuiFrame;
class GuiSprite;
class TextObject;
class Widget;

// Helpers shared by the drawers, the HUD, the dialogs and the editor views,
// besides the screen size and coordinate flips of Screen.h. GUI coordinates
// have their origin top-left with y down; sprites, frames and texts are
// placed in OpenGL window coordinates, origin bottom-left, y up.

// Text alignment flags of text widgets, buttons and grid cells.
enum GuiAlign : int {
    kAlignLeft = 1,
    kAlignCentre = 2,
    kAlignRight = 4,
    kAlignTop = 8,
    kAlignMiddle = 16,
    kAlignBottom = 32
};

// The nearest whole pixel, a half rounded up on both sides of 0 (-1.5 to -1,
// -1.6 to -2); beyond the range of int the nearest end of it, NaN 0.
int RoundToPixel(float v);

// Centres the widget on the screen, positions truncated toward zero.
void CentreWidget(Widget& widget);

// Where a string of the given unscaled width goes inside the box whose
// bottom-left corner is pos: the first set flag of 1, 2, 4 across and of
// 32, 16, 8 up, snapped to whole pixels. Without a horizontal flag the text
// is left-aligned, without a vertical one it sits at the bottom.
Vector2 AlignedTextPosition(const float pos[2], const float size[2], int flags, float textWidth, float fontHeight,
                            const float scale[2]);
// Queues s into the text object at its aligned place; the caller submits
// the object and executes the list.
void DrawAlignedText(TextObject& text, const float pos[2], const float size[2], int flags, const String& s,
                     const ColorRGBA& colour, const float scale[2]);

// Puts the sprite's shader, texture size and borders on the frame; false
// when the sprite has no loaded shader.
bool SetupSpriteQuad(const GuiSprite& sprite, GuiFrame& frame);
