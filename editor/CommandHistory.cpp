/*
 * Moves a command between two stacks, and only once its own Do() or Undo() has succeeded.
 */
#include "editor/CommandHistory.h"

bool CommandHistory::Execute(std::unique_ptr<EditCommand> command)
{
    if (!command)
        return false;
    if (!command->Do())
        return false;
    if (command->ChangedNothing())
        return true;
    m_done.push_back(std::move(command));
    return true;
}

bool CommandHistory::Undo()
{
    if (m_done.empty())
        return false;
    if (!m_done.back()->Undo())
        return false;
    // The move leaves a null pointer behind, which pop_back() then removes.
    m_undone.push_back(std::move(m_done.back()));
    m_done.pop_back();
    return true;
}
