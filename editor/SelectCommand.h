#pragma once
#include "editor/BrickHandle.h"
#include "editor/EditCommand.h"

class EditorState;

// Changes the selection; undo gives back the one it replaced.
class SelectCommand : public EditCommand {
public:
    // Selects the bricks; the editor's selection at construction is the one
    // that Undo() gives back.
    SelectCommand(BrickList bricks, EditorState* editor);
    // Deselects all.
    explicit SelectCommand(EditorState* editor);

    // Fails, with the error text "Unable to deselect because old selection
    // no longer exists" and nothing changed, when a brick to select is gone.
    // The drop-item list is shown while the selection is not empty.
    bool Do() override;
    // The former selection, without those of its bricks that have died
    // meanwhile (outside the history), so that undo never sticks on it.
    bool Undo() override;

private:
    BrickList m_old;
    BrickList m_new;
    EditorState* m_editor;
};
