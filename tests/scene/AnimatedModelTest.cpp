/*
 * Loads small animated models from text files in a scratch folder and follows them from the file
 * through states, baked tracks and bone nodes to skinned vertices. Updating an instance moves its
 * bone nodes, and skinning then reads their matrices through the instance's bone table, so a test
 * updates before it skins. Models, animation sets and tracks are found by name in registries and
 * shared through reference counts. Several tests therefore check that entries vanish with their
 * last holder, that failed loads leave none behind, and that copies do not lean on their source.
 */
#include "AnimatedFiles.h"
#include "scene/AnimatedModel.h"
#include "scene/AnimatedModelInstance.h"
#include "scene/AnimationSet.h"
#include "scene/BoneRecord.h"
#include "scene/BoneTrack.h"
#include "scene/Hierarchy.h"
#include "scene/InstanceBuilder.h"
#include "scene/NodeAnimator.h"
#include "scene/RestartVisitor.h"

#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/RenderList.h"
#include "render/RenderQueue.h"
#include "render/Shader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times in the file count frames from one, so 1 to 31 becomes first frame 0 with 30 frames, played
// at 24 a second.
const char* const kWave = "STATE_BEGIN NAME wave START_TIME 1 END_TIME 31 STATE_END";
// The time at which a state from frame 1 shows frame 15 without blending.
constexpr float kFrame15 = 15.0f / 24.0f;

class AnimatedModelTest : public AnimatedFiles {
protected:
    void SetUp() override
    {
        // Has to run first: it opens the log and makes the scratch folder the working folder,
        // without which the loader could not find the relative name data/arm.txt.
        AnimatedFiles::SetUp();
        Write("data/arm.txt", ArmModel());
    }
    // Returns the relative name of the written file, ready to be passed to the loader.
    std::string Animation(const std::string& name, const std::string& states)
    {
        return Write(name, AnimationFile("data/arm.txt", states));
    }
};

// The item's vertices as the skin drawer places them.
std::vector<Vector3> Skinned(MeshInstance& item)
{
    // Skinning overwrites the item's own array. The result is returned by value, so it outlasts
    // the next call.
    RenderQueue::SkinVertices(&item, item.bones);
    return item.skinnedPositions;
}

// The mesh vertex that came from the Milkshape vertex with this bone byte.
size_t VertexOnBone(const Mesh& mesh, uint8_t bone)
{
    // Looking the vertex up by its bone byte keeps the tests independent of the mesh's vertex
    // order. The byte 255 marks a vertex without a bone. If nothing matches, the failure is
    // recorded and 0 returned, so the caller goes on with that index.
    for (size_t i = 0; i < mesh.boneIndices.size(); ++i)
        if (mesh.boneIndices[i] == bone)
            return i;
    ADD_FAILURE() << "no vertex on bone " << int(bone);
    return 0;
}

void ExpectNear(const Vector3& a, const Vector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

size_t TracksNamed(const std::string& start)
{
    size_t n = 0;
    // A track's name begins with the name of its animation file, so counting keys with that prefix
    // counts the file's tracks. The comparison respects case, so the prefix has to be spelled as
    // the key is.
    for (const auto& entry : BoneTrack::Registry())
        n += entry.first.Std().compare(0, start.size(), start) == 0;
    return n;
}

} // namespace

