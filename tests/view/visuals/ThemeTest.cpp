/*
 * Checks how a theme behaves, on small XML files written to a temporary folder. Its data sits in
 * two places: the Theme object holds lists such as bricks and music, while items, balls and
 * effects are in global tables that loading and saving also go through. The fixture therefore
 * clears the global definitions around each case, and some tests end a theme's life in an inner
 * block before looking at the tables. The dump tests clear the log, call DumpEffects and compare
 * the captured lines.
 */
#include "game/Game.h"
#include "game/BrickType.h"
#include "game/GameDescription.h"
#include "scene/SceneNode.h"
#include "view/visuals/BallType.h"
#include "view/visuals/ItemType.h"
#include "view/visuals/ParticleEffectType.h"
#include "view/visuals/PresentationTables.h"
#include "view/visuals/SoundEffectType.h"
#include "view/visuals/Theme.h"

#include "game/LogCapture.h"
#include "game/WorkingFolder.h"
#include "view/visuals/VisualsTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

namespace {

class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override { visuals_test::ClearGlobalDefinitions(); }
    // Later cases see the global definitions as a new program does.
    void TearDown() override { visuals_test::ClearGlobalDefinitions(); }
    // Returns the full path, so the call can stand directly inside LoadFromFile.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = folder / name;
        WriteWholeFile(path, text);
        return path;
    }
    // The dump's lines, from its first line on.
    std::vector<std::string> DumpLines() const
    {
        std::vector<std::string> lines = log.Lines();
        // Drops whatever was logged ahead of the dump. If no dump was written, all lines are
        // removed and the comparison with the expected lines fails.
        while (!lines.empty() && lines.front() != "******** Effect dump ************")
            lines.erase(lines.begin());
        return lines;
    }

    testing_support::TempFolder folder;
    LogCapture log;
};

// The fixed lines of a dump in their order, from the opening line to the closing one. The tests
// refer to them by index, so [1] is the general section and [3] the bricks.
const char* const kSections[] = {"******** Effect dump ************", "**** General *****", "**** Balls *****",
                                 "**** Bricks *****", "********************"};

} // namespace

TEST_F(ThemeTest, ANewThemeHasItsDefaultsAndRestoresTheGlobalNames)
{
    // Changed before the theme exists, so the expected names below can come only from its
    // constructor.
    ItemType::Get(5)->name = "changed";
    BallType::Get(2)->state = "changed";
    Theme theme;
    EXPECT_EQ(ItemType::Get(5)->name, "SpeedyBalls");
    EXPECT_EQ(ItemType::Get(6)->name, "SlowmoBalls");
    EXPECT_EQ(ItemType::Get(0)->name, "Random");
    EXPECT_EQ(ItemType::Get(31)->name, "Random power");
    EXPECT_EQ(BallType::Get(2)->state, "FireNormal");
    EXPECT_EQ(BallType::Get(6)->state, "HeavyNormal");
    // A new theme starts with one track that has an empty file name, not with an empty list.
    ASSERT_EQ(theme.music.size(), 1u);
    EXPECT_EQ(theme.music[0].file, "");
    EXPECT_TRUE(theme.backgrounds.empty());
    EXPECT_TRUE(theme.bricks.empty());
}

TEST_F(ThemeTest, GetBrickVisualAppendsOneEntryWithOneEmptyModel)
{
    Theme theme;
    BrickTheme& entry = theme.GetBrickVisual(4);
    EXPECT_EQ(entry.brickTypeId, 4);
    ASSERT_EQ(entry.visuals.size(), 1u);
    EXPECT_EQ(entry.visuals[0].GetFile(), "");
    EXPECT_FALSE(entry.visuals[0].GetDoLoad());
    EXPECT_TRUE(entry.ballBounceEffects.Empty() && entry.ballDestroyEffects.Empty() && entry.destroyEffects.Empty());
    EXPECT_EQ(theme.bricks.size(), 1u);
    // Asking again finds it; other ids append, and earlier entries stay put.
    EXPECT_EQ(&theme.GetBrickVisual(4), &entry);
    // Forty more entries are enough to make a plain vector move its contents. The first entry must
    // keep its address all the same, as callers hold on to the reference; 1 + 40 gives the 41
    // below.
    for (int id = 0; id < 40; ++id)
        theme.GetBrickVisual(100 + id);
    EXPECT_EQ(&theme.GetBrickVisual(4), &entry);
    EXPECT_EQ(theme.bricks.size(), 41u);
}

