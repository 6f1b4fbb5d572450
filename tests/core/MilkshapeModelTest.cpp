/*
 * Checks the loading, skeleton building and key lookup of MilkshapeModel against one small text
 * model kept in kModel. Most tests write that text, often with one edit, into a fresh temporary
 * folder, load it from there and then look at the groups, materials, bones and the log file in the
 * same folder. Load has to succeed before BuildSkeleton is called, since the second step works on
 * the vertices and keys the first one read. The parameterized suites cover bad files, stray bone
 * indices, the bound on baked frames and the search for enclosing keys, which needs no file.
 */
#include "core/Log.h"
#include "core/MilkshapeModel.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

namespace {

// Two groups, one material, two bones with keys.
const std::string kModel = R"(// MilkShape 3D ASCII

Frames: 30
Frame: 1

Meshes: 2
"body" 0 0
3
0 1.000000 6.000000 0.000000 0.250000 0.750000 1
0 0.000000 0.000000 0.000000 1.000000 0.000000 0
0 0.000000 1.000000 0.000000 0.000000 1.000000 -1
1
0.000000 0.000000 1.000000
1
0 0 1 2 0 0 0 1
"cap" 4 -1
3
0 0 0 0 0 0 -1
0 1 0 0 1 0 -1
0 0 1 0 0 1 -1
2
0 0 1
1 0 0
1
0 2 1 0 0 1 1 3

// between sections
Materials: 1
"skin"
0.2 0.2 0.2 1.0
0.8 0.7 0.6 1.0
0.0 0.0 0.0 1.0
0.1 0.0 0.0 1.0
12.5
0.75
"skin.png"
""

Bones: 2
"root"
""
8 0 0 0 0 0 0
2
1 0 0 0
30.5 0 2 0
2
1 0 0 0
11 0 0 1.5707963
"arm"
"root"
8 0 5 0 0 0 0
1
1 0 0 0
0
)";

// Swaps the first match only, so the search text must be long enough to hit the intended line: "8
// 0 0 0 0 0 0" finds the root's placement, while a bare "0 0 1" would hit a normal or a vertex
// first.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // A pattern that is gone from kModel fails the test by name. Otherwise the unedited good model
    // would be loaded and the failure would seem to come from the loader.
    if (at == std::string::npos)
        ADD_FAILURE() << "no '" << from << "' in the model";
    else
        text.replace(at, from.size(), to);
    return text;
}

// GoogleTest builds a new fixture for each test, so a test starts with its own folder, log file
// and empty model. Tests that load several files do so into the same m_model on purpose.
class MilkshapeTest : public ::testing::Test {
protected:
    // The log has to exist before the first Load, because the tests compare its text even when
    // they expect no line in it.
    void SetUp() override { Log::Create((m_folder / "test.log").c_str()); }
    // Returns the full path, which the loader puts in its log lines; the bad file tests look for
    // the file name there.
    String Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_folder / name;
        WriteWholeFile(path, text);
        return String(path.c_str());
    }
    // Reads the log while it is still in use, so the checks count on a line being in the file by
    // the time Load or BuildSkeleton returns.
    std::string LogText() const { return ReadWholeFile(m_folder / "test.log"); }

    // Declared before the model, so the folder is made first and removed last.
    TempFolder m_folder;
    MilkshapeModel m_model;
};

