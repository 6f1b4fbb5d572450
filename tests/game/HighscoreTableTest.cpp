/*
 * Checks the high score table both as a list in memory and as the file it saves and loads. The
 * fixture gives each test an empty per-user folder and a log of its own, so a first load finds no
 * file and later ones see just what the test wrote. A test fills the table by adding scores or by
 * writing the file by hand, then compares the entries as plain name and score pairs. Where saving
 * matters, a second table loads the file, so that nothing left in the first one's memory can pass
 * for saved data.
 */
#include "game/HighscoreTable.h"

#include "core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using testing_support::FileExists;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

namespace {

using Entries = std::vector<std::pair<std::string, unsigned>>;

// Keeps the list's own order, so one comparison checks names, scores and places together.
Entries EntriesOf(const HighscoreTable& table)
{
    Entries result;
    for (const HighscoreSession& session : table.entries)
        result.emplace_back(session.alias.Std(), session.totalScore);
    return result;
}

// A table in a fresh per-user folder, with the log beside it.
class HighscoreTableTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the log's folder exists by now.
    HighscoreTableTest() { Log::Create((m_logFolder / "test.log").c_str()); }

    std::string FilePath() const { return m_user / "Kestrine/Vorlix/data/highscore.score"; }
    std::string LogText() const { return ReadWholeFile(m_logFolder / "test.log"); }
    // Ten entries 1000 down to 100, names "s1000" ... "s100".
    void FillTen()
    {
        // Added from the lowest up, so each new score has to move to the front for the table to
        // match Ten().
        for (unsigned score = 100; score <= 1000; score += 100)
            table.AddScore(int(score), ("s" + std::to_string(score)).c_str());
    }
    Entries Ten() const
    {
        Entries result;
        // The unsigned counter cannot wrap here: after 100 it becomes 0, which ends the loop.
        for (unsigned score = 1000; score >= 100; score -= 100)
            result.emplace_back("s" + std::to_string(score), score);
        return result;
    }

    // Declared before the table, so the folder is there when the table is constructed and outlasts
    // it.
    TempFolder m_user{true};
    TempFolder m_logFolder;
    HighscoreTable table;
};

TEST_F(HighscoreTableTest, PathIsInThePerUserFolder)
{
    EXPECT_EQ(HighscoreTable::FilePath().Std(), FilePath());
}

TEST_F(HighscoreTableTest, FirstStartGivesTheDefaultsAndSavesThem)
{
    // A missing file makes Load return false, but it is no damaged file, so no ".bad" copy may
    // appear.
    EXPECT_FALSE(table.Load());
    EXPECT_EQ(table.playerName, "your name");
    EXPECT_EQ(table.lastLevel, "");
    EXPECT_EQ(table.startLifes, 2);
    EXPECT_EQ(table.startScore, 0);
    EXPECT_EQ(table.difficulty, 1.0f);
    EXPECT_TRUE(table.entries.empty());
    EXPECT_FALSE(FileExists(FilePath() + ".bad"));

    ASSERT_TRUE(table.Save());
    // The whole text is compared, which fixes the layout too: attributes in alphabetical order,
    // whole numbers with four decimals, and an empty list as a single closed tag.
    EXPECT_EQ(ReadWholeFile(FilePath()),
              "<xml>\n"
              "   <highscore difficulty=1.0000  lastLevel=\"\"  playerName=\"your name\"  startLifes=2.0000  "
              "startScore=0.0000 >\n"
              "      <sessions/>\n"
              "   </highscore>\n"
              "</xml>\n");
}

TEST_F(HighscoreTableTest, ANewScoreTakesItsPlaceAndTheTenthDrops)
{
    FillTen();
    ASSERT_EQ(EntriesOf(table), Ten());
    table.AddScore(550, "A");
    Entries expected = Ten();
    // Five scores, 1000 down to 600, beat 550, so it lands at index 5; the list is then eleven
    // long and "s100" falls off.
    expected.insert(expected.begin() + 5, {"A", 550});
    expected.pop_back();
    EXPECT_EQ(EntriesOf(table), expected);
}

