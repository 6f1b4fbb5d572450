/*
 * Fills a seven-row table with a finished level's bonus: rows 0 to 4 follow kCounted, rows 5 and 6
 * are the totals. The constructor builds the widgets with placeholder text, Show writes the
 * figures from the game, and Refresh rewrites the row and totals that are kept up to date
 * afterwards. Row numbers tie kCounted, the name and label arrays and the fixed indices together,
 * so reordering rows means changing them all. Without a game the placeholders stay.
 */
#include "view/playing/EndLevelDialog.h"

#include "game/Game.h"
#include "gui/TextWidget.h"

namespace {

struct CountedRow {
    const char* label; // with the count, or fixed
    int counter;       // index in the game's level counters
    int weight;        // as the bonus weighs it
};

// Counter indices: 0 bricks, 1 balls left, 2 items, 3 no ball lost, 4 pad hits.
const CountedRow kCounted[5] = {{"Balls Left x %d:", 1, 1000},
                                {"Destroyed Bricks x %d:", 0, 100},
                                {"Caught Bonuses x %d:", 2, 250},
                                {"Ball Bounces x %d:", 4, 100},
                                {"Perfect Level:", 3, 10000}};

TextWidget* Text(const char* name, const char* text, int alignment)
{
    TextWidget* widget = new TextWidget(name, text);
    widget->alignment = alignment;
    return widget;
}

} // namespace

EndLevelDialog::EndLevelDialog(Game* game) : GridWidget("endLevelDlg", 0, 0, 550, 330, 3, 1), m_game(game)
{
    SetColumn(0, 1.0f, 0, 17, 17);
    SetRow(0, 0.0f, 30, 2, 10);
    SetRow(1, 0.0f, 32, 0, 0);
    // Room for the inner table: seven rows of 32.
    SetRow(2, 0.0f, 224, 0, 0);
    m_headline = Text("endLevelDlg.levelCompleted", "Level Completed!", 18);
    SetCell(0, 0, m_headline, 0);
    SetCell(1, 0, Text("endLevelDlg.bonus", "Earned Bonus", 18), 0);

    GridWidget* table = new GridWidget("endLevelDlg.innerTable", 0, 0, 0, 0, kRows, 2);
    table->SetColumn(0, 0.5f, 0, 0, 0);
    table->SetColumn(1, 0.5f, 0, 0, 0);
    // The counted rows share their names, so single cells are reached through m_labels and
    // m_values.
    const char* labelNames[kRows] = {"endLevelDlg.row.text", "endLevelDlg.row.text", "endLevelDlg.row.text",
                                     "endLevelDlg.row.text", "endLevelDlg.row.text", "endLevelDlg.totalbonus.text",
                                     "endLevelDlg.totalscore.text"};
    const char* valueNames[kRows] = {"endLevelDlg.row.score", "endLevelDlg.row.score", "endLevelDlg.row.score",
                                     "endLevelDlg.row.score", "endLevelDlg.row.score", "endLevelDlg.totalbonus.score",
                                     "endLevelDlg.totalscore.score"};
    // The first four labels contain a count and stay empty until Show formats them.
    const char* labels[kRows] = {"", "", "", "", "Perfect Level:", "Total Bonus:", "Total Score:"};
    for (unsigned i = 0; i < unsigned(kRows); ++i) {
        table->SetRow(i, 0.0f, 32, 0, 0);
        m_labels[i] = Text(labelNames[i], labels[i], 17);
        m_values[i] = Text(valueNames[i], "1000", 20);
        table->SetCell(i, 0, m_labels[i], 0);
        table->SetCell(i, 1, m_values[i], 0);
    }
    SetCell(2, 0, table, 0);
    Layout();
}

void EndLevelDialog::FillCountedRow(int row)
{
    const CountedRow& c = kCounted[row];
    const int count = m_game->counters.Get(c.counter);
    // The perfect-level label has no %d; printf-style formatting ignores the spare argument.
    m_labels[row]->text.Format(c.label, count);
    // Three balls left, for example, give 3 * 1000 = 3000.
    m_values[row]->text.Format("%d", count * c.weight);
}

void EndLevelDialog::FillTotals()
{
    // Taken from the counters rather than summed from the rows, so the weights in kCounted must
    // agree with GetBonus for the rows to add up to this total.
    const int bonus = m_game->counters.GetBonus();
    m_values[5]->text.Format("%d", bonus);
    // The bonus is added for display only: a score of 20000 and a bonus of 5000 show 25000, and
    // the game's score is left as it was.
    m_values[6]->text.Format("%d", bonus + m_game->score);
}

void EndLevelDialog::Show()
{
    if (m_game) {
        for (int row = 0; row < 5; ++row)
            FillCountedRow(row);
        FillTotals();
        // Rounded to whole seconds: 83.6 shows as 84.
        m_headline->text.Format("Level Completed in %.0f sec!", double(m_game->levelTime));
    }
    GridWidget::Show();
}

void EndLevelDialog::Refresh()
{
    if (!m_game)
        return;
    // Row 2 is the caught bonuses, which feed both totals; the other counted rows and the headline
    // keep what Show wrote.
    FillCountedRow(2);
    FillTotals();
}
