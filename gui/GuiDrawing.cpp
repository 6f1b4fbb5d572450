/*
 * Turns widget boxes and strings into pixel positions for the drawers. BoxOf supplies the box in
 * window coordinates, AlignedTextPosition puts a block of text in it, and WrapText with LinesInBox
 * decides which lines there are. LayOutWrappedText combines these, and DrawWrappedText and
 * PlaceText build on it, one queueing the lines and the other returning them for reuse. Text
 * widths and font heights are passed unscaled and multiplied by the scale where they are used.
 */
#include "gui/GuiDrawing.h"

#include "core/Utf8.h"
#include "gui/GuiFrame.h"
#include "gui/GuiSprite.h"
#include "gui/Widget.h"
#include "scene/TextObject.h"

#include <cmath>
#include <limits>

int RoundToPixel(float v)
{
    // A cast alone truncates toward zero, which rounds a negative the
    // wrong way (-1.6 + 0.5 to -1).
    const float rounded = std::floor(v + 0.5f);
    // The range is checked before the cast, since converting a float outside the range of int is
    // undefined. The negated comparison also catches NaN, for which every ordering test is false.
    if (!(rounded > float(std::numeric_limits<int>::min())))
        return std::isnan(rounded) ? 0 : std::numeric_limits<int>::min();
    if (!(rounded < float(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return int(rounded);
}

void CentreWidget(Widget& widget)
{
    float screen[2];
    GetScreenSize(screen);
    widget.x = int((screen[0] - float(widget.width)) * 0.5f);
    widget.y = int((screen[1] - float(widget.height)) * 0.5f);
}

WidgetBox BoxOf(const Widget& widget)
{
    WidgetBox box;
    // GUI y grows downward, so the bottom edge is y plus height: a widget at 100 that is 50 high
    // has it at 150. That edge is what becomes the lower corner after the flip.
    GuiToScreen(box.pos, widget.GetAbsoluteX(), widget.GetAbsoluteY() + widget.height);
    GuiPoint(box.size, widget.width, widget.height);
    return box;
}

Vector2 AlignedTextPosition(const float pos[2], const float size[2], int flags, float textWidth, float fontHeight,
                            const float scale[2])
{
    // With a box from 10, 100 wide, and a text 30 wide at scale 2, centre gives 10 + 50 - 30 = 30
    // and right gives 10 + 100 - 60 = 50. A text wider than its box spills over both sides when
    // centred and over the left when right-aligned.
    float x = pos[0];
    if (flags & kAlignLeft)
        x = pos[0];
    else if (flags & kAlignCentre)
        x = pos[0] + size[0] * 0.5f - textWidth * scale[0] * 0.5f;
    else if (flags & kAlignRight)
        x = pos[0] + size[0] - textWidth * scale[0];
    // Bottom is tested first, unlike in GridWidget::Place: with both 8 and 32 set a text goes to
    // the bottom, a grid widget to the top.
    float y = pos[1];
    if (flags & kAlignBottom)
        y = pos[1];
    else if (flags & kAlignMiddle)
        y = pos[1] + size[1] * 0.5f - fontHeight * scale[1] * 0.5f;
    else if (flags & kAlignTop)
        y = pos[1] + size[1] - fontHeight * scale[1];
    return Vector2(float(RoundToPixel(x)), float(RoundToPixel(y)));
}

void DrawAlignedText(TextObject& text, const float pos[2], const float size[2], int flags, const String& s,
                     const ColorRGBA& colour, const float scale[2])
{
    const Vector2 at =
        AlignedTextPosition(pos, size, flags, float(text.TextWidth(s)), float(text.GetFontHeight()), scale);
    text.AddTextFull(at, colour, Vector2(scale[0], scale[1]), s);
}

std::vector<TextLine> WrapText(const TextObject& text, const String& s, float width, float scale)
{
    // Example with letters of equal width and room for five: "ab cdef gh" first reaches "ab cd",
    // falls back to the space at 2 and gives "ab"; the next lines are "cdef" from 3 and "gh" from
    // 8.
    std::vector<TextLine> lines;
    const size_t n = s.length();
    const auto fits = [&](size_t from, size_t to) { return float(text.TextWidth(s.substr(from, to - from))) * scale <= width; };
    size_t at = 0;
    while (at < n) {
        // Whole letters only: a break inside a UTF-8 sequence would draw as
        // two stray characters.
        size_t end = utf8::NextStart(s, at);
        for (size_t next = utf8::NextStart(s, end); end < n && fits(at, next); next = utf8::NextStart(s, end))
            end = next;
        // If the character after the cut is a space, a whole word has just fitted and the cut
        // stands. Otherwise it moves back to the last space, which must lie after the line's start
        // or the line would be empty; failing that, the word is split.
        if (end < n && s[end] != ' ') {
            const size_t space = s.rfind(' ', end - 1);
            if (space != String::npos && space > at)
                end = space;
        }
        size_t last = end;
        // Keeps one character even if the line is all spaces.
        while (last > at + 1 && s[last - 1] == ' ')
            --last;
        lines.push_back(TextLine{at, last - at, Vector2()});
        at = end;
        while (at < n && s[at] == ' ')
            ++at;
    }
    return lines;
}

int LinesInBox(const TextObject& text, float height, float scale)
{
    const float line = float(text.GetFontHeight()) * scale;
    // The negated tests also send a zero font height and NaN here, ahead of the division.
    if (!(line > 0.0f) || !(height >= line))
        return 1;
    // A box 50 high holds 3 lines of 16. The cap keeps the quotient within what an int can take.
    return height / line < 1000.0f ? int(height / line) : 1000;
}

std::vector<TextLine> LayOutWrappedText(const TextObject& text, const float pos[2], const float size[2], int flags,
                                        const String& s, const float scale[2])
{
    std::vector<TextLine> lines = WrapText(text, s, size[0], scale[0]);
    const size_t room = size_t(LinesInBox(text, size[1], scale[1]));
    if (lines.size() > room)
        lines.resize(room);
    const float lineHeight = float(text.GetFontHeight());
    // The block is placed as one line as tall as all of them.
    const float block = AlignedTextPosition(pos, size, flags, 0.0f, lineHeight * float(lines.size()), scale).y;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = float(text.TextWidth(s.substr(lines[i].start, lines[i].length)));
        const float x = AlignedTextPosition(pos, size, flags, width, lineHeight, scale).x;
        const float y = block + lineHeight * scale[1] * float(lines.size() - 1 - i);
        lines[i].at = Vector2(x, float(RoundToPixel(y)));
    }
    return lines;
}

std::vector<TextLine> DrawWrappedText(TextObject& text, const float pos[2], const float size[2], int flags,
                                      const String& s, const ColorRGBA& colour, const float scale[2])
{
    const std::vector<TextLine> lines = LayOutWrappedText(text, pos, size, flags, s, scale);
    for (const TextLine& line : lines)
        text.AddTextFull(line.at, colour, Vector2(scale[0], scale[1]), s.substr(line.start, line.length));
    return lines;
}

std::vector<PlacedLine> PlaceText(const TextObject& text, const float pos[2], const float size[2], int flags,
                                  const String& s, const float scale[2], bool wrap)
{
    std::vector<PlacedLine> placed;
    // Unwrapped text yields exactly one line, even when empty; wrapped, an empty text yields none.
    if (!wrap) {
        placed.push_back({AlignedTextPosition(pos, size, flags, float(text.TextWidth(s)), float(text.GetFontHeight()),
                                              scale),
                          s});
        return placed;
    }
    for (const TextLine& line : LayOutWrappedText(text, pos, size, flags, s, scale))
        placed.push_back({line.at, s.substr(line.start, line.length)});
    return placed;
}

bool SetupSpriteQuad(const GuiSprite& sprite, GuiFrame& frame)
{
    // On false the frame keeps whatever settings it had, so the caller has to heed the result.
    if (!sprite.GetShader())
        return false;
    frame.SetShader(sprite.GetShader());
    frame.SetTextureSize(sprite.width, sprite.height);
    frame.SetBorders(sprite.top, sprite.bottom, sprite.left, sprite.right);
    return true;
}
