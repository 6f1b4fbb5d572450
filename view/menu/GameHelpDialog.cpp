#include "view/menu/GameHelpDialog.h"

#include "view/menu/MenuLayout.h"

GameHelpDialog::GameHelpDialog() : MenuDialog("help.gamehelp", 0, 0, 500, 343, 7, 1)
{
    SetColumns(*this, {{1.0f, 0, 17, 27}});
    SetRows(*this, {{0, 32, 0, 7}, {0, 32}, {0, 32, 32, 0}, {0, 32}, {0, 32, 32, 0}, {0, 32}, {0, 32, 32, 16}});
    PutText(*this, 0, 0, "help.gamehelp.heading", "Help");
    PutText(*this, 1, 0, "help.gamehelp.text", "Use your mouse to control the pad");
    PutText(*this, 2, 0, "help.gamehelp.text", "Bounce the ball on the pad and destroy");
    PutText(*this, 3, 0, "help.gamehelp.text", "all bricks to advance to the next level");
    PutAction(*this, 4, 0, "help.gamehelp.bonuses", "Bonuses", MemberCallback(this, &GameHelpDialog::OnBonuses));
    PutAction(*this, 5, 0, "help.gamehelp.credits", "Credits", MemberCallback(this, &GameHelpDialog::OnCredits));
    PutAction(*this, 6, 0, "help.gamehelp.back", "Back", CancelAction());
    Layout();
}