TEST_F(AnimatedModelTest, StatesReadFromTheFileCountFramesFromOne)
{
    // Times are truncated before they are subtracted: 31.9 becomes 31, which gives first frame 31
    // - 1 = 30 and a count of 61 - 31 = 30, where 61 - 31.9 would have left only 29. The tokens
    // inside a block may come in any order.
    const std::string file = Animation("data/states.anim",
                                       std::string(kWave) +
                                           " STATE_BEGIN END_TIME 61 NAME Wave START_TIME 31.9 STATE_END"
                                           " STATE_BEGIN NAME wave START_TIME 5 END_TIME 9 STATE_END"
                                           " STATE_BEGIN NAME back START_TIME 20 END_TIME 10 STATE_END");
    std::unique_ptr<AnimatedModelInstance> instance(AnimatedModel::CreateInstance(file));
    ASSERT_TRUE(instance) << LogText();
    const AnimationSet* set = instance->GetModel()->GetAnimationSet();
    ASSERT_NE(set, nullptr);
    // The name is reported in upper case although the file was named in lower case.
    EXPECT_EQ(set->GetName(), "DATA/STATES.ANIM");
    struct Expected {
        const char* name;
        int32_t first, count;
    };
    // A second "wave" keeps the first; an end before the start has no frames.
    for (const Expected& e : {Expected{"wave", 0, 30}, Expected{"Wave", 30, 30}, Expected{"back", 19, 0}}) {
        const AnimState* state = set->Find(e.name);
        ASSERT_NE(state, nullptr) << e.name;
        EXPECT_EQ(state->firstFrame, e.first) << e.name;
        EXPECT_EQ(state->frameCount, e.count) << e.name;
        EXPECT_EQ(state->loopFrames, e.count) << e.name;
        EXPECT_EQ(state->framesPerSecond, 24.0f) << e.name;
    }
    // Four blocks leave three states: names are compared with case, so "Wave" stands beside
    // "wave", and only the repeated "wave" is dropped.
    EXPECT_EQ(set->States().size(), 3u);
    // Every bone starts in the smallest name, "Wave".
    for (const std::unique_ptr<SceneNode>& bone : instance->GetChildren())
        EXPECT_EQ(bone->GetControllers().front()->GetState()->name, "Wave");
    EXPECT_EQ(LogText(), "");
}

TEST_F(AnimatedModelTest, TheTwoBoneArmHasItsTipAtFortyFiveDegreesAtFrame15)
{
    std::unique_ptr<AnimatedModelInstance> instance(
        AnimatedModel::CreateInstance(Animation("data/arm.anim", kWave)));
    ASSERT_TRUE(instance);
    AnimatedModel* model = instance->GetModel();
    ASSERT_EQ(model->GetMeshes().size(), 1u);
    const Mesh& mesh = *model->GetMeshes()[0];
    const size_t tip = VertexOnBone(mesh, 1);
    // The tip is stored in its bone's space: (0, 10, 0) less the bone's (0, 5, 0).
    ExpectNear(mesh.positions[tip], Vector3(0, 5, 0), "bone-space tip");
    // Only "upper" is a root; "lower" names it as parent and so hangs below it, with parent index
    // 0.
    ASSERT_EQ(model->GetRootBones().size(), 1u);
    const BoneRecord& upper = *model->GetRootBones()[0];
    ASSERT_EQ(upper.children.size(), 1u);
    EXPECT_EQ(upper.children[0]->parentIndex, 0);
    ASSERT_NE(upper.track, nullptr);
    // The last key is at time 31, so there is one key for each whole frame from 1 to 31.
    EXPECT_EQ(upper.track->Keys().size(), 31u);

    instance->SetPosition(Vector3(20, 0, 0));
    instance->Update(0);
    ExpectNear(Skinned(instance->Item(0))[tip], Vector3(20, 10, 0), "frame 0 is the bind pose");
    // The quarter turn spans 30 frames, so frame 15 is at 45 degrees. The tip, 10 from the joint,
    // moves to (-7.07, 7.07), and the instance's position makes that (12.93, 7.07). The Update(0)
    // before it added no time.
    instance->Update(kFrame15);
    const float s = 10.0f * std::sqrt(0.5f);
    ExpectNear(Skinned(instance->Item(0))[tip], Vector3(20 - s, s, 0), "frame 15");
    // The vertex without a bone follows the instance itself.
    ExpectNear(Skinned(instance->Item(0))[VertexOnBone(mesh, 255)], Vector3(23, 0, 0), "boneless vertex");
}

TEST_F(AnimatedModelTest, KeysEndingBetweenFramesBakeWholeFramesOnly)
{
    Write("data/short.txt", ArmModel("30.5"));
    AnimatedModel* model = AnimatedModel::Load(Write("data/short.anim", AnimationFile("data/short.txt", kWave)));
    ASSERT_NE(model, nullptr);
    // The test has no instance to hold the model here, so it takes a reference itself and gives it
    // back at the end.
    model->Acquire();
    // Keys ending at 30.5 cover the whole frames 1 to 30, so there are 30 keys, although the state
    // in the file runs to 31.
    EXPECT_EQ(model->GetRootBones()[0]->track->Keys().size(), 30u);
    model->Release();
}

