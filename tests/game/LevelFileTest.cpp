/*
 * Checks that level files survive loading and saving, and that incomplete, broken, oversized or
 * refused ones leave the game in a known state. Texts put together by the helpers are written
 * under a temporary folder and loaded through game.level.Load. The results are read from
 * game.bricks and game.level, and some tests save and read them again. Saved text is read back
 * through UserCopyOf rather than from the name that was passed in. The fixture loads the brick
 * types before a test loads its level, and log counts add up over a whole test. The last test
 * works on the shipped levels in the source tree instead.
 */
#include "game/Level.h"
#include "core/Directories.h"
#include "game/Animation.h"
#include "game/Brick.h"
#include "game/EntityPools.h"
#include "game/Game.h"

#include "LogCapture.h"
#include "WorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace {

using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

// Keys stand in alphabetical order with two spaces between them, numbers have four decimals, and
// empty lists are single closed tags. Both the save of a new Level and the shipped level04.lvl are
// compared with this text, so a changed default or number format has to be changed in all of them
// together.
const char* const kFreshLevel = "<xml>\n"
                                "   <level acceleration=0.0500  background=0.0000  gravity=0.0500  height=75.0000  "
                                "maxspeed=135.0000  music=0.0000  normalspeed=35.0000 >\n"
                                "      <bricks/>\n"
                                "      <groups/>\n"
                                "      <texts/>\n"
                                "      <animation_tree>\n"
                                "         <nodes/>\n"
                                "      </animation_tree>\n"
                                "   </level>\n"
                                "</xml>\n";

// The indent and the space before the slash count only in CanonicalLevel, which is compared byte
// for byte. The other tests pass attributes in any order and spacing, since they are only read.
std::string BrickLine(const std::string& attributes)
{
    return "         <brick " + attributes + " />\n";
}

// The identity rotation. It has no space at either end, so callers add their own separators. Tests
// that only load bricks need it too, because rotation keys left out read as 0 and not as identity.
const std::string kPlainRotation = "r00=1.0000  r01=0.0000  r02=0.0000  r10=0.0000  r11=1.0000  r12=0.0000  "
                                   "r20=0.0000  r21=0.0000  r22=1.0000";

// The array must hold at least count entries. The count may differ from twelve, which lets a test
// write a list that is too long.
std::string Groups(const int* nodes, int count)
{
    std::string text = "      <groups>\n";
    // The decimals are pasted onto the whole number to match the writer's form, so node 3 becomes
    // "3.0000".
    for (int i = 0; i < count; ++i)
        text += "         <group animation=" + std::to_string(nodes[i]) + ".0000 />\n";
    return text + "      </groups>\n";
}

