// The end-level, game-over and level info dialogs on a real game started on
// the shipped first level, with the shipped level list and a real hall of
// fame.
#include "HudFixture.h"
#include "game/LevelText.h"
#include "gui/Screen.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "view/ModelViewBase.h"
#include "view/playing/EndLevelDialog.h"
#include "view/playing/GameOverDialog.h"
#include "view/playing/LevelInfoDialog.h"

namespace {

class Dialogs : public HudFixture {};

TEST_F(Dialogs, TheEndLevelDialogCountsTheBonusRowByRow)
{
    struct Case {
        int bricks, balls, items, perfect, padHits;
        float seconds;
        std::vector<std::string> labels; // rows 0 to 3
        std::vector<std::string> values; // rows 0 to 6
        const char* headline;
    };
    const Case cases[] = {
        {40, 2, 3, 1, 17, 83.6f,
         {"Balls Left x 2:", "Destroyed Bricks x 40:", "Caught Bonuses x 3:", "Ball Bounces x 17:"},
         {"2000", "4000", "750", "1700", "10000", "18450", "23450"},
         "Level Completed in 84 sec!"},
        {12, 1, 0, 0, 5, 20.4f,
         {"Balls Left x 1:", "Destroyed Bricks x 12:", "Caught Bonuses x 0:", "Ball Bounces x 5:"},
         {"1000", "1200", "0", "500", "0", "2700", "7700"},
         "Level Completed in 20 sec!"},
    };
    for (const Case& c : cases) {
        EndLevelDialog dialog(game);
        EXPECT_EQ(dialog.Value(0).text, "1000") << "until the first show";
        game->counters.Clear();
        const int counts[5] = {c.bricks, c.balls, c.items, c.perfect, c.padHits};
        for (int i = 0; i < 5; ++i)
            for (int n = 0; n < counts[i]; ++n)
                game->counters.Increment(i);
        game->score = 5000;
        game->levelTime = c.seconds;
        dialog.Hide();
        dialog.Show();
        EXPECT_TRUE(dialog.IsVisible());
        EXPECT_TRUE(dialog.Value(6).IsVisible());
        EXPECT_EQ(dialog.Headline().text, c.headline);
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(dialog.Label(row).text, c.labels[size_t(row)]) << row;
        EXPECT_EQ(dialog.Label(4).text, "Perfect Level:");
        EXPECT_EQ(dialog.Label(5).text, "Total Bonus:");
        EXPECT_EQ(dialog.Label(6).text, "Total Score:");
        for (int row = 0; row < EndLevelDialog::kRows; ++row)
            EXPECT_EQ(dialog.Value(row).text, c.values[size_t(row)]) << row;
        EXPECT_EQ(std::to_string(game->counters.GetBonus()), c.values[5]);

        // A bonus caught while the dialog is up: its row and both totals move,
        // the other rows keep what Show wrote.
        game->counters.Increment(2);
        game->counters.Increment(0);
        dialog.Refresh();
        EXPECT_EQ(dialog.Label(2).text, "Caught Bonuses x " + std::to_string(c.items + 1) + ":");
        EXPECT_EQ(dialog.Value(2).text, std::to_string((c.items + 1) * 250));
        EXPECT_EQ(dialog.Value(5).text, std::to_string(game->counters.GetBonus()));
        EXPECT_EQ(dialog.Value(6).text, std::to_string(game->counters.GetBonus() + 5000));
        EXPECT_EQ(dialog.Value(1).text, c.values[1]) << "bricks stay as shown";
    }
}

// The place told is the one the score then takes in the table: after the
// listed scores it ties with, and none when it falls off a full table.
TEST_F(Dialogs, TheGameOverDialogTellsThePlaceTheScoreTakesInTheHallOfFameAndTheWayOn)
{
    struct Case {
        std::vector<int> stored;
        int score;
        const char* profile; // null: no profile
        unsigned place;      // 0: no place
        std::vector<std::string> lines;
    };
    const std::vector<int> tenBetter = {9000, 8000, 7000, 6000, 5000, 4000, 3000, 2500, 2200, 2100};
    const std::vector<int> fourLowestAt50 = {900, 800, 700, 600, 500, 400, 50, 50, 50, 50};
    const std::vector<std::string> missed = {"Sorry Mira", "You did not make it", "into the hall of fame"};
    const Case cases[] = {
        {{}, 10, "Mira", 1, {"Congratulations Mira!!", "You made it into the", "hall of fame at place 1!"}},
        {tenBetter, 2000, "Mira", 0, missed},
        {tenBetter, 2100, "Mira", 0, missed},
        {fourLowestAt50, 50, "Mira", 0, missed},
        {fourLowestAt50, 51, "Mira", 7, {"Congratulations Mira!!", "You made it into the", "hall of fame at place 7!"}},
        {{500, 400, 400}, 400, "Jo", 4, {"Congratulations Jo!!", "You made it into the", "hall of fame at place 4!"}},
        {{500, 400}, 450, nullptr, 2, {"Congratulations !!", "You made it into the", "hall of fame at place 2!"}},
        {{500}, 0, "Mira", 0, missed},
    };
    for (const Case& c : cases) {
        HighscoreTable& table = model->highscoreTable;
        table.entries.clear();
        for (int s : c.stored)
            table.AddScore(s, "someone");
        model->profiles.clear();
        if (c.profile)
            model->AddProfile(c.profile);
        game->score = c.score;
        GameOverDialog dialog(game);
        EXPECT_EQ(dialog.Line(0).text, "Score");
        dialog.Hide();
        dialog.Show();
        EXPECT_TRUE(dialog.IsVisible());
        EXPECT_EQ(dialog.Place(), c.place) << c.score;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dialog.Line(i).text, c.lines[size_t(i)]) << c.score << " line " << i;
        // The way on, as the playing view takes it.
        EXPECT_EQ(dialog.WayOn().text, "Click or press Return for the main menu");
        EXPECT_TRUE(dialog.WayOn().IsVisible());
        // The dialog only reads the table; entered as the game enters it,
        // the score stands where the dialog said.
        ASSERT_EQ(table.entries.size(), c.stored.size());
        model->EnterHighScore(c.score);
        unsigned place = 0, at = 1;
        for (const HighscoreSession& entry : table.entries) {
            if (entry.alias == String(c.profile ? c.profile : "Player X") && entry.totalScore == unsigned(c.score))
                place = at;
            ++at;
        }
        EXPECT_EQ(place, c.place) << c.score;
    }
}

