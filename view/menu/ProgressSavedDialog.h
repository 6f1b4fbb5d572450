#pragma once
#include "gui/GridWidget.h"

class MenuDrawer;

// The quit question of a running game: exit the program, quit to the main
// menu or go on playing. A click sets its choice; the menu reads and clears
// the choices every frame.
class ProgressSavedDialog : public GridWidget {
public:
    explicit ProgressSavedDialog(MenuDrawer* drawer);

    void OnEvent(const GuiEvent& event) override;

    bool continuePlaying = false;
    bool exitProgram = false;
    bool quitToMenu = false;

private:
    MenuDrawer* m_drawer;
};
