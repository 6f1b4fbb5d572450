#pragma once
#include "core/Matrix4.h"
#include "editor/BrickHandle.h"
#include "editor/EditCommand.h"

class EditorState;

// Places one new brick of a type in a group; undo removes it again. The
// selection is not touched: the new brick is not selected.
class PlaceCommand : public EditCommand {
public:
    PlaceCommand(EditorState* editor, int typeId, const Matrix4& placement, int group);

    // Fails, with nothing changed, when the Game made no brick (its pool is
    // full, which the Game has logged).
    bool Do() override;
    // Removes the placed brick when it is still alive.
    bool Undo() override;

    // The brick the last Do() made.
    BrickHandle Placed() const { return m_placed; }

private:
    EditorState* m_editor;
    int m_typeId;
    Matrix4 m_placement;
    int m_group;
    BrickHandle m_placed;
};