TEST_F(ThemeTest, ListsReadOnlyTheirEntryTagsAndKeepDuplicates)
{
    Theme theme;
    const std::string path = Write("t.xml", "<xml><theme respository=\"r\">"
                                            "<music><file file=\"a.ogg\" /><file file=\"b.ogg\" /></music>"
                                            "<bricks><brick brickTypeId=2 /><wall brickTypeId=5 />"
                                            "<brick brickTypeId=2><visuals><file file=\"x.hi\" /></visuals></brick>"
                                            "</bricks></theme></xml>");
    ASSERT_TRUE(theme.LoadFromFile(path.c_str()));
    // Two tracks, not three: the empty one a new theme starts with is replaced by those read.
    ASSERT_EQ(theme.music.size(), 2u);
    EXPECT_EQ(theme.music[1].file, "b.ogg");
    EXPECT_EQ(theme.respository, "r");
    // The "wall" element is passed over although it has a brickTypeId, and the two bricks with id
    // 2 are both kept. A lookup by id gives the first of them.
    ASSERT_EQ(theme.bricks.size(), 2u);
    EXPECT_EQ(&theme.GetBrickVisual(2), &theme.bricks[0]);
    EXPECT_EQ(theme.bricks[1].visuals.size(), 1u);
    // Still two: the lookup above found its entry and appended none.
    EXPECT_EQ(theme.bricks.size(), 2u);

    // Without a "music" element no track is left.
    ASSERT_TRUE(theme.LoadFromFile(Write("u.xml", "<xml><theme /></xml>").c_str()));
    EXPECT_TRUE(theme.music.empty());
    EXPECT_TRUE(theme.bricks.empty());
    // A file that does not parse, or has no theme, leaves it as it was.
    theme.respository = "kept";
    EXPECT_FALSE(theme.LoadFromFile(Write("bad.xml", "<xml><theme").c_str()));
    // A file that parses but holds no theme counts as success, so the return value does not tell
    // whether anything was read.
    EXPECT_TRUE(theme.LoadFromFile(Write("none.xml", "<xml><other /></xml>").c_str()));
    EXPECT_EQ(theme.respository, "kept");
}

TEST_F(ThemeTest, AnItemChildChangesOnlyThatItemUntilTheNextTheme)
{
    Theme theme;
    ASSERT_TRUE(theme.LoadFromFile(
        Write("t.xml", "<xml><theme><item_5 name=\"Faster\" executeText=\"Speed!\" /></theme></xml>").c_str()));
    EXPECT_EQ(ItemType::Get(5)->name, "Faster");
    EXPECT_EQ(ItemType::Get(5)->executeText, "Speed!");
    EXPECT_EQ(ItemType::Get(4)->name, "BonusScore");
    EXPECT_EQ(ItemType::Get(6)->executeText, "");
    Theme another;
    EXPECT_EQ(ItemType::Get(5)->name, "SpeedyBalls");
    // A new theme puts the names back but leaves the other texts: "Speed!" outlives the theme that
    // set it.
    EXPECT_EQ(ItemType::Get(5)->executeText, "Speed!");
}

TEST_F(ThemeTest, SaveLoadSaveGivesTheSameFile)
{
    const std::string first = folder / "first.xml";
    const std::string second = folder / "second.xml";
    {
        Theme theme;
        theme.respository = "repo";
        theme.backgrounds.emplace_back("data/backgrounds/none.hi");
        // Fills the track that a new theme already has; appending both would leave an empty one in
        // front.
        theme.music[0].file = "data/sound/music/x.ogg";
        theme.music.emplace_back("data/sound/music/y.ogg");
        theme.missile.SetFile("data/m.hi");
        theme.explosion.Add(70);
        theme.explosion.Add(3);
        // The new entry comes with one empty model, so after the next line it has two, and the
        // empty one has to survive saving as well.
        BrickTheme& brick = theme.GetBrickVisual(1);
        brick.visuals.emplace_back("data/b.hi");
        brick.destroyEffects.Add(65);
        ItemType::Get(9)->executeText = "Bigger pad";
        ItemType::Get(9)->infoText = "The pad grows.";
        BallType::Get(3)->padBounceEffects.Add(12);
        ParticleEffectType::Get(1)->SetName("sparks");
        ASSERT_TRUE(theme.SaveToFile(first.c_str()));
    }
    // The tables outlive the first theme. Without this reset the values expected below could be
    // leftovers rather than what was read from the file.
    BallType::Get(3)->padBounceEffects.GetIds().clear();
    ItemType::Get(9)->executeText = "";
    {
        Theme theme;
        ASSERT_TRUE(theme.LoadFromFile(first.c_str()));
        EXPECT_EQ(ItemType::Get(9)->executeText, "Bigger pad");
        ASSERT_EQ(BallType::Get(3)->padBounceEffects.GetIds().size(), 1u);
        ASSERT_EQ(theme.explosion.GetIds().size(), 2u);
        EXPECT_EQ(theme.explosion.GetIds()[0].GetId(), 70u);
        ASSERT_TRUE(theme.SaveToFile(second.c_str()));
    }
    BallType::Get(3)->padBounceEffects.GetIds().clear();
    const std::string a = ReadWholeFile(first), b = ReadWholeFile(second);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // These are the last entries of their tables, and apart from the repository name none was set
    // here, so unchanged entries are written to the file too.
    for (const char* key : {"item_31", "ball_6", "soundEffect_63", "particleEffect_63", "respository=\"repo\""})
        EXPECT_NE(a.find(key), std::string::npos) << key;
}

