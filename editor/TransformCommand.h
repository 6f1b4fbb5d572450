#pragma once
#include "core/Matrix4.h"
#include "core/Vector3.h"
#include "editor/BrickHandle.h"
#include "editor/EditCommand.h"

#include <vector>

class EditorState;
class Transform;

// Moves bricks and turns them about the global axes, or resets their
// rotation; the brick cursor turns with them. Each brick's rest placement
// follows, so that ResetBrickTransforms keeps what the command did.
class TransformCommand : public EditCommand {
public:
    // angles are radians about X, Y and Z, applied in that order.
    TransformCommand(BrickList bricks, EditorState* editor, const Vector3& move, const Vector3& angles, bool reset);

    // Moves every brick still alive, then turns it; with reset set the
    // rotations of the bricks and the cursor become the identity instead.
    bool Do() override;
    // Gives back the transforms Do() found, exactly, where nothing else
    // changed them since; others are moved back and turned back (Z, Y, then
    // X), or given back their rotation after a reset. Bricks that have died
    // are left out.
    bool Undo() override;
    // No brick's transform and not the cursor's rotation changed: a move or
    // turn of no live brick, or a reset of rotations that were none.
    bool ChangedNothing() const override;

private:
    // One brick as Do() found and left it.
    struct Placement {
        BrickHandle handle;
        Matrix4 before;
        Matrix4 after;
    };

    // The move, then the turn or the reset.
    void Apply(Transform& transform) const;
    // Back from `after` to `before`.
    void Revert(Transform& transform, const Matrix4& before, const Matrix4& after) const;

    BrickList m_bricks;
    EditorState* m_editor;
    Vector3 m_move;
    Vector3 m_angles;
    bool m_reset;
    std::vector<Placement> m_placements;
    Matrix4 m_cursorBefore;
    Matrix4 m_cursorAfter;
};
