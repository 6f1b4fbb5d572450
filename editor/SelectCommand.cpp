/*
 * Swaps whole lists of brick handles in the editor state, looking handles up first because a brick
 * may have died since its list was made.
 */
#include "editor/SelectCommand.h"

#include "editor/EditorState.h"

SelectCommand::SelectCommand(BrickList bricks, EditorState* editor)
    : m_old(editor->m_selection), m_new(std::move(bricks)), m_editor(editor)
{
}

SelectCommand::SelectCommand(EditorState* editor) : SelectCommand(BrickList(), editor) {}

bool SelectCommand::Do()
{
    // All handles are checked before anything is assigned, so a failure changes nothing; an empty
    // list passes and deselects.
    for (BrickHandle handle : m_new)
        if (!m_editor->m_bricks.Find(handle)) {
            SetCommandError("Unable to deselect because old selection no longer exists");
            return false;
        }
    m_editor->m_selection = m_new;
    m_editor->m_dropItemsShown = !m_new.empty();
    return true;
}

bool SelectCommand::Undo()
{
    BrickList restored;
    for (BrickHandle handle : m_old)
        if (m_editor->m_bricks.Find(handle))
            restored.push_back(handle);
    m_editor->m_selection = restored;
    m_editor->m_dropItemsShown = !restored.empty();
    return true;
}