TEST_F(ThemeTest, ADumpOfUnusedListsIsTheSectionLinesOnly)
{
    Theme theme;
    // The brick entry has three empty, unused lists, and none of them may add a line to the dump.
    theme.GetBrickVisual(0);
    Game game(nullptr);
    Log::Clear();
    theme.DumpEffects(game);
    EXPECT_EQ(DumpLines(), std::vector<std::string>(std::begin(kSections), std::end(kSections)));
}

TEST_F(ThemeTest, TheDumpEndsWithDuplicateAndUnknownEntriesAndAddsNone)
{
    Theme theme;
    Game game(nullptr);
    BrickType plain;
    plain.name = "plain";
    game.description.brickTypes.assign(1, plain);
    // Entries are appended directly, since GetBrickVisual(0) would return the first one again
    // instead of making a duplicate. The description has one brick type, so id 0 is printed as
    // "plain" and id -3 by its number.
    for (int id : {0, 0, -3}) {
        theme.bricks.emplace_back();
        theme.bricks.back().brickTypeId = id;
        theme.bricks.back().destroyEffects.Add(64);
        // Id 64 is particle effect 0, named "boom" below, while no effect has id 999, which must
        // be reported without ending the list.
        theme.bricks.back().destroyEffects.Add(999);
        theme.bricks.back().destroyEffects.CountUse();
    }
    ParticleEffectType::Get(0)->SetName("boom");
    theme.gunSparcs.Add(1);
    theme.gunSparcs.CountUse();
    theme.gunSparcs.CountUse();
    SoundEffectType::Get(1)->SetName("spark");
    Log::Clear();
    theme.DumpEffects(game);
    // Dumping must look entries up without adding any, even for an id the description does not
    // know.
    EXPECT_EQ(theme.bricks.size(), 3u);
    const std::vector<std::string> expected = {kSections[0],
                                               kSections[1],
                                               "Spawn Ball Effects ( 2 uses )",
                                               " \t\t: spark",
                                               kSections[2],
                                               kSections[3],
                                               "plain(brick destroyed) ( 1 uses )",
                                               " \t\t: boom",
                                               " \t\t: (no effect with id 999)",
                                               "plain(brick destroyed) ( 1 uses )",
                                               " \t\t: boom",
                                               " \t\t: (no effect with id 999)",
                                               "brick type -3(brick destroyed) ( 1 uses )",
                                               " \t\t: boom",
                                               " \t\t: (no effect with id 999)",
                                               kSections[4]};
    EXPECT_EQ(DumpLines(), expected);
}

TEST_F(ThemeTest, ADestroyedThemeLetsGoOfModelsButKeepsTheirFiles)
{
    // Names from data are relative to the working folder.
    WorkingFolder here(folder / "");
    const std::string model = "ball.hi";
    // The smallest tree that can be told apart: its one node is named "ball", and the checks below
    // ask for that name to see that the file was really loaded.
    Write(model, "NODE_BEGIN NAME ball TYPE Dummy NODE_END");
    {
        Theme theme;
        ASSERT_TRUE(theme.LoadFromFile(
            Write("t.xml", "<xml><theme><ball_1><file file=\"" + model + "\" /></ball_1></theme></xml>").c_str()));
        ASSERT_TRUE(BallType::Get(1)->file.HasTree());
        EXPECT_EQ(BallType::Get(1)->file.GetInstance()->GetName(), "ball");
    }
    // The reference goes to the global table, so it stays valid after the theme above is gone.
    ModelRef& file = BallType::Get(1)->file;
    EXPECT_FALSE(file.HasTree());
    EXPECT_TRUE(file.GetDoLoad());
    // A later theme that does not name ball 1 still shows its model.
    Theme next;
    ASSERT_TRUE(next.LoadFromFile(Write("u.xml", "<xml><theme /></xml>").c_str()));
    EXPECT_EQ(file.GetFile(), model);
    // The tree was dropped with the first theme, so this call loads the file anew by its relative
    // name. The working folder must still be in place here.
    EXPECT_EQ(file.GetInstance()->GetName(), "ball");
    // Takes the file name out of the global table again, because the temporary folder that holds
    // the model goes away with this test.
    file.SetFile("");
}
