/*
 * Loads small scene trees that mix lights, billboards and sprite emitters, then updates, draws,
 * copies and restarts them. The fixture writes one description file for each of the three effect
 * kinds in SetUp, and the tree texts name those files, so a tree has to be loaded after SetUp. The
 * tests judge the result by live particle counts, submitted render items and pending lights. A
 * parameterized suite at the end shows that one effect node that cannot be made fails the tree
 * around it.
 */
#include "EffectFiles.h"
#include "render/RenderList.h"
#include "scene/Billboard.h"
#include "scene/Hierarchy.h"
#include "scene/InstanceBuilder.h"
#include "scene/Light.h"
#include "scene/RestartVisitor.h"
#include "scene/SpriteEmitter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class EffectsHierarchyTest : public EffectFiles {
protected:
    void SetUp() override
    {
        EffectFiles::SetUp();
        ColourShader();
        Write("glow.billboard", "BILLBOARD_BEGIN SHADER $/colour.shader SIZE 0.5 0.5 BILLBOARD_END");
        Write("white.light", "LIGHT_BEGIN TYPE Point DIFFUSE_COLOR 255 255 255 ATTENUATION 0.2 LIGHT_END");
        // The tests read MAX_PARTICLES back as 8 active particles after one update of 0.1 and as 8
        // free ones after a restart. A new value here needs the same change in those expectations.
        Write("sparks.emitter", "SP_EMITTER_BEGIN SHADER $/colour.shader MAX_PARTICLES 8 DELAY 0 TIME 5 "
                                "START_RADIUS 0.2 CULLING_RADIUS 4 SP_EMITTER_END");
    }
    std::unique_ptr<SceneNode> Load(const std::string& text)
    {
        return LoadHierarchy(Write("fx.hi", text).c_str());
    }
};

const char* const kEveryKind = "NODE_BEGIN NAME root TYPE Dummy POSITION 0 0 -20\n"
                               "  NODE_BEGIN NAME lamp TYPE Light FILE $/white.light POSITION 0 3 0 NODE_END\n"
                               "  NODE_BEGIN NAME glow TYPE Billboard FILE $/glow.billboard NODE_END\n"
                               "  NODE_BEGIN NAME sparks TYPE SpriteEmitter FILE $/sparks.emitter\n"
                               "    NODE_BEGIN NAME inner TYPE SpriteEmitter FILE $/sparks.emitter NODE_END\n"
                               "  NODE_END\n"
                               "NODE_END";

// Walks from the front of the list, so i must be below the number of children. A child of another
// type gives null through the dynamic_cast, which the callers catch with an assertion.
template <class T>
T* Child(const SceneNode& node, size_t i)
{
    auto it = node.GetChildren().begin();
    std::advance(it, i);
    return dynamic_cast<T*>(it->get());
}

TEST_F(EffectsHierarchyTest, EveryEffectKindLoadsUpdatesAndDraws)
{
    auto root = Load(kEveryKind);
    ASSERT_TRUE(root) << LogText();
    ASSERT_EQ(root->GetChildren().size(), 3u);
    Light* lamp = Child<Light>(*root, 0);
    Billboard* glow = Child<Billboard>(*root, 1);
    SpriteEmitter* sparks = Child<SpriteEmitter>(*root, 2);
    ASSERT_TRUE(lamp && glow && sparks);
    EXPECT_EQ(lamp->GetName(), String("lamp"));
    ASSERT_TRUE(Child<SpriteEmitter>(*sparks, 0));

    // The update must come before Render: it fills the emitters and places the nodes in the world.
    root->Update(0.1f);
    EXPECT_EQ(sparks->ActiveCount(), 8u);
    Camera camera;
    ApplyWithWideFrustum(camera);
    RenderList list;
    ++RenderList::FrameNumber;
    root->Render(&camera, &list);
    // The billboard's item and one per emitter; the light as a light.
    EXPECT_EQ(list.Items().size(), 3u);
    ASSERT_EQ(list.PendingLights().size(), 1u);
    // The lamp's own offset (0, 3, 0) is added to the root's (0, 0, -20).
    EXPECT_EQ(list.PendingLights()[0]->Position(), Vector3(0, 3, -20));
    EXPECT_EQ(LogText(), "");
}

