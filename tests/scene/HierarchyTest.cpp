/*
 * Feeds hierarchy text to LoadHierarchy and checks the tree that comes back, or the null pointer
 * when the text is refused. The fixture writes each text to the same file, t.hi, in its own
 * temporary folder, so a second load in one test replaces the first text. World positions are
 * compared after an Update on the root, which is what brings them up to date. Tests that depend on
 * relative data names hold a WorkingFolder for their scope, and those that check messages open a
 * log in the temporary folder.
 */
#include "core/Directories.h"
#include "core/Log.h"
#include "scene/Hierarchy.h"
#include "scene/SpriteEmitter.h"
#include "scene/SpriteEmitterTemplate.h"
#include "scene/SceneNode.h"

#include "game/WorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

class HierarchyTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = folder / name;
        WriteWholeFile(path, text);
        return path;
    }
    std::unique_ptr<SceneNode> Load(const std::string& text)
    {
        return LoadHierarchy(Write("t.hi", text).c_str());
    }
    TempFolder folder;
};

// Walks from the front of the list; i must be below the number of children, since the iterator is
// dereferenced without a check.
const SceneNode* ChildAt(const SceneNode& n, size_t i)
{
    auto it = n.GetChildren().begin();
    std::advance(it, i);
    return it->get();
}

// Elements 12 to 14 hold the translation, as in OpenGL's column-major layout. The tolerance takes
// up rounding, for example a quarter turn given as 1.5707963, whose cosine is not exactly zero.
void ExpectWorld(const SceneNode& n, float x, float y, float z)
{
    const float* m = n.GetWorldMatrix().m;
    EXPECT_NEAR(m[12], x, 1e-4f);
    EXPECT_NEAR(m[13], y, 1e-4f);
    EXPECT_NEAR(m[14], z, 1e-4f);
}

} // namespace

TEST_F(HierarchyTest, BuildsTreeWithNamesPlacementScaleAndCulling)
{
    // The text also tries the loose parts of the syntax: keywords in lower case, commas between
    // numbers, a comment, and a DATA block. What follows the root's NODE_END is an unfinished
    // node, and the load still succeeds, so reading ends with the root.
    auto root = Load("node_begin name root type Dummy position 1,2,3 // comment\n"
                     "  NODE_BEGIN NAME a TYPE Dummy SCALE 2 DETAIL_THRESHOLD 0.5 MIN_DISTANCE 4 NODE_END\n"
                     "  NODE_BEGIN NAME b TYPE Dummy MAX_DISTANCE 50 DATA_BEGIN k v DATA_END NODE_END\n"
                     "NODE_END NODE_BEGIN NAME ignored");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), String("root"));
    EXPECT_FLOAT_EQ(root->GetDetailThreshold(), 0.0f);
    EXPECT_FALSE(root->IsDistanceRangeOn());
    ASSERT_EQ(root->GetChildren().size(), 2u);
    const SceneNode* a = ChildAt(*root, 0);
    const SceneNode* b = ChildAt(*root, 1);
    EXPECT_EQ(a->GetName(), String("a"));
    EXPECT_FLOAT_EQ(a->GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(a->GetDetailThreshold(), 0.5f);
    // Either bound alone switches the distance range on and the other keeps its default: a gives a
    // minimum of 4 and gets a maximum of 10000, b gives a maximum of 50 and gets a minimum of 0.
    // The root gives neither and stays off.
    EXPECT_TRUE(a->IsDistanceRangeOn());
    EXPECT_FLOAT_EQ(a->GetMinDistance(), 4.0f);
    EXPECT_FLOAT_EQ(a->GetMaxDistance(), 10000.0f);
    EXPECT_TRUE(b->IsDistanceRangeOn());
    EXPECT_FLOAT_EQ(b->GetMinDistance(), 0.0f);
    EXPECT_FLOAT_EQ(b->GetMaxDistance(), 50.0f);
    root->Update(0);
    // Child a has no POSITION, so it stands where the root stands; its own scale of 2 does not
    // move it.
    ExpectWorld(*a, 1, 2, 3);
}