TEST_F(MilkshapeTest, ReadsGroupsMaterialsAndBones)
{
    ASSERT_TRUE(m_model.Load(Write("model.txt", kModel)));
    // Comments and blank lines between sections, as well as the Frames and Frame lines, must pass
    // without a log line.
    EXPECT_EQ(LogText(), "");

    ASSERT_EQ(m_model.Meshes().size(), 2u);
    const MilkshapeMesh& body = m_model.Meshes()[0];
    EXPECT_EQ(body.name, "body");
    EXPECT_EQ(body.material, 0);
    ASSERT_EQ(body.vertices.size(), 3u);
    // The vertex line is flags, x, y, z, u, v, bone. The values here can be written exactly in
    // binary or are parsed to the nearest float, so plain equality works.
    EXPECT_EQ(body.vertices[0].x, 1.0f);
    EXPECT_EQ(body.vertices[0].y, 6.0f);
    EXPECT_EQ(body.vertices[0].u, 0.25f);
    EXPECT_EQ(body.vertices[0].v, 0.75f);
    EXPECT_EQ(body.vertices[0].bone, 1);
    EXPECT_EQ(body.vertices[2].bone, -1);
    ASSERT_EQ(body.normals.size(), 1u);
    EXPECT_EQ(body.normals[0], Vector3(0, 0, 1));

    const MilkshapeMesh& cap = m_model.Meshes()[1];
    EXPECT_EQ(cap.name, "cap");
    EXPECT_EQ(cap.flags, 4);
    EXPECT_EQ(cap.material, -1);
    ASSERT_EQ(cap.triangles.size(), 1u);
    // The line "0 2 1 0 0 1 1 3" splits into flags 0, vertices 2 1 0, normals 0 1 1 and smoothing
    // group 3. The vertex order is kept as written, which keeps the winding.
    const MilkshapeTriangle& t = cap.triangles[0];
    EXPECT_EQ(t.vertices[0], 2);
    EXPECT_EQ(t.vertices[1], 1);
    EXPECT_EQ(t.vertices[2], 0);
    EXPECT_EQ(t.normals[0], 0);
    EXPECT_EQ(t.normals[2], 1);
    EXPECT_EQ(t.smoothingGroup, 3);

    ASSERT_EQ(m_model.Materials().size(), 1u);
    const MilkshapeMaterial& m = m_model.Materials()[0];
    EXPECT_EQ(m.name, "skin");
    // Colours come in the order ambient, diffuse, specular, emissive. The 0.7 is in the second
    // colour line and the 0.1 in the fourth, so two swapped lines would show here.
    EXPECT_EQ(m.diffuse[1], 0.7f);
    EXPECT_EQ(m.emissive[0], 0.1f);
    EXPECT_EQ(m.shininess, 12.5f);
    EXPECT_EQ(m.transparency, 0.75f);
    EXPECT_EQ(m.diffuseTexture, "skin.png");
    EXPECT_EQ(m.alphaTexture, ""); // an empty quoted name is no texture

    ASSERT_EQ(m_model.Bones().size(), 2u);
    const MilkshapeBone& arm = m_model.Bones()[1];
    EXPECT_EQ(arm.name, "arm");
    EXPECT_EQ(arm.parentName, "root");
    EXPECT_EQ(arm.flags, 8);
    EXPECT_EQ(arm.position, Vector3(0, 5, 0));
    EXPECT_EQ(m_model.Bones()[0].parentName, "");
    ASSERT_EQ(m_model.Bones()[0].rotationKeys.size(), 2u);
    EXPECT_EQ(m_model.Bones()[0].rotationKeys[1].time, 11.0f);

    // The lookup gives the index in file order and minds letter case. An empty name finds nothing,
    // which matters because an empty parent name marks a root.
    EXPECT_EQ(m_model.FindBone("arm"), 1);
    EXPECT_EQ(m_model.FindBone("Arm"), -1);
    EXPECT_EQ(m_model.FindBone(""), -1);
}