// Every bone byte has an entry: the bone's node, or the instance's own
// matrix where no bone has that index; depth-first order does not matter.
TEST_F(AnimatedModelTest, TheBoneTableCoversEveryIndexAVertexCanName)
{
    // Bone 2 hangs under bone 0, so the tree order is 0, 2, 1.
    Write("data/three.txt",
          "Meshes: 1\n\"m\" 0 -1\n3\n0 0 0 0 0 0 0\n0 1 0 0 0 0 1\n0 0 1 0 0 0 2\n1\n0 0 1\n1\n0 0 1 2 0 0 0 1\n"
          "Materials: 0\nBones: 3\n"
          "\"a\"\n\"\"\n8 1 0 0 0 0 0\n1\n1 0 0 0\n1\n2 0 0 0\n"
          "\"b\"\n\"\"\n8 2 0 0 0 0 0\n1\n1 0 0 0\n1\n2 0 0 0\n"
          "\"c\"\n\"a\"\n8 0 3 0 0 0 0\n1\n1 0 0 0\n1\n2 0 0 0\n");
    std::unique_ptr<AnimatedModelInstance> instance(
        AnimatedModel::CreateInstance(Write("data/three.anim", AnimationFile("data/three.txt", kWave))));
    ASSERT_TRUE(instance);
    instance->SetPosition(Vector3(0, 0, 7));
    instance->Update(0);
    const std::vector<const Matrix4*>& table = instance->BoneTable();
    // One entry for each value a bone byte can take, so looking up any vertex's byte stays inside
    // the table.
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(instance->Item(0).bones, &table);
    // "c" sits 3 above its parent "a", giving (1, 3), and the instance adds 7 in z. A table filled
    // in tree order would have entries 1 and 2 swapped.
    const Vector3 expected[3] = {Vector3(1, 0, 7), Vector3(2, 0, 7), Vector3(1, 3, 7)};
    for (int i = 0; i < 3; ++i) {
        const Matrix4& m = *table[size_t(i)];
        ExpectNear(Vector3(m.m[12], m.m[13], m.m[14]), expected[i], "bone node");
    }
    // The addresses are compared, not the values: the table points at the live matrix, so it stays
    // current when the instance moves. This range includes 255, the byte of vertices without a
    // bone.
    for (size_t i = 3; i < table.size(); ++i)
        EXPECT_EQ(table[i], &instance->GetWorldMatrix()) << i;
}

TEST_F(AnimatedModelTest, TrackNamesOfDifferentBonesNeverMeetInTheRegistry)
{
    // 257 bones: with one character per bone, 65 and 97 ('A' and 'a') and
    // 0 and 256 would share tracks; the vertex on bone 256 has no byte.
    std::string text = "Meshes: 1\n\"m\" 0 -1\n3\n0 0 0 0 0 0 0\n0 1 0 0 0 0 65\n0 0 1 0 0 0 256\n1\n0 0 1\n1\n"
                       "0 0 1 2 0 0 0 1\nMaterials: 0\nBones: 257\n";
    // Each bone's position key has the bone's own index as x, so a track shared by two bones would
    // show up as a wrong x below.
    for (int i = 0; i < 257; ++i)
        text += "\"b" + std::to_string(i) + "\"\n\"\"\n8 0 0 0 0 0 0\n1\n1 " + std::to_string(i) +
                " 0 0\n1\n2 0 0 0\n";
    Write("data/many.txt", text);
    std::unique_ptr<AnimatedModelInstance> instance(
        AnimatedModel::CreateInstance(Write("data/many.anim", AnimationFile("data/many.txt", kWave))));
    ASSERT_TRUE(instance) << LogText();
    EXPECT_EQ(TracksNamed("data/many.anim"), 257u);
    const auto& roots = instance->GetModel()->GetRootBones();
    ASSERT_EQ(roots.size(), 257u);
    // The pair 1 and 10 covers indices where one is the beginning of the other when written in
    // digits.
    for (auto [a, b] : {std::pair<int, int>{65, 97}, {0, 256}, {1, 10}}) {
        EXPECT_NE(roots[size_t(a)]->track, roots[size_t(b)]->track) << a << " " << b;
        EXPECT_EQ(roots[size_t(b)]->track->Keys()[0].position.x, float(b));
    }
    const Mesh& mesh = *instance->GetModel()->GetMeshes()[0];
    // 256 does not fit a byte and would wrap to 0, tying the vertex to the wrong bone; it is
    // stored as 255, no bone, instead.
    EXPECT_EQ(mesh.boneIndices, (std::vector<uint8_t>{0, 65, 255}));
}

