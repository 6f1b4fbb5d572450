// The pad visual's soft body, bounce chain, bays and loop sounds, on a pad
// file written for each case into a temporary working folder.
#include "core/Random.h"
#include "game/Ball.h"
#include "game/LogCapture.h"
#include "game/Pad.h"
#include "game/WorkingFolder.h"
#include "render/RenderList.h"
#include "scene/Attractor.h"
#include "scene/AttractorList.h"
#include "scene/Lightning.h"
#include "scene/SceneNode.h"
#include "sound/BufferSource.h"
#include "sound/SoundManager.h"
#include "sound/SoundTestSupport.h"
#include "support/TempFolder.h"
#include "view/visuals/GravityTargets.h"
#include "view/visuals/QalPad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <list>
#include <memory>
#include <string>

namespace {

// A pad file whose parts are plain empty models and whose loops are the
// given soundBuffers contents.
std::string PadFile(const std::string& gravityLoop, const std::string& flameLoop)
{
    // The loop text is inserted unescaped, so callers pass finished buffer elements.
    return "<xml><QalPad>"
           "<gravityLoop><soundBuffers>" +
           gravityLoop + "</soundBuffers></gravityLoop><flameLoop><soundBuffers>" + flameLoop +
           "</soundBuffers></flameLoop></QalPad></xml>";
}

class QalPadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The visual reads this file through a relative path when it is built, so it must be in
        // place before a test creates a QalPad.
        std::filesystem::create_directories(folder / "data/pad");
        testing_support::WriteWholeFile(folder / "data/pad/QalPad.xml", PadFile("", ""));
    }
    // The attractor list is shared by the whole process; entries left in it would reach the next
    // test.
    void TearDown() override { AttractorList::Instance().Clear(); }

    // Runs whole frames of dt until the time is spent.
    void Run(QalPad& visual, float seconds, float dt = 0.01f)
    {
        // The small margin keeps the rounding of the summed frame times from adding one frame too
        // many.
        for (float t = 0.0f; t < seconds - 1e-6f; t += dt) {
            RenderList list;
            visual.Update(dt, list, pad);
            // Each update adds the pad's attractor, so the list is emptied after each frame as a
            // new frame would find it.
            AttractorList::Instance().Clear();
        }
    }

    testing_support::TempFolder folder;
    // Built from folder, so it must be declared after it; on the way out it is destroyed first.
    WorkingFolder here{folder / ""};
    LogCapture log;
    std::list<Ball*> balls;
    Pad pad;
};

// steps counts the whole millisecond steps plus the final one for the rest.
struct StepCase {
    float dt;
    int steps;
    float last;
    float stepped; // the time the steps add up to
};

// Needs no pad file, because the step lengths are computed without a pad visual.
class QalPadSteps : public ::testing::TestWithParam<StepCase> {};