// Building does two things to a loaded model: it takes each vertex with a bone into that bone's
// space, and it turns the sparse keys into one frame per whole time step.
TEST_F(MilkshapeTest, SkeletonMovesVerticesIntoBoneSpaceAndBakesKeys)
{
    ASSERT_TRUE(m_model.Load(Write("model.txt", kModel)));
    ASSERT_TRUE(m_model.BuildSkeleton());

    const MilkshapeBone& root = m_model.Bones()[0];
    const MilkshapeBone& arm = m_model.Bones()[1];
    EXPECT_EQ(arm.global.m[13], 5.0f); // parent at the origin: global = local
    const MilkshapeMesh& body = m_model.Meshes()[0];
    EXPECT_EQ(body.vertices[0].x, 1.0f); // (1, 6, 0) on a bone at (0, 5, 0)
    // The arm stands at (0, 5, 0) without a turn, so its inverse only subtracts: (1, 6, 0) becomes
    // (1, 1, 0).
    EXPECT_EQ(body.vertices[0].y, 1.0f);
    EXPECT_EQ(body.vertices[0].z, 0.0f);
    EXPECT_EQ(body.vertices[2].y, 1.0f); // no bone: unchanged
    EXPECT_EQ(body.normals[0], Vector3(0, 0, 1));

    // Keys up to 30.5: 30 frames for the times 1 to 30.
    ASSERT_EQ(root.frames.size(), 30u);
    // Time 6: halfway between the rotation keys at 1 and 11 (0 and 90
    // degrees about Z), so 45 degrees.
    const Quaternion& half = root.frames[5].rotation;
    // Frame i holds time i + 1, so frames[5] is time 6. A turn of 45 degrees about Z has z =
    // sin(22.5) and w = cos(22.5).
    EXPECT_NEAR(half.z, 0.3826834f, 1e-5f);
    EXPECT_NEAR(half.w, 0.9238795f, 1e-5f);
    // Position keys run from y = 0 at time 1 to y = 2 at 30.5. Time 6 is 5 of those 29.5 steps in,
    // about 0.339.
    EXPECT_NEAR(root.frames[5].position.y, 2.0f * 5.0f / 29.5f, 1e-5f);
    // After the last rotation key the rotation holds it.
    const Quaternion& held = root.frames[20].rotation;
    // Index 20 is time 21, past the last rotation key at 11, while the position track still runs.
    // The longer track sets the frame count and the shorter one stays at its 90 degrees: sin(45) =
    // cos(45) = 0.7071068.
    EXPECT_NEAR(held.z, 0.7071068f, 1e-5f);
    EXPECT_NEAR(held.w, 0.7071068f, 1e-5f);
    // The last frame is time 30, still half a step before the key at 30.5, so y is about 1.966 and
    // does not reach 2.
    EXPECT_NEAR(root.frames[29].position.y, 2.0f * 29.0f / 29.5f, 1e-5f);

    // One position key at time 1 and no rotation keys: one frame, no turn.
    ASSERT_EQ(arm.frames.size(), 1u);
    // A missing rotation track must give the identity quaternion, since a frame always carries
    // both a rotation and a position.
    EXPECT_EQ(arm.frames[0].rotation, Quaternion());
    EXPECT_EQ(arm.frames[0].position, Vector3(0, 0, 0));
}

TEST_F(MilkshapeTest, ChildOfATurnedParent)
{
    // The root turned 90 degrees about Z puts the arm at (-5, 0, 0), turned.
    const std::string turned = Replace(kModel, "8 0 0 0 0 0 0", "8 0 0 0 0 0 1.5707963");
    ASSERT_TRUE(m_model.Load(Write("turned.txt", turned)));
    ASSERT_TRUE(m_model.BuildSkeleton());
    const Matrix4& g = m_model.Bones()[1].global;
    // Elements 12 to 14 hold the translation. Turning (0, 5, 0) by 90 degrees about Z gives (-5,
    // 0, 0).
    EXPECT_NEAR(g.m[12], -5.0f, 1e-5f);
    EXPECT_NEAR(g.m[13], 0.0f, 1e-5f);
    // The matrix is stored by columns: m[1] is the y part of the turned X axis, sin(90) = 1.
    // Stored by rows it would be -1.
    EXPECT_NEAR(g.m[1], 1.0f, 1e-5f);
    const MilkshapeVertex& v = m_model.Meshes()[0].vertices[0]; // (1, 6, 0) in model space
    // Undo the translation first, (1, 6, 0) - (-5, 0, 0) = (6, 6, 0), then turn back by 90
    // degrees, which maps (x, y) to (y, -x): (6, -6, 0). The other order would give a different
    // point.
    EXPECT_NEAR(v.x, 6.0f, 1e-5f);
    EXPECT_NEAR(v.y, -6.0f, 1e-5f);
}

