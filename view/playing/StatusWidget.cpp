/*
 * Builds a single column of seven text rows from a table, then keeps pointers to the three that
 * hold values, so that later calls rewrite their texts alone.
 */
#include "view/playing/StatusWidget.h"

#include "game/Game.h"
#include "gui/TextWidget.h"

namespace {

const char* const kName = "game.main.right.statusWidget";

struct RowSpec {
    int fixed, before, after;
    const char* suffix;
    const char* text;
    int alignment;
};

// The position here is the grid row, and the constructor takes entries 2, 4 and 6 as score, lives
// and level. Inserting or reordering rows means changing those indexes and the sevens with them.
const RowSpec kRows[] = {
    {25, 0, 4, ".status", "Status", 18}, {18, 0, 0, ".label", "Score:", 18}, {28, -5, 3, ".data", "0", 10},
    {16, 0, 0, ".label", "Lives:", 18},  {28, -5, 3, ".data", "0", 10},      {16, 0, 0, ".label", "Level:", 18},
    {28, -5, 5, ".data", "Hard", 10},
};

} // namespace

StatusWidget::StatusWidget(Game* game) : GridWidget(kName, 0, 0, 0, 164, 7, 1), m_game(game)
{
    SetColumn(0, 1.0f, 0, 5, 5);
    TextWidget* cells[7];
    for (unsigned i = 0; i < 7; ++i) {
        const RowSpec& row = kRows[i];
        SetRow(i, 0.0f, row.fixed, row.before, row.after);
        cells[i] = new TextWidget(String(kName) + row.suffix, row.text);
        cells[i]->alignment = row.alignment;
        SetCell(i, 0, cells[i], 0);
    }
    m_score = cells[2];
    m_lives = cells[4];
    m_level = cells[6];
}

void StatusWidget::Update(float)
{
    // Without a game the score and lives keep their initial "0".
    if (!m_game)
        return;
    m_score->text.Format("%d", m_game->score);
    m_lives->text.Format("%d", m_game->lives);
}

void StatusWidget::SetLevel(int number)
{
    m_level->text.Format("%d", number);
}
