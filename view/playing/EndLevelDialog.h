#pragma once
#include "gui/GridWidget.h"

class Game;
class TextWidget;

// The panel that closes a level: the level-end bonus row by row (what was
// counted, how many, the points), the total bonus and the score with it,
// under a headline with the level's time.
class EndLevelDialog : public GridWidget {
public:
    static constexpr int kRows = 7;

    explicit EndLevelDialog(Game* game);

    // Fills every row and the headline from the game, then shows itself
    // and all its cells.
    void Show() override;
    // The caught-bonus row and both totals again, once a frame while up.
    void Refresh();

    const TextWidget& Headline() const { return *m_headline; }
    const TextWidget& Label(int row) const { return *m_labels[row]; }
    const TextWidget& Value(int row) const { return *m_values[row]; }

private:
    // Label and value of one of the five counted rows.
    void FillCountedRow(int row);
    void FillTotals();

    Game* m_game;
    TextWidget* m_headline;
    TextWidget* m_labels[kRows];
    TextWidget* m_values[kRows];
};
