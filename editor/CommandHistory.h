#pragma once
#include "editor/EditCommand.h"

#include <cstddef>
#include <memory>
#include <vector>

// The editor's undo history. There is no redo: undone commands are only kept
// until the history goes.
class CommandHistory {
public:
    CommandHistory() = default;
    CommandHistory(const CommandHistory&) = delete;
    CommandHistory& operator=(const CommandHistory&) = delete;

    // Runs the command's Do() and keeps it for Undo. A command whose Do()
    // fails has changed nothing and is dropped at once, so that it leaves no
    // empty undo step; the result is then false. One that found nothing to
    // change is dropped as well, with the result true.
    bool Execute(std::unique_ptr<EditCommand> command);
    // Undoes the last done command. False when there is none, and when its
    // Undo() fails: it then changed nothing and stays the last done command,
    // so that it can be tried again once its cause is gone.
    bool Undo();

    std::size_t DoneCount() const { return m_done.size(); }
    std::size_t UndoneCount() const { return m_undone.size(); }

private:
    // Oldest first.
    std::vector<std::unique_ptr<EditCommand>> m_done;
    // In the order they were undone.
    std::vector<std::unique_ptr<EditCommand>> m_undone;
};