// A level in exactly the form the writer gives it: bricks of two groups, one
// turned a quarter about z, one with a drop item and one exploding, twelve
// groups, two texts and a tree of two nodes.
std::string CanonicalLevel()
{
    // Only group 1 follows node 1, the others follow node 0. There must be exactly twelve entries,
    // as loading brings any other number to twelve and the saved text would then differ from this
    // one.
    const int nodes[12] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Node 0 lists itself and node 1 as children. Node 1 moves from x -5 to x 5, and the tests of
    // group movement and of node removal rely on these values.
    return "<xml>\n"
           "   <level acceleration=0.1000  background=2.0000  gravity=0.0000  height=80.0000  maxspeed=120.0000  "
           "music=1.0000  normalspeed=30.0000 >\n"
           "      <bricks>\n" +
           BrickLine("dropitem=\"\"  explode=0.0000  group=0.0000  " + kPlainRotation +
                 "  type=0.0000  x=10.0000  y=50.0000  z=0.0000") +
           BrickLine("dropitem=\"MultiBallPowerUp\"  explode=0.0000  group=1.0000  r00=0.0000  r01=1.0000  r02=0.0000  "
                 "r10=-1.0000  r11=0.0000  r12=0.0000  r20=0.0000  r21=0.0000  r22=1.0000  type=1.0000  x=20.2500  "
                 "y=55.5000  z=-2.0000") +
           BrickLine("dropitem=\"\"  explode=1.0000  group=1.0000  " + kPlainRotation +
                 "  type=5.0000  x=30.0000  y=60.0000  z=0.0000") +
           "      </bricks>\n" + Groups(nodes, 12) +
           "      <texts>\n"
           "         <text font=\"big\"  h=0.1000  hAlign=\"center\"  string=\"Level one\"  vAlign=\"top\"  w=0.5000  "
           "x=0.2500  y=0.1000 />\n"
           "         <text font=\"small\"  h=0.0500  hAlign=\"left\"  string=\"Good luck\"  vAlign=\"bottom\"  "
           "w=0.3000  x=0.0000  y=0.9000 />\n"
           "      </texts>\n"
           "      <animation_tree>\n"
           "         <nodes>\n"
           "            <animation_tree_node index=0.0000  parent=0.0000 >\n"
           "               <children>\n"
           "                  <index ix=0.0000 />\n"
           "                  <index ix=1.0000 />\n"
           "               </children>\n"
           "               <animation BSpline=0.0000 >\n"
           "                  <keyframes>\n"
           "                     <key m_time=1.0000  pitch=0.0000  qw=1.0000  qx=0.0000  qy=0.0000  qz=0.0000  "
           "roll=0.0000  x=0.0000  y=0.0000  yaw=0.0000  z=0.0000 />\n"
           "                  </keyframes>\n"
           "               </animation>\n"
           "            </animation_tree_node>\n"
           "            <animation_tree_node index=1.0000  parent=0.0000 >\n"
           "               <children/>\n"
           "               <animation BSpline=0.0000 >\n"
           "                  <keyframes>\n"
           "                     <key m_time=2.0000  pitch=0.0000  qw=1.0000  qx=0.0000  qy=0.0000  qz=0.0000  "
           "roll=0.0000  x=-5.0000  y=0.0000  yaw=0.0000  z=0.0000 />\n"
           "                     <key m_time=2.0000  pitch=0.0000  qw=1.0000  qx=0.0000  qy=0.0000  qz=0.0000  "
           "roll=0.0000  x=5.0000  y=0.0000  yaw=0.0000  z=0.0000 />\n"
           "                  </keyframes>\n"
           "               </animation>\n"
           "            </animation_tree_node>\n"
           "         </nodes>\n"
           "      </animation_tree>\n"
           "   </level>\n"
           "</xml>\n";
}

// A game with the shipped brick types, working in a temporary folder.
class LevelFile : public ::testing::Test {
protected:
    LevelFile() : here(folder.Path())
    {
        // The description is loaded by a relative name, so a copy has to lie in the temporary
        // folder first.
        WriteWholeFile(folder / "data/rules.game", ReadWholeFile(std::string(VORLIX_SOURCE_DIR) +
                                                                 "/data/gamedescription.game"));
        // Brick records name their types by number, so the types are loaded here, ahead of any
        // level.
        game.description.Load("data/rules.game");
    }
    // A level file with just these bricks and groups.
    void WriteLevel(const std::string& name, const std::string& bricks, const std::string& groups = "")
    {
        // With no groups given, the groups element is missing altogether rather than empty. The
        // level tag has no attributes, and the bricks text must bring its own line ends.
        WriteWholeFile(folder / name, "<xml>\n <level>\n  <bricks>\n" + bricks + "  </bricks>\n" + groups +
                                          " </level>\n</xml>\n");
    }
    // The order of these members matters: the working folder is built from the path of the
    // temporary one, so that must exist first. Destruction runs the other way, and the game goes
    // before the folders it works in.
    TempFolder folder;
    WorkingFolder here;
    LogCapture log;
    Game game{nullptr};
};

TEST_F(LevelFile, FreshLevelSavesTheDefaultsByteForByte)
{
    Level level;
    // The width is not among the keys of the file, so the comparison of the text below would not
    // notice a change to it.
    EXPECT_EQ(level.width, 62.5f);
    ASSERT_TRUE(level.SaveAs("data/levels/new.lvl"));
    EXPECT_EQ(ReadWholeFile(UserCopyOf("data/levels/new.lvl").Std()), kFreshLevel);
    // The level remembers the name as it was given, not the path of the user's copy.
    EXPECT_EQ(level.levelFile, "data/levels/new.lvl");
}