// The root's rotation in radians and the child's offset, both as file text, with the world
// position that the child should end at.
struct RotationCase {
    const char* rotation;
    const char* childPosition;
    float x, y, z;
};

class HierarchyRotationTest : public HierarchyTest, public ::testing::WithParamInterface<RotationCase> {};

// The root turns while the child sits one unit off its origin, so the child's world position
// reveals how the angles were applied.
TEST_P(HierarchyRotationTest, RotationIsYThenXThenZ)
{
    const RotationCase& c = GetParam();
    auto root = Load(std::string("NODE_BEGIN TYPE Dummy ROTATION ") + c.rotation +
                     " NODE_BEGIN TYPE Dummy POSITION " + c.childPosition + " NODE_END NODE_END");
    ASSERT_TRUE(root);
    root->Update(0);
    ExpectWorld(*ChildAt(*root, 0), c.x, c.y, c.z);
}

// The second case settles the order of x and y: the x turn takes (0, 1, 0) to (0, 0, 1), and the y
// turn takes that to (1, 0, 0). Turning the point about y first would leave it where it is, and it
// would end at (0, 0, 1). The other two cases fix the direction of a turn about y and about z.
INSTANTIATE_TEST_SUITE_P(Orders, HierarchyRotationTest,
                         ::testing::Values(RotationCase{"0 1.5707963 0", "1 0 0", 0, 0, -1},
                                           RotationCase{"1.5707963 1.5707963 0", "0 1 0", 1, 0, 0},
                                           RotationCase{"0 0 1.5707963", "1 0 0", 0, 1, 0}));

class MalformedHierarchyTest : public HierarchyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MalformedHierarchyTest, FailsWholeLoad)
{
    EXPECT_FALSE(Load(GetParam()));
}

// Among the cases are text before the root, a root that is never closed, a type missing or in the
// wrong case, and an unknown key. A Beam at the root fails too, although the same type is taken
// inside another node. The unknown type two levels down shows that a deep failure is not confined
// to its own branch.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedHierarchyTest,
    ::testing::Values("", "NAME x NODE_BEGIN TYPE Dummy NODE_END", "NODE_BEGIN TYPE Dummy",
                      "NODE_BEGIN TYPE dummy NODE_END", "NODE_BEGIN NAME untyped NODE_END",
                      "NODE_BEGIN TYPE Dummy BOGUS 1 NODE_END", "NODE_BEGIN TYPE Beam NODE_END",
                      "NODE_BEGIN TYPE Dummy DATA_BEGIN k v",
                      // A lone key takes DATA_END as its value and NODE_END as the next key.
                      "NODE_BEGIN TYPE Dummy DATA_BEGIN k DATA_END NODE_END",
                      "NODE_BEGIN TYPE Dummy NODE_BEGIN TYPE Dummy NODE_BEGIN TYPE Nope NODE_END NODE_END NODE_END",
                      // Without its animation.cfg an MD3 character only fails its file.
                      "NODE_BEGIN TYPE MD3Character FILE nowhere/ NODE_END",
                      "NODE_BEGIN TYPE Light FILE x.light NODE_END"));

// A designer may write an MD3 node; the program goes on without the file.
TEST_F(HierarchyTest, MD3NodesFailTheFileWithALogLine)
{
    // With this file in place the character gets past its configuration and reaches the model
    // converter, whose log line is expected for both texts.
    WriteWholeFile(folder / "character/animation.cfg", "sex m\n");
    // Data names are relative to the game's folder.
    WorkingFolder here(folder.Path());
    Log::Create((folder / "Vorlix.log").c_str());
    for (const char* text : {"NODE_BEGIN TYPE MD3Model FILE x.md3 NODE_END",
                             "NODE_BEGIN TYPE Dummy NODE_BEGIN TYPE MD3Character FILE character/ NODE_END NODE_END"}) {
        SCOPED_TRACE(text);
        // Without this, the line logged for the first text would satisfy the check for the second.
        Log::Clear();
        EXPECT_FALSE(Load(text));
        EXPECT_NE(ReadWholeFile(folder / "Vorlix.log")
                      .find("ModelConverter::LoadMD3Model: MD3 model support is broken!!!\r\n"),
                  std::string::npos);
    }
    // And the next file loads.
    EXPECT_TRUE(Load("NODE_BEGIN TYPE Dummy NODE_END"));
    Log::Create("");
}

