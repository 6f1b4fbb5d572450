/*
 * Builds a notice with one button and two ways out: Leave shows the options, OnBack the main
 * screen.
 */
#include "view/menu/SaveNoticeScreen.h"

#include "view/menu/Menu.h"
#include "view/menu/MenuLayout.h"

SaveNoticeScreen::SaveNoticeScreen(Menu& menu) : MenuWindow("savedlg", 0, 0, 420, 128, 3, 3), m_menu(menu)
{
    SetColumns(*this, {{0.5f}, {0, 128}, {0.5f}});
    SetRows(*this, {{0, 32}, {0, 32}, {0, 32, 0, 5}});
    PutText(*this, 0, 1, "savedlg.caption", "Level progress is saved");
    PutAction(*this, 2, 1, "savedlg.back", "Back", MemberCallback(this, &SaveNoticeScreen::OnBack));
}

void SaveNoticeScreen::Leave()
{
    Hide();
    m_menu.Show(Menu::Screen::Options);
}

void SaveNoticeScreen::OnBack()
{
    Hide();
    // Hiding comes first; the other way round it could hide the screen just shown.
    m_menu.HideMainScreens();
    m_menu.ShowMainScreen();
}