// Frame times the clock cannot mean (not a number, infinite, negative) step
// nothing; a stall steps no more than the bounded time.
TEST_P(QalPadSteps, AFrameIsCutIntoMillisecondStepsAndTheRest)
{
    const QalPad::FrameSteps steps = QalPad::StepLengths(GetParam().dt);
    // The rest always counts as a step of its own: 0.0035 s is 3 whole steps and a rest of 0.0005.
    ASSERT_EQ(steps.whole + 1, GetParam().steps);
    EXPECT_NEAR(steps.rest, GetParam().last, 1e-6f);
    EXPECT_GE(steps.rest, 0.0f);
    // The rest may be a full step. A frame of exactly 0.001 s has no whole steps and a rest of
    // 0.001.
    EXPECT_LE(steps.rest, QalPad::kStep);
    EXPECT_NEAR(float(steps.whole) * QalPad::kStep + steps.rest, GetParam().stepped, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, QalPadSteps,
    ::testing::Values(StepCase{0.0035f, 4, 0.0005f, 0.0035f}, StepCase{0.001f, 1, 0.001f, 0.001f},
                      StepCase{0.0f, 1, 0.0f, 0.0f}, StepCase{0.0167f, 17, 0.0007f, 0.0167f},
                      StepCase{0.1f, 100, 0.001f, 0.1f},
                      // A second of millisecond steps, as the clock subtracts them.
                      StepCase{10.0f, 1001, 9.3246e-6f, 1.0f}, StepCase{1e30f, 1001, 9.3246e-6f, 1.0f},
                      StepCase{std::numeric_limits<float>::infinity(), 1, 0.0f, 0.0f},
                      StepCase{std::numeric_limits<float>::quiet_NaN(), 1, 0.0f, 0.0f},
                      StepCase{-0.5f, 1, 0.0f, 0.0f}));

// A frame time the clock cannot mean moves no part: the settled pad stays
// where it is, nothing becomes NaN, and the update ends.
TEST_F(QalPadTest, AFrameTimeThatIsNoTimeMovesNoPart)
{
    pad.position = Vector3(20, 3, 0);
    QalPad visual(balls);
    // The pad settles first, so that any later movement could only come from the odd frame times.
    Run(visual, 1.0f);
    const Vector3 left = visual.GetLeftSide()->GetPosition();
    const Vector3 centre = visual.GetCenter()->GetPosition();
    for (float dt : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f}) {
        SCOPED_TRACE(dt);
        RenderList list;
        visual.Update(dt, list, pad);
        AttractorList::Instance().Clear();
        // This also catches NaN, since NaN never compares equal to the earlier position.
        EXPECT_EQ(visual.GetLeftSide()->GetPosition(), left);
        EXPECT_EQ(visual.GetCenter()->GetPosition(), centre);
        EXPECT_FLOAT_EQ(visual.GetShownHalfWidth(), QalPad::kStartHalfWidth);
    }
}

struct WidthCase {
    float halfWidth;
    int bounceNodes;
};

class QalPadChain : public QalPadTest, public ::testing::WithParamInterface<WidthCase> {};