// Records what the dialog sends to the game.
class TextsTarget : public ModelViewBase {
public:
    bool SetTexts(std::vector<LevelText>& texts) override
    {
        calls.push_back(texts);
        return true;
    }
    std::vector<std::vector<LevelText>> calls;
};

LevelText MakeText(const char* s)
{
    LevelText t;
    t.string = s;
    return t;
}

TEST_F(Dialogs, TheLevelInfoDialogShowsThePackAndThreeLines)
{
    struct Case {
        std::vector<const char*> texts;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{"Only one"}, {"Only one", "", ""}},
        {{"a", "b", "c", "d", "e"}, {"a", "b", "c"}},
        {{}, {"", "", ""}},
    };
    LevelInfoDialog dialog;
    EXPECT_EQ(dialog.GetName(), "levelInfoDlg");
    for (const Case& c : cases) {
        game->level.texts.clear();
        for (const char* t : c.texts)
            game->level.texts.push_back(MakeText(t));
        for (int twice = 0; twice < 2; ++twice) {
            ASSERT_TRUE(dialog.SetLevel(*game));
            EXPECT_EQ(dialog.GetChildren().size(), 4u) << "a second fill replaces the first";
        }
        ASSERT_NE(dialog.Title(), nullptr);
        EXPECT_EQ(dialog.Title()->text, "Foundations");
        EXPECT_EQ(dialog.Title()->alignment, 18);
        for (int i = 0; i < LevelInfoDialog::kLines; ++i) {
            EXPECT_EQ(dialog.PlayLine(i)->text, c.shown[size_t(i)]) << i;
            EXPECT_EQ(dialog.PlayLine(i)->alignment, 10);
            EXPECT_EQ(dialog.GetCell(unsigned(i) + 1, 0).widget, dialog.PlayLine(i));
        }
        EXPECT_EQ(dialog.GetFocus(), dialog.PlayLine(2));
    }
}