// 257 bones still load in the test above, while 513 make the whole load fail. Tracks, set and
// model are looked up separately, since each has its own registry.
TEST_F(AnimatedModelTest, TooManyBonesFailTheModelAndLeaveNothingRegistered)
{
    std::string text = "Meshes: 1\n\"m\" 0 -1\n1\n0 0 0 0 0 0 0\n1\n0 0 1\n0\nMaterials: 0\nBones: 513\n";
    for (int i = 0; i < 513; ++i)
        text += "\"b" + std::to_string(i) + "\"\n\"\"\n8 0 0 0 0 0 0\n1\n1 0 0 0\n1\n2 0 0 0\n";
    Write("data/crowd.txt", text);
    EXPECT_EQ(AnimatedModel::Load(Write("data/crowd.anim", AnimationFile("data/crowd.txt", kWave))), nullptr);
    EXPECT_EQ(TracksNamed("data/crowd.anim"), 0u);
    EXPECT_EQ(AnimationSet::Registry().count("data/crowd.anim"), 0u);
    EXPECT_EQ(AnimatedModel::Registry().count("data/crowd.anim"), 0u);
}

// Whatever makes a file fail, nothing of it stays registered, and a later
// load of the repaired file reads its states.
class FailedAnimationFileTest : public AnimatedModelTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(FailedAnimationFileTest, LeavesNoModelSetOrTrackAndLogsNothing)
{
    const std::string file = Write("data/failing.anim", GetParam());
    EXPECT_EQ(AnimatedModel::CreateInstance(file), nullptr);
    EXPECT_EQ(AnimatedModel::Registry().count("data/failing.anim"), 0u);
    EXPECT_EQ(AnimationSet::Registry().count("data/failing.anim"), 0u);
    EXPECT_EQ(TracksNamed("data/failing.anim"), 0u);
    EXPECT_EQ(LogText(), "");

    // Writing a good file under the same name shows why leftovers matter: a set that is still
    // registered gets no states from a later load, so "wave" would be missing.
    Animation(file, kWave);
    std::unique_ptr<AnimatedModelInstance> instance(AnimatedModel::CreateInstance(file));
    ASSERT_TRUE(instance);
    EXPECT_NE(instance->GetModel()->GetAnimationSet()->Find("wave"), nullptr);
}

// The cases cover an empty file, a missing begin or end, a file that stops inside a state block,
// and a mesh that is absent or not named. A foreign token between the state blocks fails the whole
// file, whereas inside a block it costs only that block.
INSTANTIATE_TEST_SUITE_P(
    Files, FailedAnimationFileTest,
    ::testing::Values("", "ANIMATION MESH data/arm.txt ANIMATION_END",
                      AnimationFile("data/arm.txt", std::string(kWave) + " SPEED 2"),
                      "ANIMATION_BEGIN MESH data/arm.txt " + std::string(kWave),
                      "ANIMATION_BEGIN MESH data/arm.txt STATE_BEGIN NAME wave START_TIME 1",
                      AnimationFile("data/missing.txt", kWave), AnimationFile("", kWave),
                      "ANIMATION_BEGIN " + std::string(kWave) + " ANIMATION_END"));

TEST_F(AnimatedModelTest, MeshNamesFromTheFileAreCheckedLikeOtherDataPaths)
{
    // Both names lead to the arm.txt that SetUp wrote, one as an absolute path and one through
    // "..", so the null result comes from the form of the name and not from a missing file.
    for (const std::string& mesh : {m_user / "data/arm.txt", std::string("data/../data/arm.txt")}) {
        EXPECT_EQ(AnimatedModel::Load(Write("data/escape.anim", AnimationFile(mesh, kWave))), nullptr);
        EXPECT_NE(LogText().find("AnimatedModel::LoadFile : Refused file name '" + mesh + "'"), std::string::npos)
            << LogText();
    }
}

