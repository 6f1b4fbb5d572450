/*
 * Paints one level's tile in layers and tells whether its level is open. Draw hands the tile to
 * the menu drawer, while DrawTile paints it with the frames, lock and text its caller passes in.
 * The model and the drawer are borrowed, so both must outlive the tile. The lock is asked of the
 * model at every painting and is not stored.
 */
#include "view/menu/LevelWidget.h"

#include "game/Model.h"
#include "gui/GuiFrame.h"
#include "gui/Screen.h"
#include "render/RenderList.h"
#include "render/Sprite.h"
#include "scene/TextObject.h"
#include "view/menu/MenuDrawer.h"

#include <cstdio>

const char* const LevelWidget::kName = "main.levelList.levelWidget";

LevelWidget::LevelWidget(Model* model, int levelIndex, MenuDrawer* drawer)
    : Button(kName, ""), m_levelIndex(levelIndex), m_model(model), m_drawer(drawer)
{
    // The first click picks the tile, the next starts its level: a double
    // click does both.
    countsBothClicks = true;
}

LevelWidget::~LevelWidget() = default;

bool LevelWidget::IsLocked() const
{
    return !m_model || !m_model->IsLevelOpen(m_levelIndex);
}

void LevelWidget::Draw(GuiDrawer& drawer)
{
    if (m_drawer)
        m_drawer->DrawLevelWidget(*this);
    drawer.DrawButton(*this);
}

void LevelWidget::DrawTile(GuiFrame& levelFrame, GuiFrame& highlight, Sprite& lock, TextObject& text)
{
    RenderList list;
    float pos[2];
    // The bottom left corner: screen y grows upward, so adding half the height gives the centre.
    GuiToScreen(pos, GetAbsoluteX(), GetAbsoluteY() + height);
    const float w = float(width);
    const float h = float(height);
    const float cx = pos[0] + w * 0.5f;
    const float cy = pos[1] + h * 0.5f;
    const bool locked = IsLocked();

    if (m_drawer) {
        Sprite& picture = m_drawer->GetLevelImage(m_levelIndex);
        picture.SetPosition2D(cx, cy);
        picture.SetSize(w - 16.0f, h - 16.0f);
        picture.AddToRenderList(&list);
        list.Execute(0.0f);
    }

    levelFrame.SetPosition(cx, cy);
    levelFrame.SetRect(w - 8.0f, h - 8.0f);
    levelFrame.AddToRenderList(list);
    list.Execute(0.0f);

    if ((selected || IsHover()) && !locked) {
        // With w = 100 the centre lies 49 right of the tile's left edge and the width is 108, so
        // the highlight runs from -5 to 103.
        highlight.SetPosition(pos[0] - 5.0f + (w + 8.0f) * 0.5f, pos[1] + (h + 1.0f) * 0.5f);
        highlight.SetRect(w + 8.0f, h + 1.0f);
        highlight.AddToRenderList(list);
        list.Execute(0.0f);
    }

    if (locked) {
        lock.SetPosition2D(cx + 7.0f, cy);
        lock.SetSize(64.0f, 64.0f);
        lock.AddToRenderList(&list);
        list.Execute(0.0f);
    }

    float topLeft[2];
    GuiToScreen(topLeft, GetAbsoluteX(), GetAbsoluteY());
    char number[16];
    // Indices count from 0, labels from 1: index 0 reads "1".
    std::snprintf(number, sizeof number, "%i", m_levelIndex + 1);
    text.AddText(Vector2(topLeft[0] + 5.0f, topLeft[1] - 32.0f), number);
    text.AddToRenderList(list);
    list.Execute(0.0f);
}
