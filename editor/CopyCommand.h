#pragma once
#include "editor/BrickHandle.h"
#include "editor/EditCommand.h"

class Brick;
class EditorState;
struct BrickSnapshot;

// Copies bricks onto their own places in a group; the copies become the
// selection. Undo removes the copies and selects the sources again.
class CopyCommand : public EditCommand {
public:
    CopyCommand(BrickList bricks, EditorState* editor, int group);

    // Copies every source brick still alive, in order; with none alive it
    // leaves the selection as it is. Fails, with nothing changed and the
    // error text "Unable to copy because the brick pool is full", when the
    // Game's pool has no room for all the copies.
    bool Do() override;
    bool Undo() override;
    // No source brick was alive, so no copy was made.
    bool ChangedNothing() const override;

protected:
    // The brick that copying `source` makes: the source's type, transform
    // (also as rest placement), drop item and explosion radius.
    virtual BrickSnapshot CopyOf(const Brick& source) const;

private:
    BrickList m_sources;
    BrickList m_created;
    EditorState* m_editor;
    int m_group;
};
