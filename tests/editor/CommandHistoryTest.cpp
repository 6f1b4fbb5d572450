/*
 * Runs the undo history with scripted commands that write each Do, Undo and destruction into a
 * journal owned by the test, so that order and ownership can be compared as plain text. The
 * history takes each command by unique_ptr, while the commands keep only a raw pointer to the
 * journal. A last test compares the shared command error text with the lines captured from the
 * log.
 */
#include "editor/CommandHistory.h"

#include "game/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A command that writes down what is done to it and answers as told.
class ScriptedCommand : public EditCommand {
public:
    ScriptedCommand(std::string name, std::vector<std::string>* journal, bool doWorks = true, bool undoWorks = true)
        : m_name(std::move(name)), m_journal(journal), m_doWorks(doWorks), m_undoWorks(undoWorks)
    {
    }
    // Writes through the raw pointer, so the journal must be declared before the history that owns
    // the command and outlive it.
    ~ScriptedCommand() override { m_journal->push_back("~" + m_name); }
    bool Do() override
    {
        // Written before the answer is given, so a Do that fails still leaves its entry.
        m_journal->push_back("do " + m_name);
        return m_doWorks;
    }
    bool Undo() override
    {
        m_journal->push_back("undo " + m_name);
        return m_undoWorks;
    }
    void SetUndoWorks(bool works) { m_undoWorks = works; }

private:
    std::string m_name;
    std::vector<std::string>* m_journal;
    bool m_doWorks;
    bool m_undoWorks;
};

TEST(CommandHistory, UndoesInReverseOrderAndOwnsEveryCommandItKept)
{
    // Stays outside the inner block: the history's end there adds the "~" entries that are checked
    // below.
    std::vector<std::string> journal;
    {
        CommandHistory history;
        EXPECT_FALSE(history.Undo()) << "nothing to undo";
        for (const char* name : {"a", "b", "c"})
            EXPECT_TRUE(history.Execute(std::make_unique<ScriptedCommand>(name, &journal)));
        EXPECT_TRUE(history.Undo());
        EXPECT_TRUE(history.Undo());
        EXPECT_EQ(history.DoneCount(), 1u);
        EXPECT_EQ(history.UndoneCount(), 2u);
        // No redo: a new command after undo is simply the next one.
        EXPECT_TRUE(history.Execute(std::make_unique<ScriptedCommand>("d", &journal)));
        // Done now holds a and d, so two undos empty it and the third is refused.
        EXPECT_TRUE(history.Undo());
        EXPECT_TRUE(history.Undo());
        EXPECT_FALSE(history.Undo());
    }
    const std::vector<std::string> expected = {"do a",   "do b",   "do c", "undo c", "undo b", "do d", "undo d",
                                               "undo a", "~c", "~b", "~d", "~a"};
    // The destruction order of the kept commands is not part of the contract.
    ASSERT_EQ(journal.size(), expected.size());
    // The exact match of the first 8 entries also shows that undone commands stay alive as long as
    // the history: a "~c" written when d is executed would stand in the place of "do d".
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 8),
              std::vector<std::string>(expected.begin(), expected.begin() + 8));
    for (const char* gone : {"~a", "~b", "~c", "~d"})
        EXPECT_EQ(std::count(journal.begin(), journal.end(), gone), 1) << gone;
}

TEST(CommandHistory, FailingDoLeavesNoUndoStepAndFailingUndoStaysToBeTriedAgain)
{
    std::vector<std::string> journal;
    CommandHistory history;
    EXPECT_TRUE(history.Execute(std::make_unique<ScriptedCommand>("kept", &journal)));
    auto stubborn = std::make_unique<ScriptedCommand>("stubborn", &journal, true, false);
    // Taken before the move empties the unique_ptr; it stays valid because the history keeps the
    // command.
    ScriptedCommand* stubbornCommand = stubborn.get();
    EXPECT_TRUE(history.Execute(std::move(stubborn)));

    // A command whose Do fails is deleted at once and is no undo step.
    EXPECT_FALSE(history.Execute(std::make_unique<ScriptedCommand>("failing", &journal, false)));
    EXPECT_EQ(journal.back(), "~failing");
    EXPECT_EQ(history.DoneCount(), 2u);
    EXPECT_FALSE(history.Execute(nullptr));

    // The undo that fails keeps its command where it was.
    EXPECT_FALSE(history.Undo());
    // Had the first failure dropped the command, this call would undo "kept" and return true.
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(history.DoneCount(), 2u);
    EXPECT_EQ(history.UndoneCount(), 0u);
    stubbornCommand->SetUndoWorks(true);
    EXPECT_TRUE(history.Undo());
    EXPECT_TRUE(history.Undo());
    // Two refused tries and one that works give three "undo stubborn" entries; the history still
    // lives, so only "failing" has been destroyed.
    EXPECT_EQ(journal, (std::vector<std::string>{"do kept", "do stubborn", "do failing", "~failing", "undo stubborn",
                                                 "undo stubborn", "undo stubborn", "undo kept"}));
}

TEST(CommandError, IsOneSharedTextWrittenToTheLogWhenNotEmpty)
{
    LogCapture log;
    SetCommandError("first reason");
    SetCommandError("");
    // The empty text replaces the first reason but adds no log line: three calls, two lines.
    EXPECT_EQ(GetCommandError().Std(), "");
    SetCommandError("second reason");
    EXPECT_EQ(GetCommandError().Std(), "second reason");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"first reason", "second reason"}));
}

} // namespace
