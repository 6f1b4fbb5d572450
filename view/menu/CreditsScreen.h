#pragma once
#include "view/menu/MenuWindow.h"

class Menu;

// Who made the game and whom it thanks; Back leads to the help, Escape to
// the main screen itself.
class CreditsScreen : public MenuWindow {
public:
    explicit CreditsScreen(Menu& menu);
    void Leave();

private:
    Menu& m_menu;
};
