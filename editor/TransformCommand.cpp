/*
 * Moves and turns a list of bricks, or resets their rotation, and gives the editor's cursor the
 * same rotation. Do() records each matrix before and after the step; Undo() compares the present
 * matrix with the recorded one to choose between restoring it exactly and calculating backwards.
 * ChangedNothing() reads the same records, so its answer means something only after Do(). Bricks
 * are looked up by handle on each pass, and those no longer found are skipped.
 */
#include "editor/TransformCommand.h"

#include "core/Transform.h"
#include "editor/EditorState.h"
#include "game/Brick.h"

namespace {

void Turn(Transform& transform, const Vector3& angles)
{
    transform.GlobalRotateX(angles.x);
    transform.GlobalRotateY(angles.y);
    transform.GlobalRotateZ(angles.z);
}

// The reverse of Turn.
void TurnBack(Transform& transform, const Vector3& angles)
{
    // Rotations about different axes do not commute, so the last turn made is the first taken
    // back: X, Y, Z there, Z, Y, X back.
    transform.GlobalRotateZ(-angles.z);
    transform.GlobalRotateY(-angles.y);
    transform.GlobalRotateX(-angles.x);
}

// The rotation part of `from` with the translation of `transform`.
void SetRotation(Transform& transform, const Matrix4& from)
{
    // SetMatrix replaces the translation too, so the position is read before it and put back
    // after.
    const Vector3 position = transform.GetPosition();
    transform.SetMatrix(from);
    transform.SetPosition(position);
}

bool Same(const Matrix4& a, const Matrix4& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i])
            return false;
    return true;
}

// The brick stays where it is now: as rest placement, and in its bounds.
void Settle(Brick& brick)
{
    brick.initial = brick.GetMatrix();
    brick.UpdateBounds();
}

} // namespace

TransformCommand::TransformCommand(BrickList bricks, EditorState* editor, const Vector3& move, const Vector3& angles,
                                   bool reset)
    : m_bricks(std::move(bricks)), m_editor(editor), m_move(move), m_angles(angles), m_reset(reset)
{
}

void TransformCommand::Apply(Transform& transform) const
{
    transform.SetPosition(transform.GetPosition() + m_move);
    if (m_reset)
        SetRotation(transform, Matrix4());
    else
        Turn(transform, m_angles);
}

void TransformCommand::Revert(Transform& transform, const Matrix4& before, const Matrix4& after) const
{
    // Float steps there and back need not meet exactly: what nothing else
    // has changed since gets its former transform as it was.
    if (Same(transform.GetMatrix(), after)) {
        transform.SetMatrix(before);
        return;
    }
    // Something else has changed the transform since, so only this step's share is taken off:
    // after a move of 2 in x, a brick now at x = 7 goes to 5, wherever it stood before.
    transform.SetPosition(transform.GetPosition() - m_move);
    if (m_reset)
        SetRotation(transform, before);
    else
        TurnBack(transform, m_angles);
}

bool TransformCommand::Do()
{
    // The cursor takes the turn only; its translation is not used.
    Transform& cursor = m_editor->m_cursorTransform;
    m_cursorBefore = cursor.GetMatrix();
    if (m_reset)
        SetRotation(cursor, Matrix4());
    else
        Turn(cursor, m_angles);
    m_cursorAfter = cursor.GetMatrix();

    // A repeated Do() needs fresh records; left-over ones would make Undo() treat a brick twice.
    m_placements.clear();
    for (BrickHandle handle : m_bricks) {
        Brick* brick = m_editor->m_bricks.Find(handle);
        if (!brick)
            continue;
        const Matrix4 before = brick->GetMatrix();
        Apply(*brick);
        Settle(*brick);
        m_placements.push_back(Placement{handle, before, brick->GetMatrix()});
    }
    return true;
}

bool TransformCommand::ChangedNothing() const
{
    if (!Same(m_cursorBefore, m_cursorAfter))
        return false;
    // Without any recorded brick, the cursor alone decides.
    for (const Placement& placement : m_placements)
        if (!Same(placement.before, placement.after))
            return false;
    return true;
}

bool TransformCommand::Undo()
{
    Transform& cursor = m_editor->m_cursorTransform;
    if (Same(cursor.GetMatrix(), m_cursorAfter)) {
        cursor.SetMatrix(m_cursorBefore);
    } else if (m_reset) {
        SetRotation(cursor, m_cursorBefore);
    } else {
        TurnBack(cursor, m_angles);
    }

    for (const Placement& placement : m_placements) {
        Brick* brick = m_editor->m_bricks.Find(placement.handle);
        if (!brick)
            continue;
        Revert(*brick, placement.before, placement.after);
        Settle(*brick);
    }
    return true;
}