TEST_F(HighscoreTableTest, AnEqualScoreGoesAfterTheListedOnes)
{
    FillTen();
    // Equal to the last of ten, the new 100 would be eleventh and is cut, leaving the table as it
    // was.
    table.AddScore(100, "B");
    EXPECT_EQ(EntriesOf(table), Ten());
    table.AddScore(500, "C");
    const Entries entries = EntriesOf(table);
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[5], (std::pair<std::string, unsigned>("s500", 500)));
    EXPECT_EQ(entries[6], (std::pair<std::string, unsigned>("C", 500)));
    EXPECT_EQ(entries[9], (std::pair<std::string, unsigned>("s200", 200)));
}

// The expected scoreAbove is the next higher score in the table, or the asked score itself when
// nothing beats it.
struct RankCase {
    unsigned score;
    int rank;
    unsigned scoreAbove;
};

class HighscoreRank : public HighscoreTableTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(HighscoreRank, CountsTheScoresAbove)
{
    FillTen();
    // A value no case expects, so a call that failed to write it would show.
    unsigned above = 12345;
    EXPECT_EQ(table.GetRank(GetParam().score, above), GetParam().rank);
    EXPECT_EQ(above, GetParam().scoreAbove);
}

// The rank is one more than the number of strictly higher scores. 550 has five above it, so rank 6
// with 600 next; 500 also ranks 6, because the listed 500 does not count, although AddScore would
// put it seventh. 50 ranks 11, beyond the ten the table keeps.
INSTANTIATE_TEST_SUITE_P(HighscoreTable, HighscoreRank,
                         ::testing::Values(RankCase{550, 6, 600}, RankCase{2000, 1, 2000}, RankCase{50, 11, 100},
                                           RankCase{1000, 1, 1000}, RankCase{500, 6, 600}, RankCase{100, 10, 200}),
                         [](const ::testing::TestParamInfo<RankCase>& info) {
                             return "Score" + std::to_string(info.param.score);
                         });

TEST_F(HighscoreTableTest, EmptyTableRanksFirstAndTakesAZeroScore)
{
    unsigned above = 7;
    EXPECT_EQ(table.GetRank(0, above), 1);
    EXPECT_EQ(above, 0u);
    table.AddScore(0, "Zero");
    EXPECT_EQ(EntriesOf(table), (Entries{{"Zero", 0}}));
    // One variable passed for both arguments.
    unsigned both = 0;
    EXPECT_EQ(table.GetRank(both, both), 1);
}

TEST_F(HighscoreTableTest, AFileIsReadAsItStandsAndSortedAtTheNextScore)
{
    std::string sessions;
    // Unsorted, two more than the table keeps, and with 300 twice to show how ties are ordered.
    const unsigned scores[12] = {5, 90, 40, 1200, 7, 300, 300, 64, 1, 999, 20, 450};
    for (int i = 0; i < 12; ++i)
        sessions += "<session alias=\"p" + std::to_string(i) + "\" totalScore=" + std::to_string(scores[i]) + " />";
    WriteWholeFile(FilePath(), "<xml><highscore startLifes=4><sessions>" + sessions + "</sessions></highscore></xml>");
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(table.startLifes, 4);
    EXPECT_EQ(table.playerName, "your name");
    ASSERT_EQ(table.entries.size(), 12u);
    EXPECT_EQ(EntriesOf(table)[3], (std::pair<std::string, unsigned>("p3", 1200)));

    // Read as it stands, twelve long, the table still tells the place the
    // next score takes once sorted and cut.
    EXPECT_EQ(table.PlaceOf(1), 0u);
    // Place 0 means the score would not stay in the table. 7 has nine higher scores and one equal
    // before it, so it would be eleventh; 20 has eight higher and one equal, so it is tenth; 300
    // comes after three higher and two equal, so sixth.
    EXPECT_EQ(table.PlaceOf(7), 0u);
    EXPECT_EQ(table.PlaceOf(20), 10u);
    EXPECT_EQ(table.PlaceOf(41), 8u);
    EXPECT_EQ(table.PlaceOf(300), 6u);
    table.AddScore(300, "new");
    // The tied "p5" and "p6" keep their file order with "new" behind them; of the thirteen, the
    // scores 7, 5 and 1 are cut.
    EXPECT_EQ(EntriesOf(table), (Entries{{"p3", 1200},
                                         {"p9", 999},
                                         {"p11", 450},
                                         {"p5", 300},
                                         {"p6", 300},
                                         {"new", 300},
                                         {"p1", 90},
                                         {"p7", 64},
                                         {"p2", 40},
                                         {"p10", 20}}));
}