// An unknown parent is no error: the bone becomes a root. The real root is turned here so that an
// arm wrongly placed under it would land at (-5, 0, 0) and not at (0, 5, 0).
TEST_F(MilkshapeTest, AParentNameNamingNoBoneMakesARoot)
{
    std::string orphan = Replace(kModel, "8 0 0 0 0 0 0", "8 0 0 0 0 0 1.5707963");
    orphan = Replace(orphan, "\"arm\"\n\"root\"", "\"arm\"\n\"ghost\"");
    ASSERT_TRUE(m_model.Load(Write("orphan.txt", orphan)));
    ASSERT_TRUE(m_model.BuildSkeleton());
    const MilkshapeBone& arm = m_model.Bones()[1];
    EXPECT_EQ(arm.global, arm.local); // not under the turned root
    EXPECT_EQ(arm.global.m[13], 5.0f);
}

// One edit that spoils the good model, with the log text it must lead to. The name becomes part of
// the test's name, so it may hold only letters, digits and underscores.
struct BadFileCase {
    const char* name;
    std::string from, to; // the change to the good model
    const char* logged;   // the start of the log line
};

class MilkshapeBadFileTest : public MilkshapeTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(MilkshapeBadFileTest, FailsWithALogLine)
{
    const BadFileCase& c = GetParam();
    EXPECT_FALSE(m_model.Load(Write("bad.txt", Replace(kModel, c.from, c.to))));
    const std::string log = LogText();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the line may vary with the file's path.
    EXPECT_EQ(log.rfind(c.logged, 0), 0u) << log;
    EXPECT_NE(log.find("bad.txt"), std::string::npos) << log;
}