TEST_F(LevelFile, LoadThenSaveReproducesTheFile)
{
    const std::string original = CanonicalLevel();
    WriteWholeFile(folder / "data/levels/one.lvl", original);
    game.level.Load("data/levels/one.lvl", &game);

    EXPECT_EQ(game.level.levelFile, "data/levels/one.lvl");
    EXPECT_EQ(game.level.normalspeed, 30.0f);
    EXPECT_EQ(game.level.maxspeed, 120.0f);
    EXPECT_EQ(game.level.height, 80.0f);
    EXPECT_EQ(game.level.background, 2);
    EXPECT_EQ(game.level.music, 1);
    ASSERT_EQ(game.bricks.size(), 3u);
    ASSERT_EQ(game.level.groups.size(), 12u);
    EXPECT_EQ(game.level.groups[1].animation, 1);
    ASSERT_EQ(game.level.texts.size(), 2u);
    EXPECT_EQ(game.level.texts[1].string, "Good luck");

    // Bricks keep the order of the file, so the second in the list is the turned one.
    const Brick* turned = *std::next(game.bricks.begin());
    EXPECT_EQ(turned->dropItem, "MultiBallPowerUp");
    EXPECT_EQ(turned->group, 1);
    EXPECT_EQ(turned->typeId, 1);
    // r01 is element 1 and r10 element 4 of the brick's matrix.
    EXPECT_EQ(turned->initial.m[1], 1.0f);
    EXPECT_EQ(turned->initial.m[4], -1.0f);
    EXPECT_EQ(turned->initial.m[0], 0.0f);
    // Elements 12 to 14 hold the position. 20.25 has an exact float value, so a plain comparison
    // is enough.
    EXPECT_EQ(turned->initial.m[12], 20.25f);
    EXPECT_EQ(turned->initial.m[14], -2.0f);
    // Elements 3 and 15 have no key in the file; loading has to fill them in.
    EXPECT_EQ(turned->initial.m[3], 0.0f);
    EXPECT_EQ(turned->initial.m[15], 1.0f);
    EXPECT_EQ(game.bricks.back()->explosionRadius, 8.0f);
    EXPECT_EQ(game.bricks.front()->explosionRadius, 0.0f);

    // The bricks as played move with their groups; the file keeps where they
    // were placed.
    game.ResetGroupTransforms();
    // The last brick is placed at x 30 in group 1, whose node runs from x -5 to x 5. The time must
    // not be one at which the node passes x 0, or the brick would be back at 30 and show no
    // movement.
    game.AdvanceAnimation(0.5f);
    EXPECT_NE(game.bricks.back()->GetMatrix().m[12], 30.0f);
    game.SaveLevel("data/levels/copy.lvl");
    EXPECT_EQ(ReadWholeFile(UserCopyOf("data/levels/copy.lvl").Std()), original);
    EXPECT_EQ(game.level.levelFile, "data/levels/copy.lvl");
}

TEST_F(LevelFile, ExplosionFlagFollowsTheBricksRadiusOnSave)
{
    WriteLevel("data/levels/a.lvl",
               BrickLine("explode=1 type=0 x=10 y=50 " + kPlainRotation) + BrickLine("type=5 x=20 y=50 " + kPlainRotation));
    game.level.Load("data/levels/a.lvl", &game);
    ASSERT_EQ(game.bricks.size(), 2u);
    EXPECT_EQ(game.bricks.front()->explosionRadius, 8.0f);
    // The record, not the type, decides: an explosive type without the flag
    // loads without a radius.
    EXPECT_EQ(game.bricks.back()->explosionRadius, 0.0f);
    // The flags are now the reverse of what was loaded. The radius of 3 differs from the 8 that
    // loading gives, so the flag has to come from there being a radius, not from one certain
    // value.
    game.bricks.front()->explosionRadius = 0.0f;
    game.bricks.back()->explosionRadius = 3.0f;
    game.SaveLevel("data/levels/b.lvl");
    // LoadFromFile takes no game, so the records can be looked at as the file has them, before
    // they become bricks.
    Level reread;
    reread.LoadFromFile("data/levels/b.lvl");
    ASSERT_EQ(reread.brickRecords.size(), 2u);
    EXPECT_FALSE(reread.brickRecords[0].explode);
    EXPECT_TRUE(reread.brickRecords[1].explode);
}

TEST_F(LevelFile, GroupsAreAlwaysTwelve)
{
    // Entry 11 is the last that fits and entry 14 lies beyond. Finding 2 in the last group shows
    // that the list is cut at its end.
    int fifteen[15] = {};
    fifteen[14] = 3;
    fifteen[11] = 2;
    WriteLevel("data/levels/many.lvl", "", Groups(fifteen, 15));
    game.level.Load("data/levels/many.lvl", &game);
    ASSERT_EQ(game.level.groups.size(), 12u);
    EXPECT_EQ(game.level.groups[11].animation, 2);

    // The same level object is loaded again, so the 2 left in group 11 by the first file must be
    // gone as well.
    WriteLevel("data/levels/none.lvl", "");
    game.level.Load("data/levels/none.lvl", &game);
    ASSERT_EQ(game.level.groups.size(), 12u);
    for (const BrickGroup& group : game.level.groups)
        EXPECT_EQ(group.animation, 0);
}

