#pragma once
#include "core/String.h"
#include "gui/GridWidget.h"

class Game;
class TextWidget;

// The panel at the end of a game: whether the final score reaches the hall
// of fame, and at which place, and how to go on from there. The table is
// only read here.
class GameOverDialog : public GridWidget {
public:
    explicit GameOverDialog(Game* game);

    // Shows itself and its cells, then writes the three lines.
    void Show() override;

    // The place the game's score takes in the saved table when the game
    // enters it (HighscoreTable::PlaceOf); 0 when it takes none, and
    // without a model.
    unsigned Place() const;
    // The current profile's name; empty when there is none.
    String PlayerName() const;

    const TextWidget& Line(int i) const { return *m_lines[i]; }
    // The line telling the player how to leave for the menu.
    const TextWidget& WayOn() const { return *m_wayOn; }

private:
    Game* m_game;
    TextWidget* m_lines[3];
    TextWidget* m_wayOn;
};