// Every node that names an emitter warms it up again: the nodes of one file
// share what one emitter template may spend, in file order.
TEST_F(HierarchyTest, TheEmittersOfOneFileShareOneWarmupBound)
{
    WorkingFolder here(folder.Path());
    Log::Create((folder / "Vorlix.log").c_str());
    // 3 x 80 x 2400 = 576,000 particle steps fit; the full pool's 64 steps
    // of 16,384 (the template's own bound) do not fit behind them.
    Write("small.emitter", "SP_EMITTER_BEGIN MAX_PARTICLES 80 TIME 5 SYSTEM_WARMUP 24 SP_EMITTER_END");
    // On its own, such an emitter would be held to 64 steps, and 64 x 16,384 = 1,048,576 is the
    // whole bound of one load. Behind the three small ones, just a remainder is left for it.
    Write("full.emitter", "SP_EMITTER_BEGIN MAX_PARTICLES 16384 TIME 0.001 SYSTEM_WARMUP 60 SP_EMITTER_END");
    std::string text = "NODE_BEGIN TYPE Dummy ";
    for (int k = 0; k < 3; ++k)
        text += "NODE_BEGIN TYPE SpriteEmitter FILE small.emitter NODE_END ";
    for (int k = 0; k < 200; ++k)
        text += "NODE_BEGIN TYPE SpriteEmitter FILE full.emitter NODE_END ";
    text += "NODE_END";
    // The second load expects the same numbers as the first, so the bound must start afresh with
    // each load and not carry over.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        Log::Clear();
        std::unique_ptr<SceneNode> root = Load(text);
        ASSERT_TRUE(root);
        std::vector<SpriteEmitter*> emitters;
        for (const std::unique_ptr<SceneNode>& child : root->GetChildren())
            emitters.push_back(dynamic_cast<SpriteEmitter*>(child.get()));
        ASSERT_EQ(emitters.size(), 203u);
        // Steps are weighted by the full pool size: 3 x 80 x 2400 + 28 x 16,384 = 1,034,752, which
        // is below the bound.
        long long work = 0;
        for (const SpriteEmitter* emitter : emitters)
            work += (long long)emitter->WarmupSteps() * emitter->GetTemplate()->Settings().maxParticles;
        EXPECT_LE(work, kMaxWarmupWorkPerLoad);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(emitters[size_t(k)]->WarmupSteps(), 2400) << k;
        // What is left: (1,048,576 - 576,000) / 16,384 = 28 steps.
        EXPECT_EQ(emitters[3]->WarmupSteps(), 28);
        // After the 28 steps, 13,824 particle steps are left, less than the 16,384 that one more
        // step of a full pool costs.
        EXPECT_EQ(emitters[4]->WarmupSteps(), 0);
        // An emitter that was given no steps has nothing to wait for and reports its warm-up as
        // done.
        EXPECT_TRUE(emitters[202]->WarmupDone());
        // An instance of the loaded tree keeps what its node was given.
        const SpriteEmitter copy(*emitters[3]);
        EXPECT_EQ(copy.WarmupSteps(), 28);
        const std::string log = ReadWholeFile(folder / "Vorlix.log");
        const std::string line = "LoadHierarchy : The sprite emitters of '" + std::string(folder / "t.hi") +
                                 "' warm up for more than 1048576 particle steps; the later ones warm up less\r\n";
        ASSERT_NE(log.find(line), std::string::npos) << log;
        // All 200 full emitters get less than they ask for, yet the message appears once per load.
        // The second search starts one character behind the first hit.
        EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;
    }
    Log::Create("");
}

struct RefusedName {
    const char* text;
    const char* name; // the refused name the log line gives
};

class HierarchyRefusedNames : public HierarchyTest, public ::testing::WithParamInterface<RefusedName> {
protected:
    // The log is opened before each case, since the test compares its whole content with a single
    // line.
    void SetUp() override { Log::Create((folder / "Vorlix.log").c_str()); }
};

