/*
 * Checks how a level list answers questions about its entries and how it survives a trip through
 * its XML file. Lookups depend on entry order: an entry with an empty game or pack takes the last
 * one named before it, and the level after the last is the first. The in-memory tests start from a
 * shared four-level fixture or an empty list. The file tests write into a temporary folder, load,
 * compare the entries or the log, and save again. The last test applies the same calls to the list
 * the game ships with.
 */
#include "game/LevelList.h"

#include "LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

namespace {

// The defaults describe a bare entry: an empty game or pack means "as before" to the lookups, not
// "none".
LevelEntry Entry(const char* name, const char* game = "", const char* pack = "", int screenshot = 0)
{
    LevelEntry entry;
    entry.name = name;
    entry.game = game;
    entry.pack = pack;
    entry.hasScreenshot = screenshot;
    return entry;
}

// L1 (game g1, pack p1), L2, L3 (game g2), L4.
class FourLevels : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so a test may edit the list without
    // affecting the others.
    FourLevels()
    {
        list.levels = {Entry("L1", "g1", "p1"), Entry("L2"), Entry("L3", "g2"), Entry("L4")};
    }
    LevelList list;
};

// The expected answers for one queried name. An index of -1 stands for a name that is not in the
// list.
struct InForceRow {
    const char* name;
    const char* game;
    const char* pack;
    const char* nextLevel;
    const char* nextGame;
    int index;
};

class LevelListInForce : public FourLevels, public ::testing::WithParamInterface<InForceRow> {};

// The lookups carry game and pack forward separately. For L3 the game is its own g2, while the
// pack is still p1 from L1. The next game is the one in force at the following level, so L2 gives
// g2, and L4 wraps round to L1 and gives g1.
TEST_P(LevelListInForce, GameAndPackStayInForce)
{
    const InForceRow& row = GetParam();
    EXPECT_EQ(list.GetGameOf(row.name), row.game);
    EXPECT_EQ(list.GetPackOf(row.name), row.pack);
    EXPECT_EQ(list.GetNextLevel(row.name), row.nextLevel);
    EXPECT_EQ(list.GetNextGame(row.name), row.nextGame);
    EXPECT_EQ(list.IndexOf(row.name), row.index);
}

INSTANTIATE_TEST_SUITE_P(LevelList, LevelListInForce,
                         ::testing::Values(InForceRow{"L1", "g1", "p1", "L2", "g1", 0},
                                           InForceRow{"L2", "g1", "p1", "L3", "g2", 1},
                                           InForceRow{"L3", "g2", "p1", "L4", "g2", 2},
                                           InForceRow{"L4", "g2", "p1", "L1", "g1", 3},
                                           // Not listed: the whole list is walked, the first level follows.
                                           InForceRow{"elsewhere", "g2", "p1", "L1", "g1", -1},
                                           // Names compare exactly.
                                           InForceRow{"l2", "g2", "p1", "L1", "g1", -1}),
                         [](const ::testing::TestParamInfo<InForceRow>& info) {
                             return std::string(info.param.name) + "_" + std::to_string(info.index);
                         });

TEST_F(FourLevels, APackWithoutAGameStillChangesThePack)
{
    // With L3's game cleared, nothing after L1 names a game, so L4 falls back to g1 although the
    // pack has moved on to p2.
    list.levels[2].game = "";
    list.levels[2].pack = "p2";
    EXPECT_EQ(list.GetPackOf("L2"), "p1");
    EXPECT_EQ(list.GetPackOf("L3"), "p2");
    EXPECT_EQ(list.GetPackOf("L4"), "p2");
    EXPECT_EQ(list.GetGameOf("L4"), "g1");
}

TEST_F(FourLevels, AddLevelAppendsOnlyNewNames)
{
    // A name already listed leaves the list as it is, so a level cannot be added twice this way.
    list.AddLevel("L2");
    EXPECT_EQ(list.levels.size(), 4u);
    list.AddLevel("L5");
    ASSERT_EQ(list.levels.size(), 5u);
    EXPECT_EQ(list.levels[4].name, "L5");
    EXPECT_EQ(list.levels[4].game, "");
    EXPECT_EQ(list.levels[4].pack, "");
    EXPECT_EQ(list.levels[4].hasScreenshot, 0);
    // L4 used to wrap to L1. The appended entry now follows it and takes over the wrap.
    EXPECT_EQ(list.GetNextLevel("L4"), "L5");
    EXPECT_EQ(list.GetNextLevel("L5"), "L1");
}

