#pragma once
#include "game/LevelText.h"
#include "gui/GridWidget.h"

#include <vector>

class Game;
class GameListener;
class QalGuiDrawerBase;
class TextInput;
class TextWidget;

// The panel at a level's start: the level's pack and the first three lines
// of its own text. In edit mode the lines are inputs, and applying the edit
// changes only the strings of the level's first three texts.
class LevelInfoDialog : public GridWidget {
public:
    static constexpr int kLines = 3;

    LevelInfoDialog();

    // Fills the dialog for play; every widget of a previous fill is deleted.
    // Always true.
    bool SetLevel(Game& game);
    // The same with text inputs, the third holding the focus; the level's
    // texts are kept as they are now. Always true.
    bool SetLevelForEdit(Game& game);
    // Where the playing view shows the dialog on a screen of that width:
    // centred in the play area, its top 50 pixels down.
    void PlaceForPlay(float screenWidth);
    // Sends the level's texts with the three edited lines as the strings of
    // the first three (made with default attributes where the level has
    // fewer), each with the rectangle where the level's start shows its line
    // on the present screen, in fractions of the screen from its top-left
    // corner as the level files keep them; fonts, alignments and the texts
    // after the third stay. Nothing happens while the dialog holds no inputs
    // (before any edit fill, or after a fill for play).
    void ApplyEdit(GameListener& target);
    // The drawer whose fonts tell whether an edited line stays inside its
    // box: a key that would make it overflow is dropped. Without one (null)
    // the lines are not limited. Not owned; it outlives the dialog's input.
    void SetMeasure(const QalGuiDrawerBase* drawer) { m_measure = drawer; }
    // Keys go to the line with the focus; Up and Down move the focus to the
    // line above or below, the cursor keeping its column where it can.
    void HandleEvent(const GuiEvent& event) override;

    TextWidget* Title() const { return m_title; }
    TextWidget* PlayLine(int i) const { return m_lines[i]; }
    TextInput* EditLine(int i) const { return m_inputs[i]; }

private:
    // Empties the grid and the line pointers and puts a new title in.
    void Refill(Game& game, int titleAlignment);

    TextWidget* m_title = nullptr;
    TextWidget* m_lines[kLines] = {};
    TextInput* m_inputs[kLines] = {};
    // The texts the edit applies to.
    std::vector<LevelText> m_editTexts;
    const QalGuiDrawerBase* m_measure = nullptr;
};
