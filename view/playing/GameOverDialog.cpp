/*
 * Lays out five rows once and rewrites the middle three from the game's score at each Show. The
 * place and the name are asked for anew each time, so the score has to be final before Show is
 * called. A null game or a game without a model reads as no place and no name.
 */
#include "view/playing/GameOverDialog.h"

#include "game/Game.h"
#include "game/Model.h"
#include "gui/TextWidget.h"

GameOverDialog::GameOverDialog(Game* game) : GridWidget("gameOverDlg", 0, 0, 460, 266, 5, 1), m_game(game)
{
    SetColumn(0, 1.0f, 0, 17, 17);
    SetRow(0, 0.0f, 30, 2, 10);
    SetRow(1, 0.0f, 32, 0, 32);
    SetRow(2, 0.0f, 32, 0, 0);
    SetRow(3, 0.0f, 32, 0, 0);
    SetRow(4, 0.0f, 32, 16, 0);
    TextWidget* headline = new TextWidget("gameOverDlg.headline", "Game Over!");
    headline->alignment = 18;
    SetCell(0, 0, headline, 0);
    // Show overwrites these three texts; their alignments stay.
    const char* texts[3] = {"Score", "Rank", "Game Over!"};
    const int alignments[3] = {18, 18, 10};
    for (unsigned i = 0; i < 3; ++i) {
        m_lines[i] = new TextWidget("gameOverDlg.text", texts[i]);
        m_lines[i]->alignment = alignments[i];
        SetCell(i + 1, 0, m_lines[i], 0);
    }
    // The playing view leaves the game on a click or Return.
    m_wayOn = new TextWidget("gameOverDlg.text", "Click or press Return for the main menu");
    m_wayOn->alignment = 18;
    SetCell(4, 0, m_wayOn, 0);
    Layout();
}

unsigned GameOverDialog::Place() const
{
    const Model* model = m_game ? m_game->GetOwner() : nullptr;
    // Without a model the score is kept nowhere.
    if (!model)
        return 0;
    return model->highscoreTable.PlaceOf(m_game->score);
}

String GameOverDialog::PlayerName() const
{
    Model* model = m_game ? m_game->GetOwner() : nullptr;
    const Profile* profile = model ? model->GetCurrentProfile() : nullptr;
    return profile ? profile->name : String();
}

void GameOverDialog::Show()
{
    GridWidget::Show();
    // Both are read before any line is written, as the place picks the wording and the name goes
    // into either one.
    const unsigned place = Place();
    const String name = PlayerName();
    if (place == 0) {
        // Without a profile the name is empty and the greeting stands alone.
        m_lines[0]->text = String("Sorry ") + name;
        m_lines[1]->text = "You did not make it";
        m_lines[2]->text = "into the hall of fame";
        return;
    }
    m_lines[0]->text = String("Congratulations ") + name + "!!";
    m_lines[1]->text = "You made it into the";
    m_lines[2]->text.Format("hall of fame at place %u!", place);
}
