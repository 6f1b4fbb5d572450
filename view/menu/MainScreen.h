#pragma once
#include "view/menu/MenuWindow.h"

class Menu;
class TextWidget;

// The main screen: the welcome with the way to change the player, and the
// buttons into the game, the saved game, the options, the high scores, the
// help, the level editor and out of the program.
class MainScreen : public MenuWindow {
public:
    // The heading when the saved game's level has no brick to break (short
    // enough for the screen's width).
    static const char* const kSavedLevelWithoutBricks;

    explicit MainScreen(Menu& menu);
    // Deletes "Continue game" while it is out of the screen.
    ~MainScreen() override;

    // "Welcome" with the current player's name, when there is one.
    void RefreshWelcome();
    // "Continue game" is offered only while a saved game exists; the
    // buttons below close up without it.
    void ShowContinueWhenSaved();
    // The heading until the screen is next hidden, as when the saved game
    // could not be continued.
    void SetHeading(const char* text);
    // Hidden, its heading is its title again.
    void Hide() override;

private:
    void OnHighscores();

    Menu& m_menu;
    TextWidget* m_playerName;
    TextWidget* m_heading;
    GridWidget* m_buttons;
    Button* m_continue;
};
