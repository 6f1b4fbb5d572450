#pragma once
#include "view/menu/MenuWindow.h"

class Menu;

// The game menu over a running game or the editor: back to it, the
// options, the help, or the question whether to quit.
class InGameScreen : public MenuWindow {
public:
    explicit InGameScreen(Menu& menu);

private:
    Menu& m_menu;
};
