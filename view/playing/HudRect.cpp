/*
 * Converts a widget's GUI position into window coordinates and draws single sprites at once.
 */
#include "view/playing/HudRect.h"

#include "gui/Screen.h"
#include "gui/Widget.h"
#include "render/RenderList.h"
#include "render/Sprite.h"

HudRect HudRect::Of(const Widget& widget)
{
    float topLeft[2];
    GuiToScreen(topLeft, widget.GetAbsoluteX(), widget.GetAbsoluteY());
    HudRect r;
    r.left = topLeft[0];
    r.top = topLeft[1];
    r.width = float(widget.width);
    r.height = float(widget.height);
    // With y upwards, a top of 700 and a height of 100 give a bottom of 600 and a cy of 650.
    r.bottom = r.top - r.height;
    r.cx = r.left + r.width / 2.0f;
    r.cy = r.bottom + r.height / 2.0f;
    return r;
}

void DrawSpriteNow(Sprite& sprite)
{
    RenderList list;
    sprite.AddToRenderList(&list);
    list.Execute(0.0f);
}