TEST_F(AnimatedModelTest, AStateBlockWithAForeignTokenIsDroppedAndReadingGoesOn)
{
    // SPEED is no token of a state block, so "fast" is lost as a whole, and the "wave" after it is
    // still read.
    const std::string file = Animation("data/drop.anim", "STATE_BEGIN NAME fast SPEED 3 START_TIME 1 END_TIME 5 "
                                                         "STATE_END " + std::string(kWave));
    std::unique_ptr<AnimatedModelInstance> instance(AnimatedModel::CreateInstance(file));
    ASSERT_TRUE(instance);
    const AnimationSet* set = instance->GetModel()->GetAnimationSet();
    EXPECT_EQ(set->Find("fast"), nullptr);
    EXPECT_NE(set->Find("wave"), nullptr);
}

TEST_F(AnimatedModelTest, NamesInOtherCaseShareOneModelAndAnExistingSetGetsNoStates)
{
    const std::string file = Animation("data/Shared.anim", kWave);
    std::unique_ptr<AnimatedModelInstance> first(AnimatedModel::CreateInstance(file));
    // No file need exist under this spelling: while the first instance holds the model, the
    // registry finds it regardless of case.
    std::unique_ptr<AnimatedModelInstance> second(AnimatedModel::CreateInstance("DATA/shared.ANIM"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetModel(), second->GetModel());
    EXPECT_EQ(first->GetModel()->GetName(), "DATA/SHARED.ANIM");
    // The model and its set stay registered until the second instance has gone too.
    first.reset();
    second.reset();
    EXPECT_EQ(AnimatedModel::Registry().count("data/shared.anim"), 0u);
    EXPECT_EQ(AnimationSet::Registry().count("data/shared.anim"), 0u);

    // A set that some other loader filled first keeps its own states.
    AnimationSet* set = nullptr;
    // False means that the name was new and the set has just been created, still without states.
    ASSERT_FALSE(AnimationSet::GetOrCreate("data/other.anim", set));
    // The test's own reference keeps the set alive after the instance is reset, until the Release
    // at the end.
    set->Acquire();
    set->Add(AnimState("walk", 0, 10, 24.0f, 10));
    std::unique_ptr<AnimatedModelInstance> other(AnimatedModel::CreateInstance(Animation("data/other.anim", kWave)));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetModel()->GetAnimationSet(), set);
    EXPECT_EQ(set->Find("wave"), nullptr);
    EXPECT_EQ(other->GetChildren().front()->GetControllers().front()->GetState()->name, "walk");
    other.reset();
    set->Release();
}

TEST_F(AnimatedModelTest, TracksStillPlayedAreReusedWithoutNewKeys)
{
    const std::string file = Animation("data/reuse.anim", kWave);
    std::unique_ptr<AnimatedModelInstance> instance(AnimatedModel::CreateInstance(file));
    ASSERT_TRUE(instance);
    // A bone controller that outlives the model keeps its track alive.
    SceneNode keeper;
    keeper.AddController(instance->GetChildren().front()->GetControllers().front().get());
    // A plain pointer, valid after the reset only because the keeper's controller still holds the
    // track.
    const BoneTrack* track = instance->GetModel()->GetRootBones()[0]->track.Get();
    instance.reset();
    EXPECT_EQ(AnimatedModel::Registry().count("data/reuse.anim"), 0u);

    instance = AnimatedModel::CreateInstance(file);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->GetModel()->GetRootBones()[0]->track, track);
    // 31 keys and not 62: the second load found the track already filled and did not append its
    // keys again.
    EXPECT_EQ(track->Keys().size(), 31u);
}

// Times, rates and frames that name no key, and a model without states,
// leave every bone in its rest pose.
struct RestPoseCase {
    const char* what;
    std::string states;
};

class RestPoseTest : public AnimatedModelTest, public ::testing::WithParamInterface<RestPoseCase> {};

TEST_P(RestPoseTest, BonesStayAtRest)
{
    std::unique_ptr<AnimatedModelInstance> instance(
        AnimatedModel::CreateInstance(Animation("data/rest.anim", GetParam().states)));
    ASSERT_TRUE(instance);
    const size_t tip = VertexOnBone(*instance->GetModel()->GetMeshes()[0], 1);
    // The steps add up to 0, 0.625, 1.125 and 4.125 seconds, which at 24 frames a second is frame
    // 0, 15, 27 and 99, so times past the end of a state are covered as well.
    for (float dt : {0.0f, kFrame15, 0.5f, 3.0f}) {
        instance->Update(dt);
        ExpectNear(Skinned(instance->Item(0))[tip], Vector3(0, 10, 0), GetParam().what);
        const SceneNode* upper = instance->GetChildren().front().get();
        // "upper" sits at the origin without a turn, so its rest matrix is the identity.
        EXPECT_EQ(upper->GetMatrix(), Matrix4()) << GetParam().what;
    }
}

