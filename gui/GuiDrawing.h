#pragma once
#include "core/String.h"
#include "core/Vector2.h"
#include "gui/Screen.h"
#include "render/ColorRGBA.h"

#include <cstddef>
#include <vector>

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

// A widget's bottom-left corner in window coordinates and its size.
struct WidgetBox {
    float pos[2];
    float size[2];
};
WidgetBox BoxOf(const Widget& widget);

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

// One line of a wrapped text: `length` characters from `start`.
struct TextLine {
    size_t start;
    size_t length;
    // Where DrawWrappedText puts it, as DrawAlignedText places a line.
    Vector2 at;
};
// The text broken into lines no wider than `width` at the scale: at the last
// space that lets a line fit (the spaces at a break go with neither line),
// inside a word only when the word alone is wider. Every line holds at
// least one character. An empty text has no line.
std::vector<TextLine> WrapText(const TextObject& text, const String& s, float width, float scale);
// How many lines of the font at the scale a box of that height holds; at
// least one.
int LinesInBox(const TextObject& text, float height, float scale);
// The lines of the text wrapped to the box's width, as many as the box
// holds, stacked downward and aligned in the box as one block by the flags
// of AlignedTextPosition, each line aligned across on its own. A text that
// fits one line is placed as DrawAlignedText places it.
std::vector<TextLine> LayOutWrappedText(const TextObject& text, const float pos[2], const float size[2], int flags,
                                        const String& s, const float scale[2]);
// Queues those lines; the lines beyond the box are not drawn. The lines
// queued.
std::vector<TextLine> DrawWrappedText(TextObject& text, const float pos[2], const float size[2], int flags,
                                      const String& s, const ColorRGBA& colour, const float scale[2]);

// One line of a text as placed in its box: the string and where it goes.
struct PlacedLine {
    Vector2 at;
    String text;
};
// The lines DrawWrappedText (with `wrap`) or DrawAlignedText would queue.
std::vector<PlacedLine> PlaceText(const TextObject& text, const float pos[2], const float size[2], int flags,
                                  const String& s, const float scale[2], bool wrap);

// Puts the sprite's shader, texture size and borders on the frame; false
// when the sprite has no loaded shader.
bool SetupSpriteQuad(const GuiSprite& sprite, GuiFrame& frame);
