/*
 * Checks how GameDescription reads brick types from a file, answers lookups by id and writes
 * itself back. Most tests write a small file into a temporary working folder, load it by relative
 * name, and compare both the resulting types and the captured log lines. Loading has rules that
 * the tests depend on: a name already loaded is not read again, names outside the game's folders
 * are refused, and a per-user copy goes before the shipped file. The last tests load the game's
 * real description, make a brick of each type, and check that copies of a BrickType stand on their
 * own.
 */
#include "core/Directories.h"
#include "game/Brick.h"
#include "core/XMLNode.h"
#include "game/GameDescription.h"

#include "LogCapture.h"
#include "WorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using testing_support::FileExists;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

// A description file written into a temporary working folder.
class DescriptionFile : public ::testing::Test {
protected:
    DescriptionFile() : here(folder.Path()) {}
    // The bricks text goes in unchanged between the brick_types tags, and gameAttributes inside
    // the game tag, so a test can give any keys or leave them out.
    void Write(const std::string& name, const std::string& bricks, const std::string& gameAttributes = "")
    {
        WriteWholeFile(folder / name, "<xml>\n <game " + gameAttributes + ">\n  <brick_types>\n" + bricks +
                                          "  </brick_types>\n </game>\n</xml>\n");
    }
    // Must stay declared before the working folder: members are built in this order, and the
    // constructor hands this one's path to the next. On the way out the working folder goes first,
    // while the directory it names still exists.
    TempFolder folder;
    WorkingFolder here;
    LogCapture log;
};

TEST_F(DescriptionFile, LoadsTypesInOrderAndCompletesRadii)
{
    Write("data/rules.game",
          "<brick name=\"a\" width=2 height=1 depth=2 hp=4 points=500 />\n"
          "<brick name=\"b\" radius=1.5 isRound=1 explosion=1 />\n"
          "<brick name=\"c\" />\n",
          "dropItemSpeed=20 theme=\"data/themes/x.xml\"");
    GameDescription description;
    description.Load("data/rules.game");
    // Stops the test on a wrong count, as the checks below rely on ids 0 to 2 being real types.
    ASSERT_EQ(description.GetBrickTypeCount(), 3);
    EXPECT_EQ(description.dropItemSpeed, 20.0f);
    EXPECT_EQ(description.theme, "data/themes/x.xml");
    EXPECT_EQ(description.fileName, "data/rules.game");
    const BrickType* a = description.GetBrickID(0);
    EXPECT_EQ(a->name, "a");
    // No radius was given, so it comes from the sizes: the root of 2*2 + 1*1 + 2*2 is 3.
    EXPECT_FLOAT_EQ(a->radius, 3.0f);
    EXPECT_EQ(a->hp, 4);
    EXPECT_EQ(a->points, 500);
    const BrickType* b = description.GetBrickID(1);
    // A radius in the file is kept and not worked out from the default sizes, which would give
    // about 3.46.
    EXPECT_FLOAT_EQ(b->radius, 1.5f);
    EXPECT_TRUE(b->isRound && b->explosion);
    EXPECT_FALSE(b->isLight || b->indestructible);
    // Only a name: every default, radius the half diagonal of the 2-2-2 box.
    const BrickType* c = description.GetBrickID(2);
    EXPECT_EQ(c->width, 2.0f);
    EXPECT_EQ(c->height, 2.0f);
    EXPECT_EQ(c->depth, 2.0f);
    EXPECT_EQ(c->hp, 1);
    EXPECT_EQ(c->points, 1000);
    EXPECT_EQ(c->collisionModel, "");
    EXPECT_FLOAT_EQ(c->radius, std::sqrt(12.0f));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DescriptionFile, SameNameIsNotReadAgainButOtherLetterCaseIs)
{
    Write("data/rules.game", "<brick name=\"first\" />\n");
    GameDescription description;
    description.Load("data/rules.game");
    // The edit marks the loaded data: a second read would put hp back to 1.
    description.brickTypes[0].hp = 7; // an edit since the load
    Write("data/rules.game", "<brick name=\"second\" />\n<brick name=\"third\" />\n");
    description.Load("data/rules.game");
    // The file now holds two types, so a count of 1 shows that the second Load left everything
    // alone.
    ASSERT_EQ(description.GetBrickTypeCount(), 1);
    EXPECT_EQ(description.brickTypes[0].name, "first");
    EXPECT_EQ(description.brickTypes[0].hp, 7);
    // Another spelling of the name is another file name: read again (the
    // disk lookup itself ignores letter case).
    description.Load("data/Rules.game");
    // Two and not three: a real load replaces the earlier types and does not add to them.
    ASSERT_EQ(description.GetBrickTypeCount(), 2);
    EXPECT_EQ(description.brickTypes[1].name, "third");
}

