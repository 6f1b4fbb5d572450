#pragma once
#include "gui/GridWidget.h"

class Game;
class TextWidget;

// The HUD's status panel: score, lives and the level's number.
class StatusWidget : public GridWidget {
public:
    explicit StatusWidget(Game* game);

    // Score and lives from the game; the frame time is not read.
    void Update(float dt);
    // The level text keeps "Hard" until the first call.
    void SetLevel(int number);

    const TextWidget& ScoreText() const { return *m_score; }
    const TextWidget& LivesText() const { return *m_lives; }
    const TextWidget& LevelText() const { return *m_level; }

private:
    Game* m_game;
    TextWidget* m_score;
    TextWidget* m_lives;
    TextWidget* m_level;
};