// Node k sits at 0.5 + 1.75 * k from the left end, as long as it fits. For a half width of 4 the
// span is 8: node 4 lies at 7.5 and node 5 would lie at 9.25, so 5 nodes are used.
TEST_P(QalPadChain, TheBounceChainSpansThePadInStepsOfOneAndThreeQuarters)
{
    pad.SetWidth(GetParam().halfWidth);
    pad.position = Vector3(20, 3, 0);
    QalPad visual(balls);
    // One second is enough for the width to arrive: the longest way here, 1.75 from the starting
    // 4, takes 0.4375 s.
    Run(visual, 1.0f);
    // The positions below are computed from the final width, so the test stops here if the width
    // has not arrived.
    ASSERT_FLOAT_EQ(visual.GetShownHalfWidth(), GetParam().halfWidth);
    const int used = visual.GetUsedBounceNodes();
    EXPECT_EQ(used, GetParam().bounceNodes);
    const float left = visual.GetLeftSide()->GetPosition().x;
    const float right = visual.GetRightSide()->GetPosition().x;
    EXPECT_FLOAT_EQ(left, 20 - GetParam().halfWidth);
    EXPECT_FLOAT_EQ(right, 20 + GetParam().halfWidth);
    for (int k = 0; k < used; ++k) {
        const Vector3 p = visual.GetBounceNode(k)->GetPosition();
        EXPECT_NEAR(p.x, left + 0.5f + 1.75f * float(k), 1e-4f) << k;
        EXPECT_LE(p.x, right) << k;
    }
    // Settled: the sides and the chain lie at the pad's height, the centre
    // hangs below it.
    EXPECT_NEAR(visual.GetLeftSide()->GetPosition().y, 3.0f, 1e-3f);
    EXPECT_NEAR(visual.GetBounceNode(used - 1)->GetPosition().y, 3.0f, 1e-3f);
    EXPECT_LE(visual.GetCenter()->GetPosition().y, 3.0f);
    // Each frame queues the sides, the centre and the used chain.
    RenderList list;
    visual.Update(0.01f, list, pad);
    EXPECT_EQ(int(list.PreRenders().size()), 3 + used);
    // Run clears the list after each frame, so this one entry comes from the update just made.
    ASSERT_EQ(AttractorList::Instance().Attractors().size(), 1u);
    // The attractor sits at the pad's own position, not at the centre part, which hangs lower.
    EXPECT_EQ(visual.GetAttractor().GetPosition(), pad.position);
    EXPECT_FLOAT_EQ(visual.GetAttractor().GetStrength(), 1000.0f);
    EXPECT_FLOAT_EQ(visual.GetAttractor().GetSphere().radius, 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Widths, QalPadChain,
                         ::testing::Values(WidthCase{4.0f, 5}, WidthCase{2.25f, 3}, WidthCase{5.75f, 7},
                                           WidthCase{5.0f, 6}));

// The seconds are the difference in half width divided by 4: from 5.75 to 2.25 is 3.5, which takes
// 0.875 s.
struct GrowthCase {
    float from;
    float to;
    float seconds;
};

class QalPadGrowth : public QalPadTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(QalPadGrowth, TheShownWidthFollowsThePadAtFourUnitsPerSecond)
{
    pad.SetWidth(GetParam().from);
    QalPad visual(balls);
    // A new visual starts at its own fixed width, whatever the pad has, so it must first reach the
    // case's starting width.
    Run(visual, 2.0f);
    ASSERT_FLOAT_EQ(visual.GetShownHalfWidth(), GetParam().from);
    pad.SetWidth(GetParam().to);
    // Frames of 1/16 s add up exactly.
    const float dt = 0.0625f;
    float t = 0.0f;
    // The exact comparison can end the loop because the width stops on the target itself; the
    // limit on t ends it if the width never arrives.
    while (visual.GetShownHalfWidth() != GetParam().to && t < 5.0f) {
        // With the time equal to dt, Run makes exactly one frame.
        Run(visual, dt, dt);
        t += dt;
    }
    // t grows in whole frames, so it can be off by up to one frame.
    EXPECT_NEAR(t, GetParam().seconds, dt);
    // It never went past the target.
    Run(visual, 0.5f);
    EXPECT_FLOAT_EQ(visual.GetShownHalfWidth(), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Widths, QalPadGrowth,
                         ::testing::Values(GrowthCase{4.0f, 5.75f, 0.4375f}, GrowthCase{5.75f, 2.25f, 0.875f},
                                           GrowthCase{4.0f, 3.0f, 0.25f}));

TEST_F(QalPadTest, GrowthFromFourToFiveAndThreeQuartersTakesSevenSixteenthsOfASecond)
{
    QalPad visual(balls);
    pad.SetWidth(5.75f);
    // 0.4375 s of 1 ms steps, then just short of it.
    Run(visual, 0.4375f - 0.004f, 0.001f);
    // After 0.4335 s the half width is about 4 + 4 * 0.4335 = 5.734, just inside both bounds.
    EXPECT_LT(visual.GetShownHalfWidth(), 5.75f);
    EXPECT_GT(visual.GetShownHalfWidth(), 5.7f);
    // This brings the total to 0.4395 s, a little past the 0.4375 s needed.
    Run(visual, 0.006f, 0.001f);
    EXPECT_FLOAT_EQ(visual.GetShownHalfWidth(), 5.75f);
}

TEST_F(QalPadTest, ADestroyedPadVisualLeavesNoAttractorBehind)
{
    Attractor other;
    // A foreign attractor shows that the destructor removes only the pad's own entry and does not
    // empty the list.
    AttractorList::Instance().Add(&other);
    {
        QalPad visual(balls);
        RenderList list;
        visual.Update(0.01f, list, pad);
        // Makes sure that the pad's attractor was really entered; otherwise the check after the
        // block would prove nothing.
        ASSERT_EQ(AttractorList::Instance().Attractors().size(), 2u);
    }
    // Emitters updated later in the frame find only live attractors.
    EXPECT_EQ(AttractorList::Instance().Attractors(), (std::vector<Attractor*>{&other}));
}

TEST_F(QalPadTest, ABounceDipsBothSidesAndTheStepsPullThemBack)
{
    pad.position = Vector3(0, 2, 0);
    QalPad visual(balls);
    // The drop is measured from the height at rest, so the pad has to settle before the bounce.
    Run(visual, 1.0f);
    const float settled = visual.GetLeftSide()->GetPosition().y;
    ASSERT_NEAR(settled, 2.0f, 1e-3f);
    const Vector3 bounce(0, 2, 0);
    visual.AddBouncePoint(bounce);
    // The span is 2 x 4 + 6 = 14; the left side moved 3 further left lies
    // 7 from the bounce, the right one as well: each drops by 2 x (1 - 1/2).
    visual.ApplyBouncePoints(14.0f);
    // Applying the points uses them up, so each bounce pushes the pad down once.
    EXPECT_TRUE(visual.GetBouncePoints().empty());
    EXPECT_NEAR(visual.GetLeftSide()->GetPosition().y, settled - 1.0f, 1e-4f);
    EXPECT_NEAR(visual.GetRightSide()->GetPosition().y, settled - 1.0f, 1e-4f);
    // The bounce is midway between the sides, so both drop by the same amount and the chain
    // between them stays level.
    for (int k = 0; k < visual.GetUsedBounceNodes(); ++k)
        EXPECT_NEAR(visual.GetBounceNode(k)->GetPosition().y, settled - 1.0f, 1e-4f) << k;
    // Without points nothing moves.
    visual.ApplyBouncePoints(14.0f);
    EXPECT_NEAR(visual.GetLeftSide()->GetPosition().y, settled - 1.0f, 1e-4f);
    // A tenth of a second pulls the sides most of the way back.
    Run(visual, 0.1f);
    const float y = visual.GetLeftSide()->GetPosition().y;
    // After 0.1 s more than half of the drop of 1 is gone, but the side has not yet reached or
    // passed its resting height.
    EXPECT_GT(y, settled - 0.5f);
    EXPECT_LT(y, settled);
    Run(visual, 1.0f);
    EXPECT_NEAR(visual.GetLeftSide()->GetPosition().y, settled, 1e-3f);
}

TEST_F(QalPadTest, ACentreOnASideAndAZeroSpanGiveNoInvalidPositions)
{
    QalPad visual(balls);
    // Every node starts at the origin: with the pad's left end there the
    // centre sits exactly on the left side after its first move.
    pad.position = Vector3(4, 0, 0);
    // With a half width of 4 and the pad at x = 4, the left end is at 0. The distance from the
    // centre to the left side is then zero, which a division by that length would turn into NaN.
    visual.Step(0.001f, pad);
    // A step of no time must not divide by the time either.
    visual.Step(0.0f, pad);
    for (SceneNode* node : {visual.GetLeftSide(), visual.GetRightSide(), visual.GetCenter()}) {
        const Vector3 p = node->GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    visual.AddBouncePoint(Vector3(4, 0, 0));
    visual.ApplyBouncePoints(14.0f);
    for (int k = 0; k < visual.GetUsedBounceNodes(); ++k)
        EXPECT_TRUE(std::isfinite(visual.GetBounceNode(k)->GetPosition().y)) << k;
}

// bays is the number of weapon parts expected in the render list, not the number of shots.
struct BayCase {
    int weapon;
    int ammunition;
    float sinceShot;
    int bays;
};

class QalPadBays : public QalPadTest, public ::testing::WithParamInterface<BayCase> {};

TEST_P(QalPadBays, TheBaysOfTheWeaponAreDrawnWhileItHasAmmunition)
{
    QalPad visual(balls);
    // Settles the pad before it has a weapon, so that the frame below differs only by the weapon.
    Run(visual, 0.5f);
    pad.weapon = GetParam().weapon;
    pad.ammunition = GetParam().ammunition;
    // A shot is ready once the time since the last one has passed this interval: 1.0 is ready, 0.1
    // is still reloading.
    pad.fireInterval = 0.5f;
    pad.timeSinceShot = GetParam().sinceShot;
    RenderList list;
    visual.Update(0.01f, list, pad);
    const int chain = visual.GetUsedBounceNodes();
    // What is left after taking off the two sides, the centre and the used chain nodes is the
    // weapon.
    EXPECT_EQ(int(list.PreRenders().size()) - 3 - chain, GetParam().bays);
    if (GetParam().weapon == PAD_WEAPON_GUN && GetParam().bays == 2) {
        Vector3 left, right;
        visual.GetRocketBays(left, right);
        EXPECT_EQ(visual.GetRocketBayNode(0)->GetPosition(), left);
        EXPECT_EQ(visual.GetRocketBayNode(1)->GetPosition(), right);
        // The two bays mirror each other: 3 outwards from their side and 2.5 below it.
        EXPECT_EQ(left, visual.GetLeftSide()->GetPosition() - Vector3(3, 2.5f, 0));
        EXPECT_EQ(right, visual.GetRightSide()->GetPosition() + Vector3(3, -2.5f, 0));
    }
}

// Only the gun hides its bays while reloading; the minigun is still drawn 0.1 s after a shot. The
// gun has two bays, the minigun and the flamethrower have one.
INSTANTIATE_TEST_SUITE_P(Weapons, QalPadBays,
                         ::testing::Values(BayCase{PAD_WEAPON_GUN, 5, 1.0f, 2},   // a missile is ready
                                           BayCase{PAD_WEAPON_GUN, 5, 0.1f, 0},   // reloading
                                           BayCase{PAD_WEAPON_GUN, 0, 1.0f, 0},   // no ammunition
                                           BayCase{PAD_WEAPON_MINIGUN, 5, 0.1f, 1},
                                           BayCase{PAD_WEAPON_FLAME, 5, 1.0f, 1},
                                           BayCase{PAD_WEAPON_NONE, 5, 1.0f, 0}));

TEST_F(QalPadTest, TheMinigunBarrelSpinsOnlyWhileItReloads)
{
    QalPad visual(balls);
    pad.weapon = PAD_WEAPON_MINIGUN;
    pad.ammunition = 10;
    pad.fireInterval = 0.5f;
    pad.timeSinceShot = 0.0f;
    RenderList list;
    visual.Update(0.05f, list, pad);
    const float* m = visual.GetMinigunBayNode()->GetMatrix().m;
    // 0.05 s of reloading turns the barrel by 0.3, which is 6 radians per second.
    EXPECT_NEAR(std::atan2(m[6], m[5]), 0.3f, 1e-4f);
    // Past the fire interval the reload is over, so the barrel keeps the angle it had.
    pad.timeSinceShot = 1.0f;
    RenderList again;
    visual.Update(0.05f, again, pad);
    m = visual.GetMinigunBayNode()->GetMatrix().m;
    EXPECT_NEAR(std::atan2(m[6], m[5]), 0.3f, 1e-4f);
    // The points handed out lie 1.7 above the bay's node; the minigun's is also moved by 0.5 along
    // z.
    EXPECT_EQ(visual.GetMinigunBay(), visual.GetMinigunBayNode()->GetPosition() + Vector3(0, 1.7f, 0.5f));
    EXPECT_EQ(visual.GetFlamethrowerBay(),
              visual.GetFlamethrowerBayNode()->GetPosition() + Vector3(0, 1.7f, 0));
}

TEST_F(QalPadTest, WithoutASoundManagerTheLoopsAreLeftOutAndTheGravityStillRuns)
{
    // The test depends on no sound manager being left behind by an earlier test.
    ASSERT_EQ(SoundManager::Get(), nullptr);
    QalPad visual(balls);
    EXPECT_EQ(visual.GetGravityLoopSource(), nullptr);
    EXPECT_EQ(visual.GetFlameLoopSource(), nullptr);
    pad.hasGravity = true;
    pad.gravityActive = true;
    pad.flameFiring = true;
    RenderList list;
    visual.Update(0.01f, list, pad);
    // This flag follows the gravity power itself, so it is set even though there is no source to
    // play.
    EXPECT_TRUE(visual.IsGravitySoundOn());
    EXPECT_TRUE(visual.GetGravityTargets().IsActive());
    // The tesla coil is drawn at the centre.
    EXPECT_EQ(visual.GetTeslaNode()->GetPosition(), visual.GetCenter()->GetPosition());
    EXPECT_EQ(visual.GetGravityTargets().GetReference(), visual.GetCenter()->GetPosition());
    // The power and the pull are separate flags: the first decides the sound state, the second
    // whether the targets follow balls.
    pad.hasGravity = false;
    pad.gravityActive = false;
    RenderList next;
    visual.Update(0.01f, next, pad);
    EXPECT_FALSE(visual.IsGravitySoundOn());
    EXPECT_FALSE(visual.GetGravityTargets().IsActive());
}

// Adds a working sound system to the pad fixture. A failed assertion in SetUp keeps the test body
// from running, while TearDown still cleans up.
class QalPadSound : public QalPadTest {
protected:
    void SetUp() override
    {
        QalPadTest::SetUp();
        // The silent output has to be chosen before the device is opened.
        sound_test::UseSilentOutput();
        ASSERT_TRUE(SoundDevice::Get().Open());
        SoundManager::Create(&mixer);
        ASSERT_TRUE(SoundManager::Get()->Init(nullptr));
        std::filesystem::create_directories(folder / "data/sound");
        testing_support::WriteWholeFile(folder / "data/sound/loop.wav", sound_test::MakeWave(8000, 1, 0.2));
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the manager goes while the device is still
        // open. The visuals are locals of the tests and have already given their sources back.
        SoundManager::Destroy();
        SoundDevice::Get().Close();
        QalPadTest::TearDown();
    }
    // The manager holds a pointer to this; as a member it lives until after TearDown has destroyed
    // the manager.
    sound_test::FakeMasterVolume mixer;
};

TEST_F(QalPadSound, AnEmptySoundListGivesNoLoopAndTheOtherLoopStillPlays)
{
    // Replaces the file written by SetUp, so it must come before the visual is built.
    testing_support::WriteWholeFile(
        folder / "data/pad/QalPad.xml",
        PadFile("", "<buffer file=\"data/sound/loop.wav\" looping=1.0 pitch=1.0 rolloff=1.0/>"));
    // Taken before the visual exists, to count the sources it borrows from the pool.
    const std::size_t pool = SoundManager::Get()->GetPoolSize();
    {
        QalPad visual(balls);
        EXPECT_EQ(visual.GetGravityLoopSource(), nullptr);
        sound::BufferSource* flame = visual.GetFlameLoopSource();
        ASSERT_NE(flame, nullptr);
        // Only the flame loop took a source; the gravity loop without buffers took none.
        EXPECT_EQ(SoundManager::Get()->GetPoolSize(), pool - 1);
        // The source is reserved at construction but plays only once the flame fires.
        EXPECT_TRUE(flame->IsStopped());
        pad.flameFiring = true;
        pad.hasGravity = true;
        RenderList list;
        visual.Update(0.01f, list, pad);
        EXPECT_FALSE(flame->IsStopped());
        // The missing gravity source stops neither the gravity state nor the flame loop.
        EXPECT_TRUE(visual.IsGravitySoundOn());
    }
    // The destructor gives the loop back.
    EXPECT_EQ(SoundManager::Get()->GetPoolSize(), pool);
}

TEST_F(QalPadSound, TheGravityLoopPlaysWithThePowerAndIsQuietWhileNothingIsPulled)
{
    const std::string loop = "<buffer file=\"data/sound/loop.wav\" looping=1.0 pitch=1.0 rolloff=1.0/>";
    testing_support::WriteWholeFile(folder / "data/pad/QalPad.xml", PadFile(loop, loop));
    // A gain other than 1 shows that the loop's volume is multiplied by the manager's.
    SoundManager::Get()->SetGain(0.8f);
    QalPad visual(balls);
    sound::BufferSource* gravity = visual.GetGravityLoopSource();
    ASSERT_NE(gravity, nullptr);
    // Both loops name the same sound file, yet each must have its own source, or stopping one
    // would silence the other.
    ASSERT_NE(gravity, visual.GetFlameLoopSource());
    pad.hasGravity = true;
    // The pad has the power but pulls nothing, which is the quiet state.
    pad.gravityActive = false;
    RenderList list;
    visual.Update(0.01f, list, pad);
    EXPECT_FALSE(gravity->IsStopped());
    // Taking the power sets the full gain; quiet from the next frame on.
    RenderList quiet;
    visual.Update(0.01f, quiet, pad);
    ALfloat gain = 0.0f;
    // Asks the audio library for the gain, so the test sees what was really set on the source.
    alGetSourcef(gravity->GetId(), AL_GAIN, &gain);
    // While idle the loop runs at a twentieth of the full gain: 0.05 * 0.8 = 0.04.
    EXPECT_NEAR(gain, 0.05f * 0.8f, 1e-5f);
    pad.gravityActive = true;
    RenderList pulling;
    visual.Update(0.01f, pulling, pad);
    alGetSourcef(gravity->GetId(), AL_GAIN, &gain);
    EXPECT_NEAR(gain, 0.8f, 1e-5f);
    pad.hasGravity = false;
    RenderList off;
    visual.Update(0.01f, off, pad);
    // Losing the power stops the loop, whereas an idle power only turns it down.
    EXPECT_TRUE(gravity->IsStopped());
    EXPECT_FALSE(visual.IsGravitySoundOn());
}

} // namespace

namespace {

// A beam file of that many beams; its shader is not there, which leaves the
// beams in place but drawing nothing.
std::string BeamFile(int beams)
{
    // Only the number of beams differs between files; lifetimes, lines and colours are the same
    // for all.
    return "<beam_emitter shader=\"data/pad/beam/none.shader\" beam_count=" + std::to_string(beams) +
           ">\n <time_to_live base=0.1 random=0.1/>\n <lines count=4 randomness=0.5/>\n"
           " <beam_start radius=0.2>\n  <color r=255 g=255 b=255 a=255/>\n  <fade_to_color r=0 g=0 b=255 a=0/>\n"
           " </beam_start>\n <beam_end radius=0.1>\n  <color r=255 g=255 b=255 a=255/>\n"
           "  <fade_to_color r=0 g=0 b=255 a=0/>\n </beam_end>\n</beam_emitter>\n";
}

class QalPadBeams : public QalPadTest {
protected:
    void SetUp() override
    {
        QalPadTest::SetUp();
        std::filesystem::create_directories(folder / "data/pad/beam");
        // The visual loads these files when it is built. The magnet file gets 3 beams and the
        // other two get 2, so a mixed-up file shows in the beam count.
        for (const char* name : {"internal", "magneto", "gravity"})
            testing_support::WriteWholeFile(folder / ("data/pad/beam/" + std::string(name) + ".beam"),
                                            BeamFile(name[0] == 'm' ? 3 : 2));
    }
};

TEST_F(QalPadBeams, TheMagnetBeamsShowWhileItHoldsAndReachAcrossThePadAtRandom)
{
    QalPad visual(balls);
    // Side 0 is the left one and side 1 the right one.
    for (int side = 0; side < 2; ++side) {
        ASSERT_NE(visual.GetInternalBeam(side), nullptr);
        ASSERT_NE(visual.GetMagnetBeam(side), nullptr);
    }
    ASSERT_NE(visual.GetGravityBeam(), nullptr);
    EXPECT_EQ(visual.GetInternalBeam(1)->Beam(0).start, Vector3(1.6f, -2.5f, 0));
    // Beam 2 is the last of the three, so the start point has to be set on the whole set of beams.
    EXPECT_EQ(visual.GetMagnetBeam(1)->Beam(2).start, Vector3(0.2f, -2, 0));
    pad.position = Vector3(10, 2, 0);
    Run(visual, 0.5f);

    // Without a hold only the magnet beams are hidden; the internal beams stay visible.
    visual.UpdateBeams(false);
    EXPECT_FALSE(visual.GetMagnetBeam(0)->IsVisible());
    EXPECT_TRUE(visual.GetInternalBeam(0)->IsVisible());
    const Vector3 L = visual.GetLeftSide()->GetPosition();
    const Vector3 R = visual.GetRightSide()->GetPosition();
    const Vector3 M = visual.GetCenter()->GetPosition();
    // Beam ends are relative to where the beam is placed. The left one sits at L + (1, 1) and the
    // right one at R + (-1, 1), and both reach for the centre M.
    EXPECT_EQ(visual.GetInternalBeam(0)->Beam(1).end, M - (L + Vector3(1, 1, 0)));
    EXPECT_EQ(visual.GetInternalBeam(1)->Beam(0).end, M - (R + Vector3(-1, 1, 0)));

    // The ends follow four draws per beam, left then right, in beam order.
    Random::Program().Restart(77);
    // A second generator with the same seed foretells the draws. Both are restarted right before
    // the call, since a draw in between would shift the sequence.
    Random replay;
    replay.Restart(77);
    visual.UpdateBeams(true);
    // From the left side to one unit beyond the right side.
    const Vector3 D = R + Vector3(1, 0, 0) - L;
    for (int i = 0; i < 3; ++i) {
        // Draws run from 0 to 1000, so up lies between 0 and about 1.333 and across between 0 and
        // 1. A draw of 500 for across reaches half of D. The right side uses a negative factor, so
        // its beams reach back to the left.
        const float up = float(replay.Next() % 1001) * 0.00133333f;
        const float across = float(replay.Next() % 1001) * 0.001f;
        const float upRight = float(replay.Next() % 1001) * 0.00133333f;
        const float acrossRight = float(replay.Next() % 1001) * -0.001f;
        const Vector3 lift(0.25f, 0.25f, 0.25f);
        EXPECT_EQ(visual.GetMagnetBeam(0)->Beam(i).end, Vector3(0, up, 0) + D * across + lift) << i;
        EXPECT_EQ(visual.GetMagnetBeam(1)->Beam(i).end, Vector3(0, upRight, 0) + D * acrossRight + lift) << i;
    }
    // Equal states mean that exactly these 12 draws were made, and none for anything else.
    EXPECT_EQ(Random::Program().State(), replay.State());
    EXPECT_TRUE(visual.GetMagnetBeam(1)->IsVisible());
    // Starting to hold resets the beams' lives; holding on does not.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(visual.GetMagnetBeam(0)->Beam(i).life, 0.0f);
    // A life of 0 makes the beam regenerate here, which gives it the positive life that the next
    // call must leave alone.
    visual.GetMagnetBeam(0)->UpdateBeams(0.01f);
    const float life = visual.GetMagnetBeam(0)->Beam(0).life;
    ASSERT_GT(life, 0.0f);
    visual.UpdateBeams(true);
    EXPECT_EQ(visual.GetMagnetBeam(0)->Beam(0).life, life);
    visual.UpdateBeams(false);
}

TEST_F(QalPadBeams, LosingTheGravityPowerResetsTheGravityBeamAndStopsTheTargets)
{
    Ball ball;
    ball.SetPosition(Vector3(5, 30, 0));
    balls.push_back(&ball);
    QalPad visual(balls);
    ASSERT_NE(visual.GetGravityBeam(), nullptr);
    EXPECT_EQ(visual.GetGravityBeam()->Beam(0).start, Vector3(0, 1.5f, 0));
    pad.hasGravity = true;
    pad.gravityActive = true;
    Run(visual, 0.1f);
    EXPECT_TRUE(visual.GetGravityTargets().IsActive());
    // Regenerated now, the beam reaches for the ball from the centre.
    visual.GetGravityBeam()->ResetLives();
    visual.GetGravityBeam()->UpdateBeams(0.01f);
    EXPECT_EQ(visual.GetGravityBeam()->Beam(0).end, *ball.GetPosition() - visual.GetCenter()->GetPosition());
    pad.hasGravity = false;
    pad.gravityActive = false;
    RenderList list;
    visual.Update(0.01f, list, pad);
    EXPECT_FALSE(visual.IsGravitySoundOn());
    EXPECT_FALSE(visual.GetGravityTargets().IsActive());
    // A life of 0 forces new ends at the next beam update, so the beam does not keep reaching for
    // a ball after the power is gone.
    for (int i = 0; i < visual.GetGravityBeam()->BeamCount(); ++i)
        EXPECT_EQ(visual.GetGravityBeam()->Beam(i).life, 0.0f);
}

} // namespace
