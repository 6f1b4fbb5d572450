#include "scene/AnimState.h"
#include "scene/AnimationSet.h"
#include "scene/StateAnimController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct FrameCase {
    int32_t first, count, loop;
    float rate;
    float time;
    // What ComputeFrame gives; next and blend only matter when blending.
    bool blends;
    int32_t frame, next;
    float blend;
    float timeAfter;
};

class ComputeFrameTest : public ::testing::TestWithParam<FrameCase> {};

} // namespace

TEST_P(ComputeFrameTest, GivesFrameNextBlendAndRewindsTheClock)
{
    const FrameCase& c = GetParam();
    const AnimState state("s", c.first, c.count, c.rate, c.loop);
    float time = c.time;
    int32_t frame = -99, next = -99;
    float blend = -99.0f;
    EXPECT_EQ(state.ComputeFrame(time, frame, next, blend), c.blends);
    EXPECT_EQ(frame, c.frame);
    if (c.blends) {
        EXPECT_EQ(next, c.next);
        EXPECT_NEAR(blend, c.blend, 1e-4f);
        EXPECT_TRUE(blend >= 0.0f && blend <= 1.0f);
    }
    EXPECT_NEAR(time, c.timeAfter, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    States, ComputeFrameTest,
    ::testing::Values(
        // 24 frames a second over frames 0 to 9, all of them looping.
        FrameCase{0, 10, 10, 24.0f, 0.1f, true, 2, 3, 0.4f, 0.1f},
        FrameCase{0, 10, 10, 24.0f, 0.4f, true, 9, 0, 0.6f, 0.4f},   // the last frame blends into the loop start
        FrameCase{0, 10, 10, 24.0f, 0.45f, false, 0, 1, 0.0f, 0.0f}, // past the end: back to the loop start
        // A loop of the last 4 frames rewinds the clock to frame 6.
        FrameCase{0, 10, 4, 24.0f, 0.5f, false, 6, 7, 0.0f, 0.25f},
        FrameCase{0, 10, 4, 24.0f, 0.4f, true, 9, 6, 0.6f, 0.4f},
        // Without a loop the last frame is held however long the time grows.
        FrameCase{0, 10, 0, 24.0f, 0.4f, false, 9, 0, 0.0f, 0.4f},
        FrameCase{0, 10, 0, 24.0f, 1000.0f, false, 9, 0, 0.0f, 1000.0f},
        FrameCase{0, 10, 0, 24.0f, 3e38f, false, 9, 0, 0.0f, 3e38f},
        // Frames of a later state are absolute: first frame 30.
        FrameCase{30, 30, 30, 24.0f, 0.5f, true, 42, 43, 0.0f, 0.5f},
        // Time 0, a single frame, no frame rate and no time all show the first frame.
        FrameCase{5, 10, 10, 24.0f, 0.0f, false, 5, 0, 0.0f, 0.0f},
        FrameCase{5, 1, 1, 24.0f, 0.3f, false, 5, 0, 0.0f, 0.0f},
        FrameCase{5, 10, 10, 0.0f, 0.3f, false, 5, 0, 0.0f, 0.0f},
        FrameCase{5, 10, 10, 24.0f, std::nanf(""), false, 5, 0, 0.0f, 0.0f},
        FrameCase{5, 10, 10, 24.0f, -1.0f, false, 5, 0, 0.0f, 0.0f},
        // More loop frames than frames loop over all of them.
        FrameCase{0, 10, 50, 24.0f, 0.45f, false, 0, 1, 0.0f, 0.0f}));

TEST(AnimationSetTest, StatesAreKeptByExactNameFirstAddedWinsAndFirstIsTheSmallestName)
{
    AnimationSet* set = nullptr;
    ASSERT_FALSE(AnimationSet::GetOrCreate("data/Test/Walker.anim", set));
    set->Acquire();
    EXPECT_EQ(set->GetName(), "DATA/TEST/WALKER.ANIM");
    EXPECT_EQ(set->First(), nullptr);
    set->Add(AnimState("walk", 0, 10, 24.0f, 10));
    set->Add(AnimState("walk", 50, 5, 24.0f, 5));
    set->Add(AnimState("Run", 10, 10, 24.0f, 10));
    set->Add(AnimState("idle", 20, 10, 24.0f, 10));
    ASSERT_NE(set->Find("walk"), nullptr);
    EXPECT_EQ(set->Find("walk")->firstFrame, 0);
    EXPECT_EQ(set->Find("WALK"), nullptr);
    ASSERT_NE(set->First(), nullptr);
    EXPECT_EQ(set->First()->name, "Run"); // "R" sorts before "i" and "w"

    // The registry ignores letter case; the set leaves it with its last count.
    AnimationSet* again = nullptr;
    EXPECT_TRUE(AnimationSet::GetOrCreate("DATA/test/walker.ANIM", again));
    EXPECT_EQ(again, set);
    set->Release();
    EXPECT_EQ(AnimationSet::Registry().count("data/test/walker.anim"), 0u);
}

TEST(StateAnimControllerTest, StatesAreSelectedByNameCopiesRestartAndUnknownNamesChangeNothing)
{
    AnimationSet* set = nullptr;
    AnimationSet::GetOrCreate("controller test", set);
    set->Add(AnimState("b", 0, 10, 24.0f, 10));
    set->Add(AnimState("a", 10, 10, 24.0f, 10));
    {
        StateAnimController controller;
        EXPECT_EQ(controller.SetFirstState(), nullptr); // no set yet
        controller.SetAnimationSet(set);
        EXPECT_EQ(set->Count(), 1);
        EXPECT_EQ(controller.GetState(), nullptr);
        ASSERT_NE(controller.SetFirstState(), nullptr);
        EXPECT_EQ(controller.GetState()->name, "a");
        ASSERT_NE(controller.SetState("b"), nullptr);
        EXPECT_EQ(controller.SetState("B"), nullptr);
        EXPECT_EQ(controller.GetState()->name, "b");

        const StateAnimController copy(controller);
        EXPECT_EQ(set->Count(), 2);
        ASSERT_NE(copy.GetState(), nullptr);
        EXPECT_EQ(copy.GetState()->name, "b");
        EXPECT_EQ(copy.GetTime(), 0.0f);
    }
    // The last controller took the set with it.
    EXPECT_EQ(AnimationSet::Registry().count("controller test"), 0u);
}
