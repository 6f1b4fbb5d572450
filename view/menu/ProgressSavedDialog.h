#pragma once
#include "view/menu/MenuDialog.h"

class Button;
class MenuDrawer;
class TextWidget;

// The quit question of a running game: quit the program, quit to the main
// menu or go on playing (over the editor: go back to it). A click sets its choice; the menu reads and clears
// the choices every frame.
class ProgressSavedDialog : public MenuDialog {
public:
    static const char* const kContinuePlaying;
    static const char* const kBackToEditor;
    // What a game quit keeps: its level, started again when it is continued.
    static const char* const kLevelStartsAgain;

    explicit ProgressSavedDialog(MenuDrawer* drawer);

    // Over the level editor nothing of a game is kept: the question names
    // the editor, promises no saved progress and goes back to the editor.
    void SetEditing(bool editing);

    bool continuePlaying = false;
    bool exitProgram = false;
    bool quitToMenu = false;

private:
    void OnContinue() { continuePlaying = true; }
    void OnExit() { exitProgram = true; }
    void OnQuitToMenu() { quitToMenu = true; }

    TextWidget* m_what = nullptr;
    TextWidget* m_promise = nullptr;
    Button* m_back = nullptr;
};
