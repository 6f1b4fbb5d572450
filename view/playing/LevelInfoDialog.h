#pragma once
#include "gui/GridWidget.h"

class Game;
class GameListener;
class TextInput;
class TextWidget;

// The panel at a level's start: the level's pack and the first three lines
// of its own text. In edit mode the lines are inputs, and applying the edit
// gives the level exactly those three lines as its texts.
class LevelInfoDialog : public GridWidget {
public:
    static constexpr int kLines = 3;

    LevelInfoDialog();

    // Fills the dialog for play; every widget of a previous fill is deleted.
    // Always true.
    bool SetLevel(Game& game);
    // The same with text inputs, the third holding the focus. Always true.
    bool SetLevelForEdit(Game& game);
    // Sends the three edited lines, with default attributes, as the level's
    // texts. Nothing happens while the dialog holds no inputs (before any
    // edit fill, or after a fill for play).
    void ApplyEdit(GameListener& target);

    TextWidget* Title() const { return m_title; }
    TextWidget* PlayLine(int i) const { return m_lines[i]; }
    TextInput* EditLine(int i) const { return m_inputs[i]; }

private:
    // Empties the grid and the line pointers and puts a new title in.
    void Refill(Game& game, int titleAlignment);

    TextWidget* m_title = nullptr;
    TextWidget* m_lines[kLines] = {};
    TextInput* m_inputs[kLines] = {};
};
