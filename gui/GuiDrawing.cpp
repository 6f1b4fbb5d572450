#include "gui/GuiDrawing.h"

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

Vector2 AlignedTextPosition(const float pos[2], const float size[2], int flags, float textWidth, float fontHeight,
                            const float scale[2])
{
    float x = pos[0];
    if (flags & kAlignLeft)
        x = pos[0];
    else if (flags & kAlignCentre)
        x = pos[0] + size[0] * 0.5f - textWidth * scale[0] * 0.5f;
    else if (flags & kAlignRight)
        x = pos[0] + size[0] - textWidth * scale[0];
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

bool SetupSpriteQuad(const GuiSprite& sprite, GuiFrame& frame)
{
    if (!sprite.GetShader())
        return false;
    frame.SetShader(sprite.GetShader());
    frame.SetTextureSize(sprite.width, sprite.height);
    frame.SetBorders(sprite.top, sprite.bottom, sprite.left, sprite.right);
    return true;
}
