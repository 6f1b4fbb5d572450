#pragma once
#include "view/menu/MenuWindow.h"

class Menu;

// The options: the ways to the graphics, sound and game options, and back.
class OptionsScreen : public MenuWindow {
public:
    explicit OptionsScreen(Menu& menu);
    // Escape: back to the main screen.
    void Leave();

private:
    void OnGraphics();
    void OnSound();
    void OnGame();
    // Back drops graphics settings not applied.
    void OnBack();

    Menu& m_menu;
};