TEST_F(HighscoreTableTest, SavedGameAndScoresSurviveASaveAndLoad)
{
    FillTen();
    table.lastLevel = "data/levels/level03.lvl";
    table.startLifes = 5;
    // This is 2 to the power 24, the end of the range in which a float holds every whole number.
    table.startScore = 16777216;
    table.difficulty = 1.5f;
    table.playerName = "Ann";
    // Quotes, angle brackets and ampersands must not break the file.
    table.AddScore(750, "J\"W\" <3 &");
    ASSERT_TRUE(table.Save());
    // Looks at the raw file, since loading it back alone would not show how the name was escaped.
    EXPECT_NE(ReadWholeFile(FilePath()).find("alias=\"J&quot;W&quot; &lt;3 &amp;\""), std::string::npos);

    HighscoreTable loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.lastLevel, "data/levels/level03.lvl");
    EXPECT_EQ(loaded.startLifes, 5);
    EXPECT_EQ(loaded.startScore, 16777216);
    EXPECT_EQ(loaded.difficulty, 1.5f);
    EXPECT_EQ(loaded.playerName, "Ann");
    EXPECT_EQ(EntriesOf(loaded), EntriesOf(table));
    EXPECT_EQ(EntriesOf(loaded)[3].first, "J\"W\" <3 &");
}

TEST_F(HighscoreTableTest, ADamagedFileIsSetAsideBeforeDefaultsAreSavedOverIt)
{
    // The name's quote is never closed, so the file cannot be parsed.
    const std::string damaged = "<xml><highscore playerName=\"unterminated><sessions>";
    WriteWholeFile(FilePath(), damaged);
    EXPECT_FALSE(table.Load());
    EXPECT_EQ(table.playerName, "your name");
    EXPECT_TRUE(table.entries.empty());
    EXPECT_FALSE(FileExists(FilePath()));
    EXPECT_EQ(ReadWholeFile(FilePath() + ".bad"), damaged);
    EXPECT_NE(LogText().find("SetAsideBadFile : '" + FilePath() + "' could not be read and was kept as '" +
                             FilePath() + ".bad'"),
              std::string::npos);

    table.AddScore(10, "after");
    ASSERT_TRUE(table.Save());
    // Saving the new table must leave the set-aside copy untouched.
    EXPECT_EQ(ReadWholeFile(FilePath() + ".bad"), damaged);
    HighscoreTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(EntriesOf(reloaded), (Entries{{"after", 10}}));
}

// A hand-edited file: quoted numbers are numbers, an alias written as a
// number is its text, a value that is no number keeps the default with a
// line naming the file and key, and a large score comes back exact after
// a save.
TEST_F(HighscoreTableTest, HandEditedValuesReadAsTheySayAndScoresStayExact)
{
    WriteWholeFile(FilePath(), "<xml><highscore startLifes=\"many\" startScore=\"4200\" difficulty=\"1.5\" "
                               "playerName=42><sessions><session alias=007 totalScore=\"123456789\" />"
                               "<session alias=\"Ann\" totalScore=\"lots\" /></sessions></highscore></xml>");
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(table.startLifes, 2);
    EXPECT_EQ(table.startScore, 4200);
    EXPECT_EQ(table.difficulty, 1.5f);
    EXPECT_EQ(table.playerName, "42");
    // The alias keeps its leading zeros because it is taken as text, and "lots" falls back to 0. A
    // float would turn 123456789 into 123456792, so this score shows any loss of precision.
    EXPECT_EQ(EntriesOf(table), (Entries{{"007", 123456789u}, {"Ann", 0u}}));
    for (const char* key : {"startLifes", "totalScore"})
        EXPECT_NE(LogText().find("XMLNode::GetDouble : '" + std::string(key) + "' of '"), std::string::npos) << key;
    EXPECT_NE(LogText().find("' in '" + FilePath() + "' is no number: 'many'; the default is kept"), std::string::npos)
        << LogText();

    ASSERT_TRUE(table.Save());
    HighscoreTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(EntriesOf(reloaded), EntriesOf(table));
    EXPECT_EQ(reloaded.playerName, "42");
}

} // namespace
