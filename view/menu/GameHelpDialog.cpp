/*
 * Builds the whole help page in the constructor: a heading, seven lines of text and three buttons,
 * one item to each of the eleven rows. Nothing changes on the page afterwards; what remains is
 * passing button clicks on, with Back taking the dialog's own cancel action.
 */
#include "view/menu/GameHelpDialog.h"

#include "view/menu/MenuLayout.h"

GameHelpDialog::GameHelpDialog() : MenuDialog("help.gamehelp", 0, 0, 560, 455, 11, 1)
{
    SetColumns(*this, {{1.0f, 0, 17, 27}});
    SetRows(*this, {{0, 32, 0, 7},
                    {0, 32},
                    {0, 32},
                    {0, 32},
                    {0, 32},
                    {0, 32},
                    {0, 32, 16, 0},
                    {0, 32},
                    {0, 32, 32, 0},
                    {0, 32},
                    {0, 32, 32, 16}});
    PutText(*this, 0, 0, "help.gamehelp.heading", "Help");
    // The controls as the playing view reads them.
    PutText(*this, 1, 0, "help.gamehelp.text", "Move the pad with the mouse or the arrow keys");
    PutText(*this, 2, 0, "help.gamehelp.text", "Left button, Space or Return: launch the ball");
    PutText(*this, 3, 0, "help.gamehelp.text", "Left button or Space: fire the weapon you caught");
    PutText(*this, 4, 0, "help.gamehelp.text", "Hold the left button or Space for the gravity beam");
    PutText(*this, 5, 0, "help.gamehelp.text", "P pauses; Escape or the right button opens the menu");
    PutText(*this, 6, 0, "help.gamehelp.text", "Bounce the ball on the pad and destroy");
    PutText(*this, 7, 0, "help.gamehelp.text", "all bricks to advance to the next level");
    // The button is bound to a method of this dialog because m_bonuses is still unset here. The
    // method looks the callback up at the click, so one set after construction, or replaced later,
    // is the one called.
    PutAction(*this, 8, 0, "help.gamehelp.bonuses", "Bonuses", MemberCallback(this, &GameHelpDialog::OnBonuses));
    PutAction(*this, 9, 0, "help.gamehelp.credits", "Credits", MemberCallback(this, &GameHelpDialog::OnCredits));
    PutAction(*this, 10, 0, "help.gamehelp.back", "Back", CancelAction());
    Layout();
}
