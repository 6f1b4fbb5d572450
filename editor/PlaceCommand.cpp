/*
 * Adds one brick through EditorState and keeps a handle to it, by which Undo finds the brick to
 * remove and a repeated Do ties the new brick to the old handle.
 */
#include "editor/PlaceCommand.h"

#include "editor/EditorState.h"
#include "game/Brick.h"

PlaceCommand::PlaceCommand(EditorState* editor, int typeId, const Matrix4& placement, int group)
    : m_editor(editor), m_typeId(typeId), m_placement(placement), m_group(group)
{
}

bool PlaceCommand::Do()
{
    const Brick* brick = m_editor->SendAddBrick(m_typeId, m_placement, "", m_group);
    if (!brick)
        return false;
    // Done again, the command keeps naming its brick for the later ones.
    if (m_placed.key == -1)
        m_placed = m_editor->m_bricks.HandleOf(brick);
    else
        m_editor->m_bricks.Rebind(m_placed, brick);
    return true;
}

bool PlaceCommand::Undo()
{
    // A brick that is already gone is no failure.
    if (const Brick* brick = m_editor->m_bricks.Find(m_placed))
        m_editor->RemoveBrick(*brick);
    return true;
}