// An edit changes the strings of the first three texts and gives each the
// rectangle its line is shown in at the level's start, in fractions of the
// screen: a level with fewer gets default texts for the missing lines, and
// the fonts, alignments and the texts after the third stay as the level
// has them.
TEST_F(Dialogs, AnEditChangesOnlyTheStringsOfTheFirstThreeTexts)
{
    LevelText styled = MakeText("styled");
    styled.font = "small";
    styled.hAlign = "right";
    styled.x = 3;
    styled.w = 40;
    game->level.texts = {styled, MakeText("two")};
    LevelInfoDialog dialog;
    TextsTarget target;

    // Nothing to apply before the dialog holds inputs.
    dialog.ApplyEdit(target);
    EXPECT_TRUE(target.calls.empty());

    ASSERT_TRUE(dialog.SetLevelForEdit(*game));
    EXPECT_EQ(dialog.GetChildren().size(), 4u);
    EXPECT_EQ(dialog.Title()->alignment, 10);
    EXPECT_EQ(dialog.GetFocus(), dialog.EditLine(2));
    EXPECT_EQ(dialog.EditLine(0)->text, "styled");
    EXPECT_EQ(dialog.EditLine(2)->text, "");
    dialog.EditLine(2)->text = "three";
    dialog.ApplyEdit(target);
    ASSERT_EQ(target.calls.size(), 1u);
    const std::vector<LevelText>& sent = target.calls[0];
    ASSERT_EQ(sent.size(), 3u);
    const struct {
        const char* string;
        const char* font;
        const char* hAlign;
    } expected[3] = {{"styled", "small", "right"}, {"two", "big", "left"}, {"three", "big", "left"}};
    // The lines where the playing view shows them.
    LevelInfoDialog shown;
    ASSERT_TRUE(shown.SetLevel(*game));
    float screen[2];
    GetScreenSize(screen);
    ASSERT_GT(screen[0], 0.0f);
    shown.PlaceForPlay(screen[0]);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const LevelText& text = sent[size_t(i)];
        EXPECT_EQ(text.string, expected[i].string);
        EXPECT_EQ(text.font, expected[i].font);
        EXPECT_EQ(text.hAlign, expected[i].hAlign);
        EXPECT_EQ(text.vAlign, "top");
        const Widget& line = *shown.PlayLine(i);
        EXPECT_FLOAT_EQ(text.x * screen[0], float(line.GetAbsoluteX()));
        EXPECT_FLOAT_EQ(text.y * screen[1], float(line.GetAbsoluteY()));
        EXPECT_FLOAT_EQ(text.w * screen[0], float(line.width));
        EXPECT_FLOAT_EQ(text.h * screen[1], float(line.height));
        EXPECT_GT(line.width, 400);
        EXPECT_EQ(line.height, 32);
    }
    EXPECT_LT(sent[0].y, sent[1].y);
    // Three empty inputs give three empty texts.
    for (int i = 0; i < 3; ++i)
        dialog.EditLine(i)->text = "";
    dialog.ApplyEdit(target);
    ASSERT_EQ(target.calls.size(), 2u);
    for (const LevelText& t : target.calls[1])
        EXPECT_EQ(t.string, "");

    // Texts after the third are kept, with their attributes.
    LevelText fourth = MakeText("fourth");
    fourth.font = "small";
    game->level.texts = {styled, MakeText("two"), MakeText("three"), fourth};
    ASSERT_TRUE(dialog.SetLevelForEdit(*game));
    dialog.EditLine(0)->text = "first";
    dialog.ApplyEdit(target);
    ASSERT_EQ(target.calls.size(), 3u);
    ASSERT_EQ(target.calls[2].size(), 4u);
    EXPECT_EQ(target.calls[2][0].string, "first");
    EXPECT_EQ(target.calls[2][0].font, "small");
    EXPECT_EQ(target.calls[2][3].string, "fourth");
    EXPECT_EQ(target.calls[2][3].font, "small");

    // After a fill for play the inputs are gone: applying does nothing (and
    // reads no deleted input).
    ASSERT_TRUE(dialog.SetLevel(*game));
    EXPECT_EQ(dialog.EditLine(0), nullptr);
    dialog.ApplyEdit(target);
    EXPECT_EQ(target.calls.size(), 3u);
}

} // namespace
