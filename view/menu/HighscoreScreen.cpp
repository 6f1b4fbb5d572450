/*
 * Builds a fixed grid of placeholder names and scores once, keeping pointers to the text widgets
 * so that Fill can later write the model's high-score entries into them.
 */
#include "view/menu/HighscoreScreen.h"

#include "game/Model.h"
#include "gui/TextWidget.h"
#include "view/menu/Menu.h"
#include "view/menu/MenuLayout.h"

#include <cstdio>

HighscoreScreen::HighscoreScreen(Menu& menu) : MenuWindow("highscore", 0, 0, 450, 439, 4, 1), m_menu(menu)
{
    SetColumns(*this, {{1.0f, 0, 17, 17}});
    SetRows(*this, {{0, 32, 0, 7}, {1.0f}, {0, 32}, {0, 32, 0, 16}});
    PutText(*this, 0, 0, "highscore.title", "Highscores");
    PutAction(*this, 3, 0, "highscore.back", "Back", MemberCallback(this, &HighscoreScreen::Leave), 18, 200, 32);
    GridWidget* inner = new GridWidget("highscore.inner", 0, 0, 0, 0, kRows, 2);
    SetColumns(*inner, {{0.5f, 0, 0, 3}, {0.5f, 0, 3, 0}});
    for (unsigned i = 0; i < unsigned(kRows); ++i) {
        inner->SetRow(i, 0.0f, 32, 0, 0);
        m_names[i] = PutText(*inner, i, 0, "highscore.item.name", "*********", 20, 0, 128, 32);
        m_scores[i] = PutText(*inner, i, 1, "highscore.item.score", "000000000", 17, 0, 128, 32);
    }
    SetCell(1, 0, inner, 0);
}

void HighscoreScreen::Fill()
{
    // Without a model the rows keep the text they had.
    const Model* model = m_menu.GetModel();
    if (!model)
        return;
    int row = 0;
    for (const HighscoreSession& entry : model->highscoreTable.entries) {
        // The widget arrays hold kRows pointers, so further entries are left out.
        if (row >= kRows)
            break;
        char score[64];
        // Pads with zeros to nine digits, the width of the placeholder: 12345 becomes "000012345".
        std::snprintf(score, sizeof score, "%09d", int(entry.totalScore));
        m_names[row]->text = entry.alias;
        m_scores[row]->text = score;
        ++row;
    }
}

void HighscoreScreen::Leave()
{
    m_menu.ShowMainScreen();
    Hide();
}
