/*
 * Copies bricks by way of snapshots: the source handles are resolved to live bricks, a snapshot of
 * each is added through the editor, and the handles of the new bricks are kept for Undo().
 */
#include "editor/CopyCommand.h"

#include "editor/BrickSnapshot.h"
#include "editor/EditorState.h"
#include "game/Brick.h"

namespace {
const char* const kPoolFull = "Unable to copy because the brick pool is full";
} // namespace

CopyCommand::CopyCommand(BrickList bricks, EditorState* editor, int group)
    : m_sources(std::move(bricks)), m_editor(editor), m_group(group)
{
}

BrickSnapshot CopyCommand::CopyOf(const Brick& source) const
{
    BrickSnapshot copy = BrickSnapshot::Of(source);
    // The copy rests where the source stands now, whatever rest placement the source itself has.
    copy.restPlacement = copy.transform;
    copy.group = m_group;
    return copy;
}

bool CopyCommand::Do()
{
    const std::vector<Brick*> sources = m_editor->m_bricks.FindAll(m_sources);
    if (sources.empty())
        return true;
    // Checked before the first brick is added, so a pool known to be too small needs no rollback.
    if (int(sources.size()) > EditorState::FreeBricks()) {
        SetCommandError(kPoolFull);
        return false;
    }
    std::vector<Brick*> made;
    made.reserve(sources.size());
    for (const Brick* source : sources) {
        Brick* copy = m_editor->AddBrick(CopyOf(*source));
        if (!copy) {
            // Whatever took the room meanwhile: leave the level as it was.
            for (const Brick* brick : made)
                m_editor->RemoveBrick(*brick);
            SetCommandError(kPoolFull);
            return false;
        }
        made.push_back(copy);
    }
    m_created = m_editor->m_bricks.HandlesOf(made);
    m_editor->m_selection = m_created;
    return true;
}

bool CopyCommand::ChangedNothing() const
{
    // Do() returns before filling m_created when no source is alive.
    return m_created.empty();
}

bool CopyCommand::Undo()
{
    for (const Brick* copy : m_editor->m_bricks.FindAll(m_created))
        m_editor->RemoveBrick(*copy);
    m_editor->m_selection = m_sources;
    return true;
}