// The field is a number, not a flag: 2 is non-zero yet counts as no screenshot, and so does a name
// that is not listed.
TEST_F(FourLevels, OnlyExactlyOneMeansAScreenshot)
{
    list.levels[0].hasScreenshot = 1;
    list.levels[1].hasScreenshot = 2;
    EXPECT_TRUE(list.HasScreenshot("L1"));
    EXPECT_FALSE(list.HasScreenshot("L2"));
    EXPECT_FALSE(list.HasScreenshot("L3"));
    EXPECT_FALSE(list.HasScreenshot("nowhere"));
}

TEST(LevelListEmpty, HasNoNextLevelAndDoesNotDivideByZero)
{
    LevelList list;
    // With nothing to step to, the queried name itself comes back.
    EXPECT_EQ(list.GetNextLevel("data/levels/x.lvl"), "data/levels/x.lvl");
    EXPECT_EQ(list.GetNextGame("data/levels/x.lvl"), "");
    EXPECT_EQ(list.GetGameOf("a"), "");
    EXPECT_EQ(list.GetPackOf("a"), "");
    EXPECT_EQ(list.IndexOf("a"), -1);
}

TEST(LevelListFile, WritesTheEntriesInKeyOrderAndReadsThemBack)
{
    TempFolder folder;
    const std::string path = folder / "data/Levels.xml";
    LevelList list;
    list.levels = {Entry("data/levels/a.lvl", "data/gamedescription.game", "First \"pack\" <1> & more", 1),
                   Entry("data/levels/b.lvl")};
    ASSERT_TRUE(list.Save(path.c_str()));
    // The comparison is byte for byte, so it fixes the layout too: attributes in alphabetical
    // order, two spaces between them, numbers with four decimals, empty strings written out, and
    // quotes, angle brackets and ampersands escaped.
    const char* const expected =
        "<xml>\n"
        "   <level_list>\n"
        "      <levels>\n"
        "         <level game=\"data/gamedescription.game\"  hasScreenshot=1.0000  name=\"data/levels/a.lvl\"  "
        "pack=\"First &quot;pack&quot; &lt;1&gt; &amp; more\" />\n"
        "         <level game=\"\"  hasScreenshot=0.0000  name=\"data/levels/b.lvl\"  pack=\"\" />\n"
        "      </levels>\n"
        "   </level_list>\n"
        "</xml>\n";
    EXPECT_EQ(ReadWholeFile(path), expected);

    LevelList loaded;
    EXPECT_FALSE(loaded.IsLoaded());
    ASSERT_TRUE(loaded.Load(path.c_str()));
    EXPECT_TRUE(loaded.IsLoaded());
    ASSERT_EQ(loaded.levels.size(), 2u);
    EXPECT_EQ(loaded.levels[0].pack, "First \"pack\" <1> & more");
    // The second entry was saved with an empty game, so this answer shows that inheritance still
    // works after loading.
    EXPECT_EQ(loaded.GetGameOf("data/levels/b.lvl"), "data/gamedescription.game");
    EXPECT_TRUE(loaded.HasScreenshot("data/levels/a.lvl"));
}

TEST(LevelListFile, AMissingFileLeavesTheListEmptyButLoaded)
{
    TempFolder folder;
    LevelList list;
    // An entry from before the load shows the difference between the two outcomes: a failed load
    // keeps it, while a file that parses but holds no levels clears it.
    list.levels = {Entry("stale")};
    EXPECT_FALSE(list.Load((folder / "none.xml").c_str()));
    EXPECT_TRUE(list.IsLoaded());
    EXPECT_EQ(list.levels.size(), 1u);
    WriteWholeFile(folder / "empty.xml", "<xml><level_list/></xml>");
    EXPECT_TRUE(list.Load((folder / "empty.xml").c_str()));
    EXPECT_TRUE(list.levels.empty());
}

