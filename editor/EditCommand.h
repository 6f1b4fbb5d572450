#pragma once
#include "core/String.h"

// One undoable change of the level editor to the selection or to the bricks.
// Commands are run and undone through the editor's CommandHistory, in
// reverse order.
class EditCommand {
public:
    EditCommand() = default;
    // Frees the command's lists; never touches a brick.
    virtual ~EditCommand() = default;
    EditCommand(const EditCommand&) = delete;
    EditCommand& operator=(const EditCommand&) = delete;

    // Runs Do() again.
    virtual bool Redo() { return Do(); }
    // Performs the command; false, with nothing changed, when it cannot.
    virtual bool Do() = 0;
    // Reverts it; false, with nothing changed, when it cannot.
    virtual bool Undo() = 0;
    // After a Do() that succeeded: true when it found nothing to change, so
    // that no step is kept that Undo would take back for nothing.
    virtual bool ChangedNothing() const { return false; }
};

// The one error text of all commands: why the last failing command could not
// do its work. Empty at start and never cleared; a text that is not empty is
// written to the log as it is stored.
void SetCommandError(const String& text);
const String& GetCommandError();