TEST_F(EffectsHierarchyTest, CopiesKeepEveryKindAndTheirShape)
{
    auto root = Load(kEveryKind);
    ASSERT_TRUE(root);
    root->Update(0.1f);
    InstanceBuilder builder;
    std::unique_ptr<SceneNode> copy(builder.Build(root.get()));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetChildren().size(), 3u);
    Light* lamp = Child<Light>(*copy, 0);
    Billboard* glow = Child<Billboard>(*copy, 1);
    SpriteEmitter* sparks = Child<SpriteEmitter>(*copy, 2);
    ASSERT_TRUE(lamp && glow && sparks);
    EXPECT_NE(lamp, Child<Light>(*root, 0));
    // The record points at the matrix of the light that owns it. A copy that kept the master's
    // pointer would shine from the master's place and be left dangling once the master is gone.
    EXPECT_EQ(lamp->Record().ownerMatrix, &lamp->GetWorldMatrix());
    // Equal pointers: the copy shares the billboard template instead of cloning it.
    EXPECT_EQ(glow->GetTemplate(), Child<Billboard>(*root, 1)->GetTemplate());
    EXPECT_EQ(sparks->GetName(), String("sparks"));
    ASSERT_TRUE(Child<SpriteEmitter>(*sparks, 0));
    // A fresh pool: the copy has spawned nothing yet.
    EXPECT_EQ(sparks->ActiveCount(), 0u);
    copy->Update(0.1f);
    EXPECT_EQ(sparks->ActiveCount(), 8u);
    // The master can go first; the copy holds its templates.
    root.reset();
    copy->Update(0.1f);
}

// The four nodes form one chain of emitter, light, billboard and emitter, so the visitor has to
// pass through two kinds without particles to reach the lower emitter.
TEST_F(EffectsHierarchyTest, RestartResetsEmittersAtEveryDepthBelowAnyKind)
{
    auto root = Load("NODE_BEGIN TYPE SpriteEmitter FILE $/sparks.emitter\n"
                     "  NODE_BEGIN TYPE Light FILE $/white.light\n"
                     "    NODE_BEGIN TYPE Billboard FILE $/glow.billboard\n"
                     "      NODE_BEGIN TYPE SpriteEmitter FILE $/sparks.emitter NODE_END\n"
                     "    NODE_END\n"
                     "  NODE_END\n"
                     "NODE_END");
    ASSERT_TRUE(root) << LogText();
    root->Update(0.1f);
    auto* top = dynamic_cast<SpriteEmitter*>(root.get());
    SceneNode* light = root->GetChildren().front().get();
    SceneNode* board = light->GetChildren().front().get();
    auto* deep = dynamic_cast<SpriteEmitter*>(board->GetChildren().front().get());
    ASSERT_TRUE(top && deep);
    EXPECT_EQ(top->ActiveCount(), 8u);
    EXPECT_EQ(deep->ActiveCount(), 8u);
    RestartVisitor restart;
    root->Accept(&restart);
    EXPECT_EQ(top->ActiveCount(), 0u);
    EXPECT_EQ(deep->ActiveCount(), 0u);
    EXPECT_EQ(deep->FreeCount(), 8u);
}

class FailingEffectTest : public EffectsHierarchyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailingEffectTest, AnEffectWhoseFileFailsFailsTheWholeTree)
{
    // The failing node follows a sound sibling inside a sound parent, so a loader that dropped the
    // bad node and kept the rest would be noticed.
    EXPECT_FALSE(Load(std::string("NODE_BEGIN TYPE Dummy NODE_BEGIN TYPE Dummy NODE_END ") + GetParam() + " NODE_END"));
}

// Three cases name a file that is never written. The last names a light file that exists but
// spells the type "light", which fails because type words are matched with their case.
INSTANTIATE_TEST_SUITE_P(Kinds, FailingEffectTest,
                         ::testing::Values("NODE_BEGIN TYPE Light FILE $/absent.light NODE_END",
                                           "NODE_BEGIN TYPE Billboard FILE $/absent.billboard NODE_END",
                                           "NODE_BEGIN TYPE SpriteEmitter FILE $/absent.emitter NODE_END",
                                           "NODE_BEGIN TYPE light FILE $/white.light NODE_END"));

} // namespace
