#include "editor/EditorState.h"

#include "core/Log.h"
#include "editor/BrickSnapshot.h"
#include "editor/PlaceCommand.h"
#include "editor/SelectCommand.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/Game.h"

#include <algorithm>

namespace {

// A box of at least this size on every axis, so that a pick at one point
// finds what lies around it.
constexpr float kThinnestBox = 0.1f;
// How far from its position a brick that is not round is found.
constexpr float kSquareReach = 1.0f;

bool Within(float d, float reach)
{
    return d * d < reach * reach;
}

} // namespace

EditorState::EditorState(GameListener* gameListener, Game* game) : m_gameListener(gameListener), m_game(game) {}

bool EditorState::Execute(std::unique_ptr<EditCommand> command)
{
    if (m_history.Execute(std::move(command)))
        return true;
    Log::Printf("Unable to excecute command %s", GetCommandError().c_str());
    return false;
}

bool EditorState::Undo()
{
    const bool undone = m_history.Undo();
    KeepSelectionVisible();
    return undone;
}

void EditorState::SetCurrentGroup(int group)
{
    m_currentGroup = group;
    KeepSelectionVisible();
}

void EditorState::KeepSelectionVisible()
{
    BrickList kept;
    for (BrickHandle handle : m_selection) {
        const Brick* brick = m_bricks.Find(handle);
        if (brick && brick->group == m_currentGroup)
            kept.push_back(handle);
    }
    if (kept.size() == m_selection.size())
        return;
    m_selection = kept;
    if (m_selection.empty())
        m_dropItemsShown = false;
}

std::vector<Brick*> EditorState::SelectedBricks() const
{
    return m_bricks.FindAll(m_selection);
}

std::vector<Brick*> EditorState::BricksInBox(const Vector3& centre, const Vector3& half) const
{
    std::vector<Brick*> inside;
    if (!m_game)
        return inside;
    for (Brick* brick : m_game->bricks) {
        const BrickType* type = brick->GetType();
        const float reach = type->isRound ? type->radius : kSquareReach;
        const Vector3 d = centre - brick->GetPosition();
        if (Within(d.x, half.x + reach) && Within(d.y, half.y + reach) && Within(d.z, half.z + reach))
            inside.push_back(brick);
    }
    return inside;
}

bool EditorState::SelectInBox(const Vector3& a, const Vector3& b)
{
    float lo[3] = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    float size[3] = {std::max(a.x, b.x) - lo[0], std::max(a.y, b.y) - lo[1], std::max(a.z, b.z) - lo[2]};
    for (int axis = 0; axis < 3; ++axis)
        if (size[axis] < kThinnestBox) {
            size[axis] = kThinnestBox;
            lo[axis] -= kThinnestBox * 0.5f;
        }
    const Vector3 centre(lo[0] + size[0] * 0.5f, lo[1] + size[1] * 0.5f, lo[2] + size[2] * 0.5f);
    const Vector3 half(size[0] / 2.0f, size[1] / 2.0f, size[2] / 2.0f);
    return SelectBricks(BricksInBox(centre, half));
}

bool EditorState::SelectBricks(const std::vector<Brick*>& candidates)
{
    std::vector<Brick*> kept;
    for (Brick* brick : candidates)
        if (brick && brick->group == m_currentGroup)
            kept.push_back(brick);
    const BrickList handles = m_bricks.HandlesOf(kept);
    // Choosing what is selected already (Ctrl+A again, a pick on the
    // selected brick) leaves no deselect and select again for Undo to go
    // through.
    if (handles != ShownSelection())
        Select(BrickList());
    if (kept.empty())
        return false;
    Select(handles);
    return true;
}

BrickList EditorState::ShownSelection() const
{
    // Dead handles in the selection are skipped wherever it is used.
    BrickList shown;
    for (BrickHandle handle : m_selection)
        if (m_bricks.Find(handle))
            shown.push_back(handle);
    return shown;
}

bool EditorState::Select(const BrickList& bricks)
{
    if (ShownSelection() == bricks) {
        m_dropItemsShown = !bricks.empty();
        return true;
    }
    return Execute(std::make_unique<SelectCommand>(bricks, this));
}

bool EditorState::SelectAll()
{
    if (!m_game)
        return false;
    return SelectBricks(std::vector<Brick*>(m_game->bricks.begin(), m_game->bricks.end()));
}

Brick* EditorState::PlaceBrick()
{
    if (SelectInBox(m_cursor, m_cursor) || m_paletteType == -1)
        return nullptr;
    Matrix4 placement = m_cursorTransform.GetMatrix();
    placement.m[12] = m_cursor.x;
    placement.m[13] = m_cursor.y;
    placement.m[14] = m_cursor.z;
    auto command = std::make_unique<PlaceCommand>(this, m_paletteType, placement, m_currentGroup);
    const PlaceCommand* place = command.get();
    // Not through Execute: a full pool is already in the log, in the Game's
    // words.
    if (!m_history.Execute(std::move(command)))
        return nullptr;
    return m_bricks.Find(place->Placed());
}

Brick* EditorState::AddBrick(const BrickSnapshot& snapshot)
{
    Brick* brick = SendAddBrick(snapshot.typeId, snapshot.transform, snapshot.dropItem, snapshot.group);
    if (brick) {
        brick->initial = snapshot.restPlacement;
        brick->explosionRadius = snapshot.explosionRadius;
    }
    return brick;
}

void EditorState::RemoveBrick(const Brick& brick)
{
    if (m_gameListener)
        m_gameListener->RemoveBrick(brick.id);
}

int EditorState::FreeBricks()
{
    return Brick::FreeCount();
}

Brick* EditorState::SendAddBrick(int typeId, const Matrix4& transform, const String& dropItem, int group)
{
    if (!m_gameListener || !m_game)
        return nullptr;
    // The Game appends the brick it makes, and makes none when its pool is
    // empty; the last brick of its list is then still an older one.
    const std::size_t before = m_game->bricks.size();
    m_gameListener->AddBrick(0, typeId, transform, dropItem, group);
    if (m_game->bricks.size() != before + 1)
        return nullptr;
    return m_game->bricks.back();
}