TEST_F(LevelFile, MissingKeysReadAsDefaults)
{
    // Written out in full because WriteLevel can give neither level attributes nor texts.
    WriteWholeFile(folder / "data/levels/bare.lvl",
                   "<xml>\n <level normalspeed=20>\n  <bricks>\n   <brick type=1 x=5 />\n  </bricks>\n"
                   "  <texts>\n   <text string=\"hi\" />\n  </texts>\n </level>\n</xml>\n");
    game.level.Load("data/levels/bare.lvl", &game);
    EXPECT_EQ(game.level.normalspeed, 20.0f);
    EXPECT_EQ(game.level.maxspeed, 135.0f);
    ASSERT_EQ(game.bricks.size(), 1u);
    EXPECT_EQ(game.bricks.front()->dropItem, "");
    EXPECT_EQ(game.bricks.front()->group, 0);
    // Rotation keys the file leaves out read 0, as the format always had it.
    EXPECT_EQ(game.bricks.front()->initial.m[0], 0.0f);
    EXPECT_EQ(game.bricks.front()->initial.m[15], 1.0f);
    ASSERT_EQ(game.level.texts.size(), 1u);
    EXPECT_EQ(game.level.texts[0].font, "big");
    EXPECT_EQ(game.level.texts[0].hAlign, "left");
    EXPECT_EQ(game.level.texts[0].vAlign, "top");
}

TEST_F(LevelFile, UnreadableFileLeavesAnEmptyLevelWithTheOldSettings)
{
    // 50 is neither the default of 35 nor the 10 in the broken file, so finding it afterwards
    // shows that a failed load touched no setting.
    game.level.normalspeed = 50.0f;
    // The text stops while its elements are still open. The level tag itself is complete, yet its
    // speed must not be taken over.
    WriteWholeFile(folder / "data/levels/broken.lvl", "<xml>\n <level normalspeed=10>\n  <bricks>\n");
    for (const char* name : {"data/levels/broken.lvl", "data/levels/missing.lvl"}) {
        game.level.Load(name, &game);
        EXPECT_TRUE(game.bricks.empty());
        EXPECT_TRUE(game.level.texts.empty());
        EXPECT_TRUE(game.level.animationTree.nodes.empty());
        // Even after a failed load there are twelve groups, so a group number from 0 to 11 can
        // still be used as an index.
        EXPECT_EQ(game.level.groups.size(), 12u);
        EXPECT_EQ(game.level.normalspeed, 50.0f);
    }
}

TEST_F(LevelFile, GetGroupGivesTheNodesAnimation)
{
    WriteWholeFile(folder / "data/levels/one.lvl", CanonicalLevel());
    game.level.Load("data/levels/one.lvl", &game);
    ASSERT_EQ(game.level.animationTree.nodes.size(), 2u);
    ASSERT_NE(game.level.GetGroup(1), nullptr);
    EXPECT_EQ(game.level.GetGroup(1)->keys.size(), 2u);
    // An index past the last node gives null, so callers must check the result before using it.
    EXPECT_EQ(game.level.GetGroup(2), nullptr);
    game.level.RemoveLastAnimationNode();
    EXPECT_EQ(game.level.GetGroup(1), nullptr);
    // The last node stays.
    game.level.RemoveLastAnimationNode();
    EXPECT_NE(game.level.GetGroup(0), nullptr);
}

// Removing the last node leaves no index of it behind: its parent's
// children and the groups that followed it name the root instead, so a
// saved and reloaded level follows the same nodes.
TEST_F(LevelFile, RemovingTheLastNodeLeavesNoIndexOfIt)
{
    WriteWholeFile(folder / "data/levels/one.lvl", CanonicalLevel());
    game.level.Load("data/levels/one.lvl", &game);
    ASSERT_EQ(game.level.groups[1].animation, 1);
    // A second group follows node 1, so that the removal has more than one reference to put right.
    game.level.groups[4].animation = 1;
    game.level.RemoveLastAnimationNode();
    ASSERT_EQ(game.level.animationTree.nodes.size(), 1u);
    for (std::size_t i = 0; i < game.level.groups.size(); ++i)
        EXPECT_EQ(game.level.groups[i].animation, 0) << "group " << i;
    std::vector<int> children;
    for (const NodeIndex& child : game.level.animationTree.nodes[0].children)
        children.push_back(child.ix);
    // The children were 0 and 1. Only the 0 remains: the entry of the removed node is gone and has
    // not become a second 0.
    EXPECT_EQ(children, std::vector<int>{0});
    ASSERT_TRUE(game.level.SaveAs("data/levels/two.lvl"));
    // The file exists only because SaveAs wrote it, so loading by the same name has to find the
    // saved copy.
    game.level.Load("data/levels/two.lvl", &game);
    EXPECT_EQ(game.level.animationTree.nodes.size(), 1u);
    EXPECT_EQ(game.level.groups[1].animation, 0);
}

