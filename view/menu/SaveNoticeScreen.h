#pragma once
#include "view/menu/MenuWindow.h"

class Menu;

// Tells the player the level progress is saved; Back leads to the main
// screen, Escape to the options.
class SaveNoticeScreen : public MenuWindow {
public:
    explicit SaveNoticeScreen(Menu& menu);
    void Leave();

private:
    void OnBack();

    Menu& m_menu;
};