// A start of 0 lies before the first frame, which is 1. A start of 40 means frame index 39, while
// the track's last key has index 30.
INSTANTIATE_TEST_SUITE_P(
    States, RestPoseTest,
    ::testing::Values(RestPoseCase{"start time 0", "STATE_BEGIN NAME s START_TIME 0 END_TIME 0 STATE_END"},
                      RestPoseCase{"no times", "STATE_BEGIN NAME s STATE_END"},
                      RestPoseCase{"frames past the track", "STATE_BEGIN NAME s START_TIME 40 END_TIME 70 STATE_END"},
                      RestPoseCase{"no state", ""}));

TEST(NodeAnimatorTest, ARateOfZeroOrAnEmptyTrackKeepTheRestPose)
{
    AnimationSet* set = nullptr;
    AnimationSet::GetOrCreate("animator test", set);
    set->Acquire();
    set->Add(AnimState("still", 0, 10, 0.0f, 10));
    set->Add(AnimState("go", 0, 10, 24.0f, 10));
    auto* track = new BoneTrack("animator test track");
    track->Acquire();
    Matrix4 rest;
    rest.m[13] = 4.0f;
    // Builds a new animator and node for each call, so every play starts at time 0 and owes
    // nothing to the one before.
    const auto play = [&](const char* state, float dt) {
        NodeAnimator animator;
        animator.SetAnimationSet(set);
        animator.SetBoneTrack(track);
        animator.SetRestMatrix(rest);
        SceneNode node;
        node.AddController(&animator);
        // The test's own reference is one of the three. The other two exist only while the
        // animator is in use, as the count of 1 after the last play shows.
        EXPECT_EQ(track->Count(), 3);
        node.SetAnimationState(state);
        node.Update(dt);
        return node.GetMatrix();
    };
    EXPECT_EQ(play("still", 0.3f), rest);
    EXPECT_EQ(play("go", 0.3f), rest);
    // Frame 0 blends into frame 1, which the track lacks.
    track->AddKey(BoneKey{Vector3(1, 0, 0), Quaternion()});
    // 0.01 seconds at 24 frames a second is 0.24 of the way from frame 0 to frame 1, so both keys
    // would be needed.
    EXPECT_EQ(play("go", 0.01f), rest);
    // At time 0 frame 0 is shown alone: rest x key.
    Matrix4 moved = rest;
    // The key's x of 1 joins the rest pose's y of 4, so the key adds to the rest matrix and does
    // not replace it.
    moved.m[12] = 1.0f;
    EXPECT_EQ(play("go", 0.0f), moved);
    EXPECT_EQ(track->Count(), 1);
    track->Release();
    set->Release();
    // The registry holds no reference of its own: the test's Release was the last, and the entry
    // went with it.
    EXPECT_EQ(BoneTrack::Registry().count("animator test track"), 0u);
}

