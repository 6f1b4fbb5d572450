#pragma once
#include "editor/BrickHandle.h"
#include "editor/BrickSnapshot.h"
#include "editor/EditCommand.h"

#include <cstddef>
#include <vector>

class EditorState;

// Deletes bricks; undo makes them again as they were, at their places in the
// Game's brick list, and selects them.
class DeleteCommand : public EditCommand {
public:
    DeleteCommand(BrickList bricks, EditorState* editor);

    // Removes every brick still alive, in order; empties the selection and
    // hides the drop-item list. With none alive it changes nothing.
    bool Do() override;
    // The restored bricks are new bricks of the Game; the handles of the
    // deleted ones name them from now on, so that older commands reach them.
    // Fails, with nothing changed and the error text "Unable to undo delete
    // because the brick pool is full", when the pool has no room for all.
    bool Undo() override;
    // No brick of the list was alive to delete.
    bool ChangedNothing() const override;

private:
    struct Deleted {
        BrickHandle handle;
        BrickSnapshot snapshot;
        // Its place in the Game's brick list when it was deleted.
        std::size_t place;
    };

    BrickList m_bricks;
    EditorState* m_editor;
    std::vector<Deleted> m_deleted;
};
