#include "view/menu/InGameScreen.h"

#include "view/menu/Menu.h"
#include "view/menu/MenuLayout.h"

InGameScreen::InGameScreen(Menu& menu) : MenuWindow("ingame", 0, 0, 330, 215, 5, 1), m_menu(menu)
{
    SetColumns(*this, {{1.0f, 0, 7, 7}});
    SetRows(*this, {{0, 32, 0, 7}, {0, 32}, {0, 32}, {0, 32}, {0, 32, 32, 16}});
    PutText(*this, 0, 0, "ingame.caption", "Game Menu");
    PutAction(*this, 1, 0, "ingame.resume", "Resume", MemberCallback(&m_menu, &Menu::Close));
    PutAction(*this, 2, 0, "main.settings", "Options", MemberCallback(this, &InGameScreen::OnOptions));
    PutAction(*this, 3, 0, "main.credits", "Help", MemberCallback(this, &InGameScreen::OnHelp));
    PutAction(*this, 4, 0, "ingame.menu", "Quit", MemberCallback(this, &InGameScreen::OnQuit));
}

void InGameScreen::OnOptions()
{
    m_menu.HideMainScreens();
    m_menu.Show(Menu::Screen::Options);
}

void InGameScreen::OnHelp()
{
    m_menu.HideMainScreens();
    m_menu.Show(Menu::Screen::Help);
}

void InGameScreen::OnQuit()
{
    m_menu.HideMainScreens();
    m_menu.Show(Menu::Screen::QuitQuestion);
}