// A name holding a NUL byte names no file (the system reads it only up to
// the NUL): its entry is dropped with a word, the others stay with the pack
// and game in force, and a save writes no NUL back.
TEST(LevelListFile, AnEntryWithANulInAnyNameIsRefusedAndNotWrittenBack)
{
    TempFolder folder;
    const std::string path = folder / "data/Levels.xml";
    // Built by count, because a string made from the literal "\0" would end at the NUL and be
    // empty.
    const std::string nul(1, '\0');
    WriteWholeFile(path, "<xml><level_list><levels>"
                         "<level name=\"data/levels/a.lvl\" game=\"g1\" pack=\"p1\" />"
                         "<level name=\"data/levels/b.lvl" + nul + "x\" game=\"g2\" pack=\"p2\" />"
                         "<level name=\"data/levels/c.lvl\" />"
                         "<level name=\"data/levels/d.lvl\" game=\"g" + nul + "\" />"
                         "<level name=\"data/levels/e.lvl\" pack=\"p" + nul + "\" />"
                         "<level name=\"data/levels/f.lvl\" />"
                         "</levels></level_list></xml>");
    LogCapture log;
    LevelList list;
    ASSERT_TRUE(list.Load(path.c_str()));
    std::vector<std::string> names;
    for (const LevelEntry& entry : list.levels)
        names.push_back(entry.name.Std());
    EXPECT_EQ(names, (std::vector<std::string>{"data/levels/a.lvl", "data/levels/c.lvl", "data/levels/f.lvl"}));
    // The logged name stops at the NUL, so the "x" behind it does not appear.
    EXPECT_EQ(log.Count("LevelList::Load : Refused the level 'data/levels/b.lvl' of '" + path +
                        "': a name holds a NUL character"),
              1);
    // One refusal each for b (name), d (game) and e (pack): a NUL in any of the three drops the
    // whole entry.
    EXPECT_EQ(log.Count("a name holds a NUL character"), 3);
    // What the dropped entry brought in is still in force after it.
    EXPECT_EQ(list.GetGameOf("data/levels/c.lvl"), "g2");
    EXPECT_EQ(list.GetPackOf("data/levels/c.lvl"), "p2");
    // The refused game of d does not take effect, so g2 from b still holds here.
    EXPECT_EQ(list.GetGameOf("data/levels/f.lvl"), "g2");

    ASSERT_TRUE(list.Save(path.c_str()));
    const std::string saved = ReadWholeFile(path);
    EXPECT_EQ(saved.find('\0'), std::string::npos);
    EXPECT_NE(saved.find("data/levels/f.lvl"), std::string::npos) << saved;
}

// The level list the game ships with.
TEST(ShippedLevelList, NamesItsLevelsAndStartsWithAGameDescription)
{
    // The source tree as the build names it: __FILE__ is relative when the
    // build folder lies inside the sources.
    const std::string path = std::string(VORLIX_SOURCE_DIR) + "/data/Levels.xml";
    LevelList list;
    ASSERT_TRUE(list.Load(path.c_str()));
    // Fatal on failure, because the next checks index the first entry.
    ASSERT_GE(list.levels.size(), 4u);
    EXPECT_EQ(list.levels[0].game, "data/gamedescription.game");
    EXPECT_FALSE(list.levels[0].pack.empty());
    for (const LevelEntry& entry : list.levels) {
        // 12 is the length of "data/levels/".
        EXPECT_EQ(entry.name.substr(0, 12), "data/levels/") << entry.name.Std();
        // The pointer difference is the entry's own position. A name listed at both 3 and 7 gets
        // one index for both, so one of the two comparisons fails.
        EXPECT_EQ(list.IndexOf(entry.name), &entry - list.levels.data()) << "listed twice: " << entry.name.Std();
    }
    // A campaign of packs: each names the description it is played with,
    // holds ten levels or more, and no pack name comes twice.
    std::vector<std::string> packs;
    // Runs parallel to packs: sizes[i] counts the levels from the one that names packs[i] up to
    // the next pack.
    std::vector<size_t> sizes;
    for (const LevelEntry& entry : list.levels) {
        if (!entry.pack.empty()) {
            EXPECT_EQ(std::count(packs.begin(), packs.end(), entry.pack.Std()), 0) << entry.pack.Std();
            EXPECT_FALSE(entry.game.empty()) << "pack " << entry.pack.Std() << " names no game description";
            packs.push_back(entry.pack.Std());
            sizes.push_back(0);
        }
        // Levels without a pack count towards the latest one, which relies on the first level
        // naming a pack.
        ++sizes.back();
    }
    EXPECT_GE(packs.size(), 4u);
    for (size_t i = 0; i < packs.size(); ++i)
        EXPECT_GE(sizes[i], 10u) << packs[i];
    // Kept in the form the menu's save writes, so saving it changes nothing.
    TempFolder folder;
    // Saved to a temporary folder, so the shipped file stays untouched and can serve as the
    // reference.
    ASSERT_TRUE(list.Save((folder / "Levels.xml").c_str()));
    EXPECT_EQ(ReadWholeFile(folder / "Levels.xml"), ReadWholeFile(path));
}

} // namespace