TEST_F(AnimatedModelTest, CopiesKeepTheirBonesAndRestartingGoesBackToTheFirstState)
{
    // "zwave" sorts after "wave", so "wave" is the state the bones start in and the one a restart
    // has to return to.
    Animation("data/copy.anim", std::string(kWave) + " STATE_BEGIN NAME zwave START_TIME 1 END_TIME 31 STATE_END");
    Write("data/copy.hi", "NODE_BEGIN NAME root TYPE Dummy\n"
                          "  NODE_BEGIN NAME arm TYPE Animation FILE data/copy.anim POSITION 1 0 0 NODE_END\n"
                          "NODE_END\n");
    std::unique_ptr<SceneNode> source(LoadHierarchy("data/copy.hi"));
    ASSERT_TRUE(source) << LogText();
    auto* arm = dynamic_cast<AnimatedModelInstance*>(source->GetChildren().front().get());
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->GetName(), "arm");
    // Without a SHADER the items carry none and nothing is submitted.
    EXPECT_EQ(arm->Item(0).GetShader(), nullptr);

    InstanceBuilder builder;
    std::unique_ptr<SceneNode> copy(builder.Build(source.get()));
    ASSERT_TRUE(copy);
    auto* copied = dynamic_cast<AnimatedModelInstance*>(copy->GetChildren().front().get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetModel(), arm->GetModel());
    ASSERT_EQ(copied->GetChildren().size(), 1u);
    const SceneNode* copiedUpper = copied->GetChildren().front().get();
    // The copy's table has to point at the copy's own bones. Entries still aimed at the source's
    // nodes would dangle once the source is destroyed below.
    EXPECT_EQ(copied->BoneTable()[0], &copiedUpper->GetWorldMatrix());
    EXPECT_EQ(copied->BoneTable()[1], &copiedUpper->GetChildren().front()->GetWorldMatrix());
    EXPECT_EQ(copied->BoneTable()[255], &copied->GetWorldMatrix());
    EXPECT_EQ(copied->Item(0).bones, &copied->BoneTable());

    // The copy plays on its own after the source has gone.
    const size_t tip = VertexOnBone(*arm->GetModel()->GetMeshes()[0], 1);
    source.reset();
    copy->Update(kFrame15);
    const float s = 10.0f * std::sqrt(0.5f);
    ExpectNear(Skinned(copied->Item(0))[tip], Vector3(1 - s, s, 0), "copy at frame 15");

    // Moves the copy to another state and a later time, so that the restart has both to undo.
    copy->SetAnimationState("zwave");
    copy->Update(0.2f);
    RestartVisitor restart;
    copy->Accept(&restart);
    // Follows the first child from "upper" to "lower" and stops at the bone without children, so a
    // restart that reached only the top bone would be noticed.
    for (const SceneNode* bone = copied->GetChildren().front().get(); bone != nullptr;
         bone = bone->GetChildren().empty() ? nullptr : bone->GetChildren().front().get()) {
        EXPECT_EQ(bone->GetControllers().front()->GetState()->name, "wave");
        EXPECT_EQ(bone->GetControllers().front()->GetTime(), 0.0f);
    }
}

TEST_F(AnimatedModelTest, HierarchyAnimationNodesLoadTheirShadersOrFailWithALogLine)
{
    Animation("data/node.anim", kWave);
    Write("data/skin.shader", "SHADER_BEGIN TYPE SKIN SHADER_END\n");
    Write("data/good.hi", "NODE_BEGIN TYPE Animation FILE data/node.anim SHADER data/skin.shader NODE_END\n");
    std::unique_ptr<SceneNode> good(LoadHierarchy("data/good.hi"));
    ASSERT_TRUE(good) << LogText();
    auto* arm = dynamic_cast<AnimatedModelInstance*>(good.get());
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(arm->Item(0).GetShader(), nullptr);
    RenderList list;
    // The arm has one mesh, so with a shader set exactly one item is submitted.
    arm->Draw(nullptr, &list);
    EXPECT_EQ(list.Items().size(), 1u);
    // A tree whose root is the animated model copies too, shaders shared.
    InstanceBuilder builder;
    std::unique_ptr<SceneNode> copy(builder.Build(good.get()));
    auto* copied = dynamic_cast<AnimatedModelInstance*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Item(0).GetShader(), arm->Item(0).GetShader());
    // Shader::Count is the number of live shaders; the item count is RefCounted's.
    EXPECT_EQ(static_cast<const RefCounted*>(arm->Item(0).GetShader())->Count(), 2);
    EXPECT_EQ(copied->GetChildren().size(), 1u);
    EXPECT_EQ(LogText(), "");

    Write("data/bad.hi", "NODE_BEGIN TYPE Animation FILE data/node.anim SHADER data/none.shader NODE_END\n");
    // A shader that cannot be loaded fails the whole tree; the model is not returned without its
    // shader.
    EXPECT_EQ(LoadHierarchy("data/bad.hi"), nullptr);
    EXPECT_NE(LogText().find("AnimatedModelInstance::SetShader : Could not load shader 'data/none.shader'"),
              std::string::npos);
    Write("data/missing.hi", "NODE_BEGIN TYPE Animation FILE data/none.anim NODE_END\n");
    EXPECT_EQ(LoadHierarchy("data/missing.hi"), nullptr);
    EXPECT_NE(LogText().find("AnimatedModelInstance::Load Could Not Load Animation: data/none.anim"),
              std::string::npos);
}