TEST_F(DescriptionFile, MissingFileLeavesNoTypesLogsAndIsNotRetried)
{
    GameDescription description;
    // Differs from the default of 15, so the check below can tell an untouched value from a reset
    // one.
    description.dropItemSpeed = 18.0f;
    description.Load("data/none.game");
    EXPECT_EQ(description.GetBrickTypeCount(), 0);
    // The name is taken over even though the load failed, and the second Load of it adds no
    // further log line.
    EXPECT_EQ(description.fileName, "data/none.game");
    EXPECT_EQ(description.dropItemSpeed, 18.0f);
    EXPECT_EQ(log.Count("GameDescription::Load : Could not load 'data/none.game'"), 1);
    description.Load("data/none.game");
    EXPECT_EQ(log.Count("Could not load"), 1);

    // Every id now gives the default type, with the log line.
    const BrickType* type = description.GetBrickID(0);
    // Callers can use the result without a null check, even when there are no types at all.
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->hp, 1);
    EXPECT_EQ(log.Count("GameDescription::GetBrickID : No bricktype with id : 0 "), 1);
}

TEST_F(DescriptionFile, GetBrickIdBeyondTheTypesLogsTheId)
{
    Write("data/rules.game", "<brick/>\n<brick/>\n<brick/>\n");
    GameDescription description;
    description.Load("data/rules.game");
    // The pointer leads into brickTypes itself, so adding types to the vector can leave it
    // dangling.
    EXPECT_EQ(description.GetBrickID(0), &description.brickTypes[0]);
    EXPECT_EQ(description.GetBrickID(3), description.GetDefaultType());
    // The largest unsigned id falls back to the default type like any other id that is too high,
    // and is logged as -1.
    EXPECT_EQ(description.GetBrickID(unsigned(-1)), description.GetDefaultType());
    EXPECT_EQ(log.Lines(), std::vector<std::string>({"GameDescription::GetBrickID : No bricktype with id : 3 ",
                                                     "GameDescription::GetBrickID : No bricktype with id : -1 "}));
    // Unlike GetBrickID, this lookup answers an unknown id with null, so its callers have to
    // check.
    EXPECT_EQ(description.FindBrickType(3), nullptr);
    EXPECT_EQ(description.FindBrickType(-1), nullptr);
}

TEST_F(DescriptionFile, NameFromDataOutsideTheGameFoldersIsRefused)
{
    GameDescription description;
    description.Load("../rules.game");
    description.Load("/etc/rules.game");
    EXPECT_EQ(description.GetBrickTypeCount(), 0);
    EXPECT_EQ(log.Count("GameDescription::Load : Refused file name '../rules.game'"), 1);
    EXPECT_EQ(log.Count("GameDescription::Load : Refused file name '/etc/rules.game'"), 1);
    // With no name accepted there is no own file to write, and the save reports failure.
    EXPECT_FALSE(description.SaveToOwnFile());
}

// A per-user copy naming a theme that is refused as a file name would leave
// every level it rules unplayable for good: it is kept aside, as one that
// does not parse is, and the shipped description read.
TEST_F(DescriptionFile, APerUserCopyNamingARefusedThemeIsSetAside)
{
    Write("data/rules.game", "<brick name=\"shipped\" />\n", "theme=\"data/themes/x.xml\"");
    const std::string copy = UserCopyOf("data/rules.game").Std();
    // The length 18 is given because the literal holds a zero byte: without it the string would
    // end after "x" and the case would test another name.
    for (const std::string& theme : {std::string("data/themes/x\0.xml", 18), std::string("data/themes/\xff.xml"),
                                    std::string("../themes/x.xml")}) {
        SCOPED_TRACE(theme);
        // Clears what the round before set aside, so that the check for the ".bad" file speaks for
        // this round. Removing a file that is not there is no error.
        std::filesystem::remove(copy + ".bad");
        WriteWholeFile(copy, "<xml><game theme=\"" + theme + "\"><brick_types><brick name=\"mine\" />"
                             "</brick_types></game></xml>");
        // A new object for each theme, since one that had already loaded this name would not read
        // it again.
        GameDescription description;
        description.Load("data/rules.game");
        EXPECT_EQ(description.theme, "data/themes/x.xml");
        ASSERT_EQ(description.GetBrickTypeCount(), 1);
        EXPECT_EQ(description.brickTypes[0].name, "shipped");
        EXPECT_FALSE(FileExists(copy));
        EXPECT_TRUE(FileExists(copy + ".bad"));
        EXPECT_EQ(log.Count("The per-user copy '" + copy +
                            "' of 'data/rules.game' names a theme that is refused and is not used; the shipped file "
                            "is read instead"),
                  1);
        // Without this the next round would count this round's line as well and find two.
        log.Clear();
    }
}