// FILE and SHADER name files of the data: a name that leaves the data
// folders fails the file with a log line, at any depth and in any kind.
TEST_P(HierarchyRefusedNames, ANameLeavingTheDataFoldersFailsTheFile)
{
    EXPECT_FALSE(Load(GetParam().text));
    // Equality, not a search: a further line, such as one about a file that failed to open, would
    // fail the case.
    EXPECT_EQ(ReadWholeFile(folder / "Vorlix.log"),
              std::string("LoadHierarchy : Refused file name '") + GetParam().name + "'\r\n");
}

// The names leave by a leading "..", by an absolute path, by backslashes as separators, and by a
// drive letter. In the shader case the name is a list split at the colon, and the log gives just
// the part that was refused.
INSTANTIATE_TEST_SUITE_P(
    Files, HierarchyRefusedNames,
    ::testing::Values(RefusedName{"NODE_BEGIN TYPE Dummy FILE ../model.txt NODE_END", "../model.txt"},
                      RefusedName{"NODE_BEGIN TYPE Dummy NODE_BEGIN TYPE Model FILE /tmp/model.txt NODE_END NODE_END",
                                  "/tmp/model.txt"},
                      RefusedName{"NODE_BEGIN TYPE Dummy FILE models\\..\\..\\x NODE_END", "models\\..\\..\\x"},
                      RefusedName{"NODE_BEGIN TYPE Model FILE m.txt SHADER a.shader:../b.shader NODE_END",
                                  "../b.shader"},
                      RefusedName{"NODE_BEGIN TYPE MD3Character FILE C:/character/ NODE_END", "C:/character/"}));

TEST_F(HierarchyTest, RelativeNamesBelowTheDataFoldersAreTaken)
{
    // Two dots inside a folder name, as in a..b, are no step upwards. The test writes neither
    // file, so a Dummy node loads without the files it names.
    auto root = Load("NODE_BEGIN TYPE Dummy FILE models/a..b/x.txt SHADER a.shader:sub/b.shader NODE_END");
    EXPECT_TRUE(root);
}

TEST_F(HierarchyTest, MissingFileGivesNull)
{
    EXPECT_EQ(LoadHierarchy((folder / "absent.hi").c_str()), nullptr);
}

TEST_F(HierarchyTest, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    // The 5000 nodes are well formed and all closed, so their depth is the one thing that can make
    // the load fail.
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "NODE_BEGIN TYPE Dummy ";
    for (int i = 0; i < 5000; ++i)
        text += "NODE_END ";
    EXPECT_FALSE(Load(text));
}

// Nothing of the outer node survives: its name, its scale of 4 and its position 9 9 9 give way to
// the Beam block's name, the default scale of 1 and x = 1. The inner node then hangs directly
// below the root.
TEST_F(HierarchyTest, BeamBlockStandsForItsEnclosingNode)
{
    auto root = Load("NODE_BEGIN NAME outer TYPE Dummy SCALE 4 POSITION 9 9 9"
                     " NODE_BEGIN NAME moved TYPE Beam POSITION 1 0 0"
                     "  NODE_BEGIN NAME inner TYPE Dummy NODE_END"
                     " NODE_END NODE_END");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), String("moved"));
    EXPECT_FLOAT_EQ(root->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(root->GetPosition().x, 1.0f);
    ASSERT_EQ(root->GetChildren().size(), 1u);
    EXPECT_EQ(ChildAt(*root, 0)->GetName(), String("inner"));
}

TEST_F(HierarchyTest, IncludesAreExpandedByThePreprocessor)
{
    // Included by its data name, as a per-user copy.
    WriteWholeFile(UserCopyOf("part.hi").Std(), "NODE_BEGIN NAME included TYPE Dummy NODE_END");
    // The text between the # marks gives way to the content of the named file before nodes are
    // read, so the included node becomes a child of top.
    auto root = Load("NODE_BEGIN NAME top TYPE Dummy #Include part.hi# NODE_END");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetChildren().size(), 1u);
    EXPECT_EQ(ChildAt(*root, 0)->GetName(), String("included"));
}
