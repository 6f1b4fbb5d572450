#pragma once
#include "view/menu/MenuWindow.h"

class Menu;
class TextWidget;

// The ten best sessions of the high-score table, name and score.
class HighscoreScreen : public MenuWindow {
public:
    static constexpr int kRows = 10;

    explicit HighscoreScreen(Menu& menu);

    // The table's entries, best first; rows without one keep their text.
    void Fill();
    // Back, and Escape: the main screen.
    void Leave();

private:
    Menu& m_menu;
    TextWidget* m_names[kRows] = {};
    TextWidget* m_scores[kRows] = {};
};
