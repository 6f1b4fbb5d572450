/*
 * Fills the frame's RenderList from the game's bricks and the editor's state, keeping nothing
 * between calls. A brick's id is the index into the table of visuals, and a brick without a visual
 * is skipped. The background goes in as a pre-render node, while light points and guides use debug
 * drawing, switched on just before they are added and off again afterwards.
 */
#include "editor/EditorDrawing.h"

#include "core/Ray.h"
#include "core/Sphere.h"
#include "editor/EditorState.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/Game.h"
#include "render/RenderList.h"
#include "scene/SceneNode.h"
#include "view/visuals/BrickVisual.h"
#include "view/visuals/Theme.h"

EditorDrawing::EditorDrawing(Game* game, Theme& theme, const EditorState& state,
                             const std::vector<BrickVisual*>& visualOfId)
    : m_game(game), m_theme(theme), m_state(state), m_visualOfId(visualOfId)
{
}

BrickVisual* EditorDrawing::FindVisual(int brickId) const
{
    // The sign is tested first, since a negative id cast to size_t would become a huge index.
    if (brickId < 0 || std::size_t(brickId) >= m_visualOfId.size())
        return nullptr;
    return m_visualOfId[std::size_t(brickId)];
}

void EditorDrawing::QueueBackground(RenderList& list) const
{
    if (!m_game)
        return;
    // An index outside the theme's list queues no background.
    const int index = m_game->level.background;
    if (index < 0 || std::size_t(index) >= m_theme.backgrounds.size())
        return;
    SceneNode* background = m_theme.backgrounds[std::size_t(index)].GetInstance();
    background->SetPosition(Theme::kBackgroundPlace);
    // Updated after it is placed, with zero time to advance by.
    background->Update(0.0f);
    list.AddPreRender(background);
}

void EditorDrawing::QueueSelectionMarks(float dt, RenderList& list) const
{
    for (const Brick* brick : m_state.SelectedBricks())
        if (BrickVisual* visual = FindVisual(brick->id))
            visual->DrawCollision(dt, list);
}

void EditorDrawing::QueueBricks(float dt, RenderList& list, int group, const ColorRGBA& lightColour) const
{
    if (!m_game)
        return;
    for (const Brick* brick : m_game->bricks) {
        if (group >= 0 && brick->group != group)
            continue;
        BrickVisual* visual = FindVisual(brick->id);
        if (!visual)
            continue;
        // The point is added only for a brick that passed the group filter and has a visual.
        if (brick->GetType()->isLight) {
            list.SetDebugPoints(true);
            list.AddDebugPointColored(Sphere(brick->GetPosition(), 0.5f), lightColour);
            list.SetDebugPoints(false);
        }
        visual->Update(dt, list);
    }
}

void EditorDrawing::DrawGuides(RenderList& list, const Vector3& gridCentre) const
{
    list.SetDebugLines(true);
    list.AddDebugLine(Ray(Vector3(-1.1f, 0.5f, 0.0f), Vector3(1.1f, 0.5f, 0.0f)));
    list.AddDebugLine(Ray(Vector3(0.0f, -0.6f, 0.0f), Vector3(0.0f, 1.6f, 0.0f)));
    const Vector3& a = m_state.m_anchor;
    const Vector3& c = m_state.m_cursor;
    // The box is drawn as soon as anchor and cursor differ on one axis; while they are equal there
    // is none.
    if (a.x != c.x || a.y != c.y || a.z != c.z) {
        const float xs[2] = {a.x, c.x};
        const float ys[2] = {a.y, c.y};
        const float zs[2] = {a.z, c.z};
        // Each of the four passes adds one edge along x, one along y and one along z, which makes
        // the twelve edges of the box.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                list.AddDebugLine(Ray(Vector3(xs[0], ys[i], zs[j]), Vector3(xs[1], ys[i], zs[j])));
                list.AddDebugLine(Ray(Vector3(xs[i], ys[0], zs[j]), Vector3(xs[i], ys[1], zs[j])));
                list.AddDebugLine(Ray(Vector3(xs[i], ys[j], zs[0]), Vector3(xs[i], ys[j], zs[1])));
            }
    }
    const float cx = gridCentre.x;
    const float cy = gridCentre.y;
    // 4 * 10 = 40, so with the centre at x = 8 a horizontal line runs from -32 to 48.
    const float reach = kGridSpacing * float(kGridHalfLines);
    for (int i = -kGridHalfLines; i < kGridHalfLines; ++i) {
        const float k = kGridSpacing * float(i);
        list.AddDebugLine(Ray(Vector3(cx + k, cy - reach, 0.0f), Vector3(cx + k, cy + reach, 0.0f)));
        list.AddDebugLine(Ray(Vector3(cx - reach, cy + k, 0.0f), Vector3(cx + reach, cy + k, 0.0f)));
    }
    list.SetDebugLines(false);
}
