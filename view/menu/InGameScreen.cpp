/*
 * Lays out a caption and four buttons; Resume closes the menu directly, while the other three name
 * the screen that LeaveMainScreensFor is to go to.
 */
#include "view/menu/InGameScreen.h"

#include "view/menu/Menu.h"
#include "view/menu/MenuLayout.h"

InGameScreen::InGameScreen(Menu& menu) : MenuWindow("ingame", 0, 0, 330, 215, 5, 1), m_menu(menu)
{
    SetColumns(*this, {{1.0f, 0, 7, 7}});
    SetRows(*this, {{0, 32, 0, 7}, {0, 32}, {0, 32}, {0, 32}, {0, 32, 32, 16}});
    PutText(*this, 0, 0, "ingame.caption", "Game Menu");
    PutAction(*this, 1, 0, "ingame.resume", "Resume", MemberCallback(&m_menu, &Menu::Close));
    // A lambda, because the call needs a target screen that the click does not supply.
    PutAction(*this, 2, 0, "main.settings", "Options", [this] { m_menu.LeaveMainScreensFor(Menu::Screen::Options); });
    PutAction(*this, 3, 0, "main.credits", "Help", [this] { m_menu.LeaveMainScreensFor(Menu::Screen::Help); });
    PutAction(*this, 4, 0, "ingame.menu", "Quit", [this] { m_menu.LeaveMainScreensFor(Menu::Screen::QuitQuestion); });
}
