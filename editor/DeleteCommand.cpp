#include "editor/DeleteCommand.h"

#include "editor/EditorState.h"
#include "game/Brick.h"
#include "game/Game.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace {

const char* const kPoolFull = "Unable to undo delete because the brick pool is full";

// Moves the brick to that place of the list (the end when the list is
// shorter). It was just appended, so it is looked for from the back.
void MoveToPlace(std::list<Brick*>& bricks, Brick* brick, std::size_t place)
{
    auto found = std::find(bricks.rbegin(), bricks.rend(), brick);
    if (found == bricks.rend())
        return;
    auto from = std::next(found).base();
    auto to = bricks.begin();
    std::advance(to, std::min(place, bricks.size() - 1));
    bricks.splice(to, bricks, from);
}

} // namespace

DeleteCommand::DeleteCommand(BrickList bricks, EditorState* editor) : m_bricks(std::move(bricks)), m_editor(editor)
{
}

bool DeleteCommand::Do()
{
    const std::vector<Brick*> bricks = m_editor->m_bricks.FindAll(m_bricks);
    std::unordered_map<const Brick*, std::size_t> places;
    std::size_t place = 0;
    for (const Brick* brick : m_editor->m_game->bricks)
        places.emplace(brick, place++);

    m_deleted.clear();
    for (Brick* brick : bricks) {
        const auto found = places.find(brick);
        if (found == places.end())
            continue;
        m_deleted.push_back(Deleted{m_editor->m_bricks.HandleOf(brick), BrickSnapshot::Of(*brick), found->second});
        // The same brick twice in the list is deleted once.
        places.erase(found);
    }
    if (m_deleted.empty())
        return true;
    for (const Deleted& deleted : m_deleted)
        if (const Brick* brick = m_editor->m_bricks.Find(deleted.handle))
            m_editor->RemoveBrick(*brick);
    m_editor->m_selection.clear();
    m_editor->m_dropItemsShown = false;
    return true;
}

bool DeleteCommand::ChangedNothing() const
{
    return m_deleted.empty();
}

bool DeleteCommand::Undo()
{
    if (int(m_deleted.size()) > EditorState::FreeBricks()) {
        SetCommandError(kPoolFull);
        return false;
    }
    std::vector<Brick*> made;
    made.reserve(m_deleted.size());
    for (const Deleted& deleted : m_deleted) {
        Brick* brick = m_editor->AddBrick(deleted.snapshot);
        if (!brick) {
            for (const Brick* other : made)
                m_editor->RemoveBrick(*other);
            SetCommandError(kPoolFull);
            return false;
        }
        made.push_back(brick);
    }

    // Back to their former places, the front ones first, so that each lands
    // where it was among the bricks that stayed.
    std::vector<std::size_t> order(m_deleted.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return m_deleted[a].place < m_deleted[b].place; });
    for (std::size_t i : order)
        MoveToPlace(m_editor->m_game->bricks, made[i], m_deleted[i].place);

    m_editor->m_selection.clear();
    for (std::size_t i = 0; i < m_deleted.size(); ++i) {
        m_editor->m_bricks.Rebind(m_deleted[i].handle, made[i]);
        m_editor->m_selection.push_back(m_deleted[i].handle);
    }
    m_editor->m_dropItemsShown = true;
    return true;
}