TEST_F(DescriptionFile, SaveToOwnFileWritesKeysInOrder)
{
    Write("data/rules.game", "<brick name=\"n\" hp=2 />\n", "theme=\"t.xml\"");
    GameDescription description;
    description.Load("data/rules.game");
    // Added without a load, so its radius is never completed: it is saved as 0.0000, while the
    // loaded type has 3.4641, the root of 12.
    description.brickTypes.push_back(BrickType()); // as the editor adds a type
    ASSERT_TRUE(description.SaveToOwnFile());
    // The save goes to the per-user copy. Keys come out in alphabetical order, numbers with four
    // decimals, and values the file left out are written with their defaults.
    EXPECT_EQ(ReadWholeFile(UserCopyOf("data/rules.game").Std()),
              "<xml>\n"
              "   <game dropItemSpeed=15.0000  theme=\"t.xml\" >\n"
              "      <brick_types>\n"
              "         <brick collisionModel=\"\"  depth=2.0000  explosion=0.0000  height=2.0000  hp=2.0000  "
              "indestructible=0.0000  isLight=0.0000  isRound=0.0000  name=\"n\"  points=1000.0000  radius=3.4641  "
              "width=2.0000 />\n"
              "         <brick collisionModel=\"\"  depth=2.0000  explosion=0.0000  height=2.0000  hp=1.0000  "
              "indestructible=0.0000  isLight=0.0000  isRound=0.0000  name=\"no_name\"  points=1000.0000  "
              "radius=0.0000  width=2.0000 />\n"
              "      </brick_types>\n"
              "   </game>\n"
              "</xml>\n");
}

// The game's own description, read from the source tree as the program reads
// it from its working folder.
TEST(ShippedGameDescription, CoversEveryKindOfBrickAndRoundTripsExactly)
{
    // Comes before the load because the description and the collision models it names are given
    // relative to the source folder.
    WorkingFolder here(VORLIX_SOURCE_DIR);
    LogCapture log;
    GameDescription description;
    description.Load("data/gamedescription.game");
    // The checks below index types 0 to 7 directly, so a wrong count has to end the test here.
    ASSERT_EQ(description.GetBrickTypeCount(), 8);
    EXPECT_FALSE(description.theme.empty());
    const BrickType& plain = description.brickTypes[0];
    EXPECT_EQ(plain.hp, 1);
    EXPECT_GT(description.brickTypes[1].hp, 1);
    EXPECT_TRUE(description.brickTypes[2].indestructible);
    EXPECT_TRUE(description.brickTypes[3].isLight);
    EXPECT_TRUE(description.brickTypes[4].isRound);
    EXPECT_TRUE(description.brickTypes[5].explosion);
    EXPECT_EQ(description.brickTypes[6].collisionModel, "data/models/collision/cube.txt");
    EXPECT_EQ(description.brickTypes[7].collisionModel, "data/models/collision/wedge.txt");

    // Every type makes a usable brick; the model types get their meshes.
    for (int id = 0; id < description.GetBrickTypeCount(); ++id) {
        // Elements 12 to 14 hold the position. Bricks stand 3 apart in x, so id 2 is at 26.
        Matrix4 where;
        where[12] = 20.0f + 3.0f * float(id);
        where[13] = 50.0f;
        where[14] = 1.0f; // above the play plane: seen larger
        Brick* brick = Brick::Create(&description, where, id, "", 0);
        ASSERT_TRUE(brick);
        // Round bricks collide by radius alone and have no mesh. Theirs must be larger than the
        // type's, because the brick is placed above the play plane.
        if (description.brickTypes[size_t(id)].isRound) {
            EXPECT_TRUE(brick->mesh.Empty());
            EXPECT_GT(brick->radius, description.brickTypes[size_t(id)].radius);
        } else {
            EXPECT_FALSE(brick->mesh.Empty()) << id;
            // A usable outline has at least four corners.
            EXPECT_GE(brick->Outline().size(), 4u) << id;
        }
        // Bricks come from a shared pool, so each is handed back before the next is made.
        Brick::GiveBack(brick);
    }
    EXPECT_TRUE(log.Lines().empty());

    // Written back, the file is the same byte for byte.
    TempFolder out;
    ASSERT_TRUE(description.SaveToFile(out / "copy.game"));
    // Equality holds only while the shipped file keeps the writer's own layout, key order and
    // number format; an edit by hand in another style fails here.
    EXPECT_EQ(ReadWholeFile(out / "copy.game"), ReadWholeFile("data/gamedescription.game"));
}

TEST(BrickType, CopiesCarryEveryMemberAndBindTheirOwn)
{
    BrickType a;
    a.name = "wedge";
    a.collisionModel = "data/models/collision/wedge.txt";
    a.width = 3;
    a.hp = 4;
    a.isRound = true;
    // Copy constructor and assignment are separate code paths, so b takes one and c the other.
    BrickType b(a);
    BrickType c;
    c = a;
    for (const BrickType* t : {&b, &c}) {
        EXPECT_EQ(t->name, "wedge");
        EXPECT_EQ(t->collisionModel, "data/models/collision/wedge.txt");
        EXPECT_EQ(t->width, 3.0f);
        EXPECT_EQ(t->hp, 4);
        EXPECT_TRUE(t->isRound);
    }
    // The copy's bindings are its own: saving it shows its values.
    b.hp = 9;
    XMLNode root;
    b.Save("brick", &root);
    // Saving reads through the bindings: if they still pointed at a's members, this would give 4.
    EXPECT_EQ(root.Find("brick")->GetFloat("hp", 0), 9.0f);
}

} // namespace