// Each case breaks one rule of the format. Indices are checked against their own list: with one
// material, 0 and -1 are fine and 1 is not. Counts are refused when negative, huge or more than
// the file could hold, before they can size a list. A parent must come earlier in the file than
// its child, which also rules out a bone that is its own parent and any cycle.
INSTANTIATE_TEST_SUITE_P(
    Variants, MilkshapeBadFileTest,
    ::testing::Values(
        BadFileCase{"EmptyGroupName", "\"cap\" 4 -1", "\"\" 4 -1", "MilkshapeModel::Load : Malformed line"},
        BadFileCase{"MissingMaterialIndex", "\"cap\" 4 -1", "\"cap\" 4", "MilkshapeModel::Load : Malformed line"},
        BadFileCase{"ThreeColourValues", "0.8 0.7 0.6 1.0", "0.8 0.7 0.6", "MilkshapeModel::Load : Malformed line"},
        BadFileCase{"CommentBetweenVertices", "0 0.000000 0.000000 0.000000 1.000000",
                    "// note\n0 0.000000 0.000000 0.000000 1.000000", "MilkshapeModel::Load : Malformed line"},
        BadFileCase{"NotANumber", "12.5", "nan", "MilkshapeModel::Load : Malformed line"},
        BadFileCase{"HexadecimalNumber", "0 0 1 2 0 0 0 1", "0 0 1 2 0 0 0x1 1",
                    "MilkshapeModel::Load : Malformed line"},
        BadFileCase{"BoneWithoutPlacement", "8 0 5 0 0 0 0", "8 0 5", "MilkshapeModel::Load : Malformed line"},
        BadFileCase{"VertexIndexPastTheList", "0 0 1 2 0 0 0 1", "0 0 1 3 0 0 0 1",
                    "MilkshapeModel::Load : Index out of range"},
        BadFileCase{"NegativeNormalIndex", "0 2 1 0 0 1 1 3", "0 2 1 0 0 -1 1 3",
                    "MilkshapeModel::Load : Index out of range"},
        BadFileCase{"NormalIndexPastTheList", "0 2 1 0 0 1 1 3", "0 2 1 0 0 2 1 3",
                    "MilkshapeModel::Load : Index out of range"},
        BadFileCase{"MaterialPastTheMaterials", "\"body\" 0 0", "\"body\" 0 1",
                    "MilkshapeModel::Load : Group 'body' has material 1 out of range"},
        BadFileCase{"NegativeCount", "Meshes: 2", "Meshes: -2", "MilkshapeModel::Load : Bad count"},
        BadFileCase{"HugeCount", "Materials: 1", "Materials: 2000000000", "MilkshapeModel::Load : Bad count"},
        BadFileCase{"MoreVerticesThanTheFileHolds", "\"body\" 0 0\n3", "\"body\" 0 0\n900000",
                    "MilkshapeModel::Load : Bad count"},
        BadFileCase{"HugeKeyTime", "30.5 0 2 0", "3e9 0 2 0", "MilkshapeModel::Load : Key time out of range"},
        BadFileCase{"OwnParent", "\"arm\"\n\"root\"", "\"arm\"\n\"arm\"",
                    "MilkshapeModel::Load : Bone 'arm' does not follow its parent 'arm'"},
        BadFileCase{"ParentAfterChild", "\"root\"\n\"\"", "\"root\"\n\"arm\"",
                    "MilkshapeModel::Load : Bone 'root' does not follow its parent 'arm'"},
        BadFileCase{"TruncatedInAGroup", "1\n0 2 1 0 0 1 1 3\n", "1\n", "MilkshapeModel::Load : Malformed line"},
        BadFileCase{"TruncatedInTheBones", "1\n1 0 0 0\n0\n", "1\n1 0 0 0\n",
                    "MilkshapeModel::Load : Unexpected end of file"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

// Cut after any of its lines from the first header on, the file fails: inside
// a section it ends early, and before the materials the groups name a
// material that is not there. Cut between the materials and the bones, it
// is a file whose vertices name no bone: they load without one.
TEST_F(MilkshapeTest, EveryTruncationFails)
{
    // Points at the newline that ends the empty alpha texture, the last line of the materials. The
    // search starts at the materials header, because nothing but the position tells this empty
    // name from the root's empty parent.
    const size_t materialsEnd = kModel.find("\"\"\n", kModel.find("Materials: 1")) + 2;
    const size_t bones = kModel.find("Bones: 2");
    size_t cut = kModel.find("Meshes: 2");
    int tried = 0;
    int loaded = 0;
    // Steps from newline to newline, starting with the one after the Meshes header. The last
    // newline is left out, as a cut there would be the whole, valid file.
    while ((cut = kModel.find('\n', cut + 1)) != std::string::npos && cut + 1 < kModel.size()) {
        const std::string head = kModel.substr(0, cut + 1);
        // Two newlines fall in this span, the one ending the materials and the one of the blank
        // line after it, hence the 2 expected for loaded below.
        const bool complete = cut >= materialsEnd && cut < bones;
        EXPECT_EQ(m_model.Load(Write("cut.txt", head)), complete) << "cut after: " << head.substr(head.size() - 30);
        if (complete) {
            ++loaded;
            for (const MilkshapeMesh& mesh : m_model.Meshes())
                for (const MilkshapeVertex& v : mesh.vertices)
                    EXPECT_EQ(v.bone, -1);
        }
        ++tried;
    }
    // Guards against a loop that hardly runs, for instance after a change to kModel that moves the
    // header; as it stands it makes 48 cuts.
    EXPECT_GT(tried, 40);
    EXPECT_EQ(loaded, 2);
}

class MilkshapeStrayBoneTest : public MilkshapeTest, public ::testing::WithParamInterface<const char*> {};

// A bone index that names no bone leaves the vertex unchanged, as one
// without a bone; the rest of the file is read as it stands.
TEST_P(MilkshapeStrayBoneTest, AVertexWhoseBoneIsNotThereHasNoBone)
{
    // Changes only the last number of the first body vertex, from 1 to the tested index.
    const std::string text = Replace(kModel, "0.250000 0.750000 1", std::string("0.250000 0.750000 ") + GetParam());
    ASSERT_TRUE(m_model.Load(Write("stray.txt", text))) << LogText();
    EXPECT_EQ(LogText(), "");
    const MilkshapeMesh& body = m_model.Meshes()[0];
    EXPECT_EQ(body.vertices[0].bone, -1);
    // The neighbour keeps its valid index, so one stray vertex must not clear the bones of the
    // others.
    EXPECT_EQ(body.vertices[1].bone, 0);
    ASSERT_TRUE(m_model.BuildSkeleton());
    EXPECT_EQ(body.vertices[0].x, 1.0f);
    EXPECT_EQ(body.vertices[0].y, 6.0f);
    EXPECT_EQ(m_model.Bones()[0].frames.size(), 30u);
}

// With two bones, 2 is the first index past the end and -2 the first negative one that is not the
// usual "no bone" mark. The other two are the limits of a 32-bit int, where adding or negating
// would overflow.
INSTANTIATE_TEST_SUITE_P(Indices, MilkshapeStrayBoneTest, ::testing::Values("2", "-2", "2147483647", "-2147483648"));

// A bone count and the time of the one key given to each bone; their product is the number of
// frames baking would make.
struct BakeBoundCase {
    int bones;
    float lastKey;
    bool builds;
};

class MilkshapeBakeBoundTest : public MilkshapeTest, public ::testing::WithParamInterface<BakeBoundCase> {};

// Bones times frames is what baking allocates; past the bound the skeleton
// is refused before anything is baked or moved.
TEST_P(MilkshapeBakeBoundTest, TheBakedFramesOfAModelAreBounded)
{
    ASSERT_TRUE(m_model.Load(Write("model.txt", kModel)));
    std::vector<MilkshapeBone>& bones = m_model.Bones();
    // The model is edited in memory after loading, which spares a file with a thousand bones. The
    // first two bones keep their names and placements.
    bones.resize(size_t(GetParam().bones));
    for (size_t i = 0; i < bones.size(); ++i) {
        // One position key and no rotation keys, so lastKey alone sets how many frames a bone
        // gets.
        bones[i].positionKeys.assign(1, MilkshapeKey{GetParam().lastKey, 1, 2, 3});
        bones[i].rotationKeys.clear();
        // Keeps the arm under the root and the parents ahead of their children, the order that
        // Load insists on.
        bones[i].parentName = i == 0 ? "" : bones[i - 1].name;
    }
    const bool built = m_model.BuildSkeleton();
    EXPECT_EQ(built, GetParam().builds);
    // (1, 6, 0) on bone 1, which stands at (0, 5, 0) under the root.
    const MilkshapeVertex& v = m_model.Meshes()[0].vertices[0];
    if (built) {
        EXPECT_EQ(LogText(), "");
        // Whole key times give as many frames as their value, up to the largest time allowed.
        EXPECT_EQ(bones.back().frames.size(), size_t(std::min(GetParam().lastKey, MilkshapeModel::kMaxKeyTime)));
        EXPECT_EQ(v.y, 1.0f);
    } else {
        // Multiplied as 64-bit numbers, like the count the log line reports: 800 bones to time
        // 100000 make 80000000 frames.
        const long long frames = (long long)GetParam().bones * (long long)GetParam().lastKey;
        EXPECT_EQ(LogText(), "MilkshapeModel::BuildSkeleton : " + std::to_string(GetParam().bones) +
                                 " bones would bake " + std::to_string(frames) + " frames, more than " +
                                 std::to_string(MilkshapeModel::kMaxBakedFrames) + "\r\n");
        for (const MilkshapeBone& bone : bones)
            EXPECT_TRUE(bone.frames.empty());
        EXPECT_EQ(v.y, 6.0f); // not moved into bone space
    }
}

// The cases close in on the bound from both sides: 10 x 100000 = 1000000 and 1024 x 1024 = 1048576
// build, 1025 x 1024 = 1049600 and 11 x 100000 = 1100000 do not.
INSTANTIATE_TEST_SUITE_P(Models, MilkshapeBakeBoundTest,
                         ::testing::Values(BakeBoundCase{10, 100000.0f, true}, BakeBoundCase{11, 100000.0f, false},
                                           BakeBoundCase{800, 100000.0f, false}, BakeBoundCase{1024, 1024.0f, true},
                                           BakeBoundCase{1025, 1024.0f, false}));

// Load must empty the model before it reads, also when it then fails. A false result does not mean
// an empty model, though: the bones of a file without groups are kept.
TEST_F(MilkshapeTest, NothingOfThePreviousFileStays)
{
    ASSERT_TRUE(m_model.Load(Write("model.txt", kModel)));
    // Bones only: no group, so false, and no groups or materials of the
    // first file remain.
    EXPECT_FALSE(m_model.Load(Write("bones.txt", "Bones: 1\n\"solo\"\nnone\n0 0 0 0 0 0 0\n0\n0\n")));
    EXPECT_TRUE(m_model.Meshes().empty());
    EXPECT_TRUE(m_model.Materials().empty());
    ASSERT_EQ(m_model.Bones().size(), 1u);
    EXPECT_EQ(m_model.Bones()[0].parentName, ""); // anything unquoted: a root

    ASSERT_TRUE(m_model.Load(Write("model.txt", kModel)));
    // A file that is not there still clears what the load before it had filled in.
    EXPECT_FALSE(m_model.Load(m_folder.Path() + "/missing.txt"));
    EXPECT_TRUE(m_model.Meshes().empty());
    EXPECT_TRUE(m_model.Bones().empty());
    EXPECT_EQ(LogText(), ""); // neither is malformed
}

TEST_F(MilkshapeTest, GroupsWithoutBonesAndOtherLines)
{
    // The GroupComments line and sections with a count of 0 must be passed over, and a slash in a
    // group name is ordinary text.
    const std::string quad = "Frames: 30\nGroupComments: 0\nMeshes: 1\n\"data/test/quad\" 0 -1\n"
                             "1\n0 -1 -1 0 0 1 -1\n1\n0 0 1\n1\n0 0 0 0 0 0 0 1\nMaterials: 0\nBones: 0\n";
    ASSERT_TRUE(m_model.Load(Write("quad.txt", quad)));
    EXPECT_EQ(m_model.Meshes()[0].name, "data/test/quad");
    m_model.BuildSkeleton(); // no bones: vertices stay in model space
    EXPECT_EQ(m_model.Meshes()[0].vertices[0].x, -1.0f);
    EXPECT_EQ(MilkshapeModel::Shared().Meshes().size(), 0u); // a separate, shared instance
}

// --- Keys --------------------------------------------------------------------

struct KeyCase {
    // The expected i0 is the last key at or before t and i1 the first at or after it; outside the
    // keys both are the nearest end.
    const char* name;
    std::vector<float> times;
    float t;
    int i0, i1;
    float fraction;
};

class FindKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FindKeysTest, EnclosingKeys)
{
    const KeyCase& c = GetParam();
    std::vector<MilkshapeKey> keys;
    for (float time : c.times)
        keys.push_back(MilkshapeKey{time, time, 0, 0});
    // Starts from values no case expects, so an output that FindKeys leaves unset is noticed.
    int i0 = -9, i1 = -9;
    float f = -9.0f;
    ASSERT_TRUE(MilkshapeModel::FindKeys(keys, c.t, i0, i1, f));
    EXPECT_EQ(i0, c.i0);
    EXPECT_EQ(i1, c.i1);
    EXPECT_FLOAT_EQ(f, c.fraction);
}

INSTANTIATE_TEST_SUITE_P(
    Times, FindKeysTest,
    ::testing::Values(KeyCase{"BeforeTheFirst", {1, 5, 10}, 0.5f, 0, 0, 0.0f},
                      KeyCase{"AtTheFirst", {1, 5, 10}, 1.0f, 0, 0, 0.0f},
                      KeyCase{"Between", {1, 5, 10}, 3.0f, 0, 1, 0.5f},
                      KeyCase{"AtAKey", {1, 5, 10}, 5.0f, 1, 1, 0.0f},
                      KeyCase{"LaterBetween", {1, 5, 10}, 8.75f, 1, 2, 0.75f},
                      KeyCase{"AtTheLast", {1, 5, 10}, 10.0f, 2, 2, 0.0f},
                      KeyCase{"PastTheLastHoldsIt", {1, 5, 10}, 20.0f, 2, 2, 0.0f},
                      KeyCase{"EqualTimes", {1, 5, 5, 10}, 5.0f, 2, 1, 0.0f},
                      KeyCase{"OneKey", {4}, 9.0f, 0, 0, 0.0f}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Without keys there is nothing to hold or blend, so the search reports false and baking leaves
// the bone without frames.
TEST(MilkshapeKeysTest, EmptyListsAndBonesWithoutKeys)
{
    int i0 = 0, i1 = 0;
    float f = 0.0f;
    EXPECT_FALSE(MilkshapeModel::FindKeys({}, 1.0f, i0, i1, f));
    MilkshapeModel model;
    MilkshapeBone bone;
    model.BakeKeys(bone);
    EXPECT_TRUE(bone.frames.empty());
}

} // namespace