TEST_F(LevelFile, GroupsFollowTheirNodesAndBadNodeIndicesLeaveThemStill)
{
    WriteWholeFile(folder / "data/levels/one.lvl", CanonicalLevel());
    game.level.Load("data/levels/one.lvl", &game);
    // The tree has nodes 0 and 1, so -1 and 7 lie outside it on either side.
    game.level.groups[2].animation = -1;
    game.level.groups[3].animation = 7;
    game.level.SetAnimationTime(0.0f);
    // Node 1 starts at its first key, x -5.
    EXPECT_FLOAT_EQ(game.level.groups[1].GetMatrix().m[12], -5.0f);
    EXPECT_FLOAT_EQ(game.level.groups[0].GetMatrix().m[12], 0.0f);
    // A group without a valid node keeps an unmoved matrix: no offset in element 12, and 1 in
    // element 15.
    EXPECT_EQ(game.level.groups[2].GetMatrix().m[12], 0.0f);
    EXPECT_EQ(game.level.groups[3].GetMatrix().m[15], 1.0f);
}

// Brick group numbers outside 0 to 11 must not index past the groups.
TEST_F(LevelFile, BrickGroupOutsideTheTwelveIsLoggedAndPlaysInGroupZero)
{
    // 12 and -1 are the nearest numbers outside the range and 11 is the last one inside, which
    // must be kept without a message.
    WriteLevel("data/levels/g.lvl", BrickLine("group=12 " + kPlainRotation) + BrickLine("group=-1 " + kPlainRotation) +
                                        BrickLine("group=11 " + kPlainRotation));
    game.level.Load("data/levels/g.lvl", &game);
    ASSERT_EQ(game.bricks.size(), 3u);
    EXPECT_EQ(game.bricks.front()->group, 0);
    EXPECT_EQ((*std::next(game.bricks.begin()))->group, 0);
    EXPECT_EQ(game.bricks.back()->group, 11);
    EXPECT_EQ(log.Count("out of range"), 2);
}

TEST_F(LevelFile, MoreBricksThanThePoolHoldsLoadsWhatFitsAndLogsIt)
{
    std::string bricks;
    // Five bricks more than the pool holds. The remainder keeps x between 0 and 59.
    for (int i = 0; i < BRICK_POOL_SIZE + 5; ++i)
        bricks += "<brick x=" + std::to_string(i % 60) + " y=50 />\n";
    WriteLevel("data/levels/huge.lvl", bricks);
    game.level.Load("data/levels/huge.lvl", &game);
    EXPECT_EQ(game.bricks.size(), size_t(BRICK_POOL_SIZE));
    // The numbers are written out: 2048 is the pool size and 2053 is that plus five. A change of
    // BRICK_POOL_SIZE needs a change here too.
    EXPECT_EQ(log.Count("Level::Load : Only 2048 of the 2053 bricks of data/levels/huge.lvl fit in the brick pool"), 1);
    Brick::ReleaseList(game.bricks);
    // The whole pool must be free again, so the bricks that did not fit may not have kept a place.
    // A brick still held elsewhere would also upset this count.
    EXPECT_EQ(Brick::FreeCount(), BRICK_POOL_SIZE);
}

class RefusedLevelName : public LevelFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedLevelName, IsNeitherReadNorWritten)
{
    const std::string name = GetParam();
    // A level that would be found under the climbing name.
    WriteWholeFile(folder / "inner/data/levels/a.lvl", CanonicalLevel());
    // From here the working folder is inner/data, so "../data/levels/a.lvl" leads to the file just
    // written. An empty result then comes from the refusal and not from a missing file.
    WorkingFolder inner(folder / "inner/data");
    game.level.Load(name.c_str(), &game);
    EXPECT_TRUE(game.bricks.empty());
    EXPECT_EQ(game.level.groups.size(), 12u);
    EXPECT_EQ(log.Count("Level::Load : Refused file name"), 1);

