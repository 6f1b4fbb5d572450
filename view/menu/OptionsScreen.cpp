/*
 * Lays out the options menu and moves between its neighbours. Every way out hides this window
 * before the menu shows the next screen. The Back button resets the view settings and then calls
 * Leave, while Leave on its own does no reset.
 */
#include "view/menu/OptionsScreen.h"

#include "view/menu/Menu.h"
#include "view/menu/MenuLayout.h"

OptionsScreen::OptionsScreen(Menu& menu) : MenuWindow("settings", 0, 0, 420, 208, 6, 3), m_menu(menu)
{
    SetColumns(*this, {{0.5f}, {0, 128}, {0.5f}});
    // Row 4 stays empty and sets Back apart from the three buttons above it.
    SetRows(*this, {{0, 32}, {0, 32}, {0, 32}, {0, 32}, {0, 32}, {0, 32, 0, 16}});
    PutText(*this, 0, 1, "settings.caption", "Options Menu");
    PutAction(*this, 1, 1, "settings.gfx", "Graphics", MemberCallback(this, &OptionsScreen::OnGraphics));
    PutAction(*this, 2, 1, "settings.sound", "Sound", MemberCallback(this, &OptionsScreen::OnSound));
    PutAction(*this, 3, 1, "settings.game", "Game", MemberCallback(this, &OptionsScreen::OnGame));
    PutAction(*this, 5, 1, "settings.back", "Back", MemberCallback(this, &OptionsScreen::OnBack));
}

void OptionsScreen::Leave()
{
    Hide();
    m_menu.ShowMainScreen();
}

void OptionsScreen::OnGraphics()
{
    Hide();
    m_menu.Show(Menu::Screen::Graphics);
}

void OptionsScreen::OnSound()
{
    Hide();
    m_menu.Show(Menu::Screen::Sound);
}

void OptionsScreen::OnGame()
{
    Hide();
    m_menu.Show(Menu::Screen::Game);
}

void OptionsScreen::OnBack()
{
    m_menu.ResetViewSettings();
    Leave();
}
