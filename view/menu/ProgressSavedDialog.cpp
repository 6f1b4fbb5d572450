/*
 * Asks how to leave a running game or the editor and records the answer in three public flags. The
 * button handlers only raise a flag; hiding the dialog and clearing the flags is left to whoever
 * polls them. SetEditing swaps the wording between game and editor in the existing widgets.
 */
#include "view/menu/ProgressSavedDialog.h"

#include "gui/Button.h"
#include "gui/TextWidget.h"
#include "view/menu/MenuLayout.h"

const char* const ProgressSavedDialog::kContinuePlaying = "Continue playing";
const char* const ProgressSavedDialog::kBackToEditor = "Back to the editor";
const char* const ProgressSavedDialog::kLevelStartsAgain = "This level will start again.";

// The drawer gives the dialog its looks when the menu lays it out; the
// dialog itself needs nothing of it.
ProgressSavedDialog::ProgressSavedDialog(MenuDrawer*)
    : MenuDialog("progressSaved", 0, 0, 370, 350, 8, 3)
{
    SetColumns(*this, {{0, 32, 17, 17}, {1.0f, 0, 17, 17}, {0, 32, 17, 17}});
    // Row 4 holds nothing: it parts the question from the three buttons.
    SetRows(*this, {{0, 32, 0, 16}, {0, 32, 0, 4}, {0, 32, 0, 7}, {0, 32, 0, 4}, {0, 32, 0, 32}, {0, 32, 0, 8},
                    {0, 32, 0, 8}, {0, 32, 0, 0}});
    PutText(*this, 0, 1, "progressSaved.headline", "Quit");
    PutText(*this, 1, 1, "progressSaved.text", "Would you like to quit");
    // Three texts share one name, so SetEditing reaches this one and the promise below through
    // kept pointers.
    m_what = PutText(*this, 2, 1, "progressSaved.text", "your current game?");
    // The game is kept as its level began (Continue game starts it again).
    m_promise = PutText(*this, 3, 1, "progressSaved.text", kLevelStartsAgain);
    // Clicks are matched to handlers by name, so the three buttons need different names.
    PutAction(*this, 5, 1, "progressSaved.quit", "Quit the game", MemberCallback(this, &ProgressSavedDialog::OnExit),
              10, 256, 32);
    PutAction(*this, 6, 1, "progressSaved.exitToMenu", "Quit to main menu",
              MemberCallback(this, &ProgressSavedDialog::OnQuitToMenu), 10, 256, 32);
    m_back = PutAction(*this, 7, 1, "progressSaved.return", kContinuePlaying,
                       MemberCallback(this, &ProgressSavedDialog::OnContinue), 10, 256, 32);
    Layout();
}

void ProgressSavedDialog::SetEditing(bool editing)
{
    // Both wordings are written out on every call, so calls may repeat or alternate in any order.
    if (m_what)
        m_what->text = editing ? "the level editor?" : "your current game?";
    if (m_promise)
        m_promise->text = editing ? "Edits not saved are lost." : kLevelStartsAgain;
    if (m_back)
        m_back->caption = editing ? kBackToEditor : kContinuePlaying;
}