    Level level;
    level.levelFile = "data/levels/mine.lvl";
    EXPECT_FALSE(level.SaveAs(name.c_str()));
    EXPECT_EQ(log.Count("Level::SaveAs : Refused file name"), 1);
    EXPECT_FALSE(level.Save(name.c_str(), &game));
    EXPECT_EQ(log.Count("Level::Save : Refused file name"), 1);
    // The refused name is not kept: a later save goes where the level came from.
    EXPECT_EQ(level.levelFile, String("data/levels/mine.lvl"));
    // Saving through the game ends in Level::Save as well, so its message is now counted twice.
    game.SaveLevel(name.c_str());
    EXPECT_EQ(log.Count("Level::Save : Refused file name"), 2);
    // The file the name leads to must still have its old text after all the refused saves.
    EXPECT_EQ(ReadWholeFile(folder / "inner/data/levels/a.lvl"), CanonicalLevel());
}

// One name climbs at once, one goes down a folder before climbing, and one uses backslashes.
INSTANTIATE_TEST_SUITE_P(Names, RefusedLevelName,
                         ::testing::Values("../data/levels/a.lvl", "levels/../../data/levels/a.lvl",
                                           "..\\data\\levels\\a.lvl"));

TEST_F(LevelFile, AbsoluteNameIsRefused)
{
    WriteWholeFile(folder / "abs.lvl", CanonicalLevel());
    // The file exists and is a good level, so only its absolute name can be the reason for the
    // refusal.
    game.level.Load((folder / "abs.lvl").c_str(), &game);
    EXPECT_TRUE(game.bricks.empty());
    EXPECT_EQ(log.Count("Level::Load : Refused file name"), 1);
}

// The levels the game ships: every brick carries all its keys and a type the
// shipped description has, and they play as their names promise.
TEST(ShippedLevels, LoadWithTheirBricksGroupsAndTree)
{
    LogCapture log;
    WorkingFolder here(VORLIX_SOURCE_DIR);
    Game game(nullptr);
    game.description.Load("data/gamedescription.game");
    struct Expect {
        const char* file;
        size_t bricks;
        size_t nodes;
    };
    // Each entry gives the file, its number of bricks and its number of animation nodes. These
    // must be updated when a shipped level is edited.
    for (const Expect& e : {Expect{"data/levels/level01.lvl", 40, 0}, Expect{"data/levels/level02.lvl", 22, 3},
                            Expect{"data/levels/level03.lvl", 39, 0}, Expect{"data/levels/level04.lvl", 0, 0}}) {
        SCOPED_TRACE(e.file);
        game.level.Load(e.file, &game);
        EXPECT_EQ(game.bricks.size(), e.bricks);
        EXPECT_EQ(game.level.animationTree.nodes.size(), e.nodes);
        int indestructible = 0;
        std::set<int> groups;
        for (const Brick* brick : game.bricks) {
            EXPECT_LT(brick->typeId, game.description.GetBrickTypeCount());
            // A turn about z has the same cosine in elements 0 and 5 and leaves element 10 at 1. A
            // missing r22 key would read 0 and fail the next check.
            EXPECT_EQ(brick->initial.m[0], brick->initial.m[5]) << "turned about z only";
            EXPECT_EQ(brick->initial.m[10], 1.0f);
            indestructible += brick->GetType()->indestructible ? 1 : 0;
            groups.insert(brick->group);
        }
        // Of the four levels only this one has animation nodes, so movement is checked here alone.
        if (std::string(e.file) == "data/levels/level02.lvl") {
            EXPECT_EQ(groups.size(), 3u);
            game.ResetGroupTransforms();
            game.SetAnimationTime(0.5f);
            EXPECT_NE(game.level.groups[1].GetMatrix().m[12], 0.0f);
        }
        if (std::string(e.file) == "data/levels/level03.lvl")
            EXPECT_EQ(indestructible, 18);
        else
            EXPECT_EQ(indestructible, 0);
        // The bricks go back to the pool before the next level is loaded, and after the last level
        // too.
        Brick::ReleaseList(game.bricks);
    }
    // A single count after the loop covers all four levels.
    EXPECT_EQ(log.Count("GameDescription::GetBrickID"), 0);
    // The empty level is exactly what a new level saves.
    EXPECT_EQ(ReadWholeFile(std::string(VORLIX_SOURCE_DIR) + "/data/levels/level04.lvl"), kFreshLevel);
}

} // namespace
