/*
 * Checks sprite emitters from the text of an effect file through to the quads submitted for
 * drawing. Most tests write a small emitter file, load it as a template or an emitter, step it
 * with fixed times and compare pool counts, particle values, mesh vertices or log text. Particles
 * move between free, active and dead pools in Update, and Draw turns the active ones into a mesh
 * and a render item. Templates are shared through a manager by file name and counted by reference,
 * and attractors sit in one process-wide list, so both must be left empty for the next test.
 * Expected random values depend on the exact order of draws from the generator.
 */
#include "EffectFiles.h"
#include "core/Random.h"
#include "render/Camera.h"
#include "render/RenderList.h"
#include "scene/Attractor.h"
#include "scene/AttractorList.h"
#include "scene/Particle.h"
#include "scene/SpriteEmitter.h"
#include "scene/SpriteEmitterTemplate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class SpriteEmitterTest : public EffectFiles {
protected:
    // The list belongs to the whole process and holds bare pointers, while the tests register
    // attractors that live on their own stacks. Emptying it here keeps a later test from querying
    // one that is gone.
    void TearDown() override { AttractorList::Instance().Clear(); }

    // Wraps the keys in a complete emitter block with a working shader, so a test names only the
    // settings it is about. Calls without a name all write e.emitter; a second call in one test
    // gets the new contents only if no emitter still holds the template cached under that name.
    std::string File(const std::string& keys, const std::string& name = "e.emitter")
    {
        return Write(name, "SP_EMITTER_BEGIN SHADER " + ColourShader() + " " + keys + " SP_EMITTER_END");
    }
    std::unique_ptr<SpriteEmitter> Make(const std::string& keys)
    {
        return std::unique_ptr<SpriteEmitter>(SpriteEmitter::Create(File(keys).c_str()));
    }
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void ExpectPoint(const Vector3& v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Counts after each update of a sequence.
struct PoolStep {
    float dt;
    // Expected after the update, not before it. In each row below the three add up to
    // MAX_PARTICLES, because a particle only changes pool and is never created or lost.
    size_t active, free, dead;
};
struct PoolCase {
    const char* name;
    const char* keys;
    std::vector<PoolStep> steps;
    // A Reset after the steps, then one more update of this time.
    float afterReset;
    // Tells whether Reset started the delays again: the SystemDelay row expects 0 here although
    // particles were already spawning before the reset.
    size_t activeAfterReset;
};

class EmitterPoolTest : public SpriteEmitterTest, public ::testing::WithParamInterface<PoolCase> {};

// The steps run on one emitter, so each row of counts builds on the updates before it. Reset must
// then bring back the dead as well as the active particles: in the NoLoop row all 3 are dead, and
// the next update spawns 3 again.
TEST_P(EmitterPoolTest, SpawningAndExpiryFollowTheTimers)
{
    const PoolCase& c = GetParam();
    auto emitter = Make(c.keys);
    ASSERT_TRUE(emitter);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const PoolStep& step = c.steps[i];
        emitter->Update(step.dt);
        EXPECT_EQ(emitter->ActiveCount(), step.active) << " after update " << i;
        EXPECT_EQ(emitter->FreeCount(), step.free) << " after update " << i;
        EXPECT_EQ(emitter->DeadCount(), step.dead) << " after update " << i;
    }
    emitter->Reset();
    EXPECT_EQ(emitter->ActiveCount() + emitter->DeadCount(), 0u);
    EXPECT_FLOAT_EQ(emitter->SpawnTimer(), 0.0f);
    emitter->Update(c.afterReset);
    EXPECT_EQ(emitter->ActiveCount(), c.activeAfterReset) << " after the reset";
}

// A new particle already ages in the update that spawns it. With steps of 0.1 and TIME 0.15 it is
// 0.1 old after the first update and lives, then 0.2 after the second and expires. With looping
// the expired go to the free pool and wait there for the next update's spawning; without it they
// go to the dead pool.
INSTANTIATE_TEST_SUITE_P(
    Timers, EmitterPoolTest,
    ::testing::Values(
        PoolCase{"NoParticles", "MAX_PARTICLES 0 DELAY 0 TIME 1", {{0.1f, 0, 0, 0}, {0.1f, 0, 0, 0}}, 0.1f, 0},
        // The whole pool at once, and each expired particle again in the next update.
        PoolCase{"DelayZeroLoops",
                 "MAX_PARTICLES 4 DELAY 0 TIME 0.15",
                 {{0.1f, 4, 0, 0}, {0.1f, 0, 4, 0}, {0.1f, 4, 0, 0}},
                 0.1f,
                 4},
        // The first particle waits for twice the system delay.
        PoolCase{"SystemDelay",
                 "MAX_PARTICLES 10 DELAY 0.5 SYSTEM_DELAY 1 TIME 100",
                 {{0.5f, 0, 10, 0}, {0.5f, 0, 10, 0}, {0.5f, 0, 10, 0}, {0.5f, 1, 9, 0}, {0.5f, 2, 8, 0}},
                 0.5f,
                 0},
        // Without looping the expired stay dead until a reset.
        PoolCase{"NoLoop",
                 "MAX_PARTICLES 3 DELAY 0 TIME 0.15 LOOP no",
                 {{0.1f, 3, 0, 0}, {0.1f, 0, 0, 3}, {0.1f, 0, 0, 3}},
                 0.1f,
                 3},
        // The timer must pass the system delay (0), so a timer at exactly 0
        // waits a frame.
        PoolCase{"OnePerDelay", "MAX_PARTICLES 5 DELAY 0.25 TIME 100", {{0.25f, 2, 3, 0}, {0.25f, 2, 3, 0}, {0.25f, 4, 1, 0}}, 0.25f,
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteEmitterTest, WarmupRunsHundredthSecondStepsBeforeTheFirstFrameAndAgainAfterReset)
{
    auto emitter = Make("MAX_PARTICLES 3 DELAY 0 TIME 100 SYSTEM_WARMUP 0.05");
    ASSERT_TRUE(emitter);
    EXPECT_FALSE(emitter->WarmupDone());
    // An update of zero seconds still runs the warm-up and adds no age of its own, so the age read
    // below comes from the warm-up alone.
    emitter->Update(0);
    EXPECT_TRUE(emitter->WarmupDone());
    ASSERT_EQ(emitter->ActiveCount(), 3u);
    // Spawned in the first warm-up step and aged by all five.
    EXPECT_NEAR(emitter->Active(0).age, 0.05f, 1e-5f);
    emitter->Update(0.1f);
    EXPECT_NEAR(emitter->Active(0).age, 0.15f, 1e-5f);
    // Reset also clears the warm-up flag. The age checked below is 0.05 again, so it belongs to a
    // particle spawned anew and not to the old one at 0.15.
    emitter->Reset();
    EXPECT_FALSE(emitter->WarmupDone());
    emitter->Update(0);
    EXPECT_NEAR(emitter->Active(0).age, 0.05f, 1e-5f);
}

// Replays the generator beside Spawn. A draw added, dropped or moved inside Spawn changes the look
// of each particle after it, and this test fails on it.
TEST_F(SpriteEmitterTest, SpawnDrawsFromTheProgramGeneratorInItsOrder)
{
    SpriteEmitterTemplate* t = SpriteEmitterTemplate::Load(
        File("DIRECTION 0 0 0 RAND_DIRECTION 1 1 1 SPEED 2 RAND_POSITION 1 1 1 MAX_PARTICLES 1").c_str());
    ASSERT_TRUE(t);
    // The test holds the template by hand, as no emitter does it here. The Release at the end lets
    // the manager drop it, which other tests rely on when they expect the manager to be empty.
    t->Acquire();
    Random fresh;
    Particle p;
    t->Spawn(p, fresh);
    // y, x and z draw 41, 18467 and 6334: (-0.9918, 0.6932, 0.2668) normalised.
    const Vector3 d(0.55944f, -0.80042f, 0.21532f);
    // The speed takes the fourth draw (26500) even with no random speed.
    ExpectPoint(p.velocity, d.x * 2, d.y * 2, d.z * 2, 1e-4f);
    Random reference;
    // Steps over the three direction draws and the speed draw, so the reference stands where Spawn
    // began the position.
    for (int i = 0; i < 4; ++i)
        reference.Next();
    // The order of these three lines is the order of the draws: y, then x, then z. Sorting them by
    // axis would swap the expected values. The base position is left out of the file and the
    // random range is 1, so the factors are the position itself.
    const float y = SpriteEmitterTemplate::Factor(reference);
    const float x = SpriteEmitterTemplate::Factor(reference);
    const float z = SpriteEmitterTemplate::Factor(reference);
    ExpectPoint(p.position, x, y, z);
    // Acceleration 3, colour 0 (no bound, no draw), then life, radii, rotation and mass.
    for (int i = 0; i < 3 + 1 + 1 + 0 + 1 + 1; ++i)
        reference.Next();
    // The loop above makes 3 + 1 + 1 + 0 + 1 + 1 = 7 draws, the 0 being the end radius, which
    // follows the start radius. With the 4 and 3 before it, one Spawn takes 14 draws here. Equal
    // states prove that count even for values the test does not look at.
    EXPECT_EQ(fresh.State(), reference.State());
    t->Release();
}

// Exact comparison works because the numbers in the key table are wholes, halves and quarters,
// which a float holds without rounding.
bool Same(const Vector3& v, float x, float y, float z) { return v.x == x && v.y == y && v.z == z; }
bool Same(const ColorRGBA& c, int r, int g, int b, int a) { return c.r == r && c.g == g && c.b == b && c.a == a; }

// Every key of an emitter file and the settings it gives.
struct KeyCase {
    const char* keys;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must judge
    // by the settings alone.
    bool (*holds)(const SpriteEmitterSettings&);
};
class EmitterKeyTest : public SpriteEmitterTest, public ::testing::WithParamInterface<KeyCase> {};

// Loads the template without an emitter, so only the parsing and the limits applied at load are
// checked. The template is released at the end because the next case writes other keys under the
// same file name.
TEST_P(EmitterKeyTest, SetsItsSettings)
{
    SpriteEmitterTemplate* t = SpriteEmitterTemplate::Load(File(GetParam().keys, "keys.emitter").c_str());
    ASSERT_TRUE(t);
    t->Acquire();
    EXPECT_TRUE(GetParam().holds(t->Settings())) << GetParam().keys;
    t->Release();
}

using S = const SpriteEmitterSettings&;
// Some keys also change how others are read. START_RADIUS and START_COLOR alone leave the end
// value following the start; END_RADIUS and END_COLOR stop that, while END_ALPHA fixes the alpha
// and lets the colour go on following. WORLD_SPAWN is stored the other way round, as localSpawn.
// Counts and warm-ups outside their range are held to the nearest limit instead of failing the
// load.
INSTANTIATE_TEST_SUITE_P(
    Keys, EmitterKeyTest,
    ::testing::Values(
        KeyCase{"POSITION 1 2 3", [](S s) { return Same(s.position, 1, 2, 3); }},
        KeyCase{"RAND_POSITION 4 5 6", [](S s) { return Same(s.randomPosition, 4, 5, 6); }},
        KeyCase{"POSITION_SPHERE 2.5", [](S s) { return s.positionSphere && s.sphereRadius == 2.5f; }},
        KeyCase{"DIRECTION 1 0 -1", [](S s) { return Same(s.direction, 1, 0, -1); }},
        KeyCase{"RAND_DIRECTION 0.5 0.25 2", [](S s) { return Same(s.randomDirection, 0.5f, 0.25f, 2); }},
        KeyCase{"DIRECTION_SPHERE", [](S s) { return s.directionSphere; }},
        KeyCase{"ROTATION_DIRECTION", [](S s) { return s.rotationDirection; }},
        KeyCase{"SPEED 7", [](S s) { return s.speed == 7.0f; }},
        KeyCase{"RAND_SPEED 8", [](S s) { return s.randomSpeed == 8.0f; }},
        KeyCase{"ACCELERATION 1 -9 0", [](S s) { return Same(s.acceleration, 1, -9, 0); }},
        KeyCase{"RAND_ACCELERATION 3 2 1", [](S s) { return Same(s.randomAcceleration, 3, 2, 1); }},
        KeyCase{"ROTATION 90", [](S s) { return s.rotation == 90.0f; }},
        KeyCase{"RAND_ROTATION 45", [](S s) { return s.randomRotation == 45.0f; }},
        KeyCase{"START_RADIUS 3", [](S s) { return s.startRadius == 3.0f && s.endRadiusFollowsStart; }},
        KeyCase{"RAND_START_RADIUS 4", [](S s) { return s.randomStartRadius == 4.0f; }},
        KeyCase{"END_RADIUS 5", [](S s) { return s.endRadius == 5.0f && !s.endRadiusFollowsStart; }},
        KeyCase{"RAND_END_RADIUS 6", [](S s) { return s.randomEndRadius == 6.0f; }},
        KeyCase{"TIME 2", [](S s) { return s.time == 2.0f; }},
        KeyCase{"RAND_TIME 1.5", [](S s) { return s.randomTime == 1.5f; }},
        KeyCase{"HSL_COLOR", [](S s) { return s.hslColour; }},
        KeyCase{"START_COLOR 10 20 30 40", [](S s) { return Same(s.startColour, 10, 20, 30, 40) && s.endColourFollowsStart; }},
        KeyCase{"RAND_START_COLOR 1 2 3 4", [](S s) { return Same(s.randomStartColour, 1, 2, 3, 4); }},
        KeyCase{"END_COLOR 50 60 70 80", [](S s) { return Same(s.endColour, 50, 60, 70, 80) && !s.endColourFollowsStart; }},
        KeyCase{"END_ALPHA 9", [](S s) { return s.endAlphaGiven && s.endColour.a == 9 && s.endColourFollowsStart; }},
        KeyCase{"MAX_PARTICLES 12", [](S s) { return s.maxParticles == 12; }},
        KeyCase{"MAX_PARTICLES 99999", [](S s) { return s.maxParticles == SpriteEmitterTemplate::kMaxParticles; }},
        KeyCase{"MAX_PARTICLES -5", [](S s) { return s.maxParticles == 0; }},
        KeyCase{"DELAY 0.5", [](S s) { return s.delay == 0.5f; }},
        KeyCase{"SYSTEM_DELAY 1.25", [](S s) { return s.systemDelay == 1.25f; }},
        KeyCase{"SYSTEM_WARMUP 0.5 MAX_PARTICLES 1", [](S s) { return s.systemWarmup == 0.5f; }},
        KeyCase{"SYSTEM_WARMUP 100", [](S s) { return s.systemWarmup == SpriteEmitterTemplate::kMaxWarmup; }},
        KeyCase{"WORLD_SPAWN YES", [](S s) { return !s.localSpawn; }},
        KeyCase{"WORLD_SPAWN NO", [](S s) { return s.localSpawn; }},
        KeyCase{"CULLING_RADIUS 11", [](S s) { return s.cullingRadius == 11.0f; }},
        KeyCase{"LOOP NO", [](S s) { return !s.loop; }},
        KeyCase{"LOOP YES", [](S s) { return s.loop; }},
        KeyCase{"MASS 3", [](S s) { return s.mass == 3.0f; }},
        KeyCase{"RAND_MASS 0.5", [](S s) { return s.randomMass == 0.5f; }},
        KeyCase{"USE_ATTRACTORS NO", [](S s) { return !s.useAttractors; }},
        KeyCase{"USE_ATTRACTORS YES", [](S s) { return s.useAttractors; }},
        // Unknown words are skipped; the next key still counts.
        KeyCase{"GLOW 3 SPEED 2", [](S s) { return s.speed == 2.0f; }}));

TEST_F(SpriteEmitterTest, RandomStartColourWrapsAroundAByte)
{
    SpriteEmitterTemplate* t =
        SpriteEmitterTemplate::Load(File("START_COLOR 250 7 0 255 RAND_START_COLOR 11 0 0 0 MAX_PARTICLES 1").c_str());
    ASSERT_TRUE(t);
    t->Acquire();
    // Both start in the same state, and the reference must make exactly as many draws per round as
    // Spawn does, or every later round compares unrelated numbers.
    Random random, reference;
    bool wrapped = false;
    for (int n = 0; n < 64; ++n) {
        Particle p;
        t->Spawn(p, random);
        // The ten draws before the colour are three for direction, one for speed, three for
        // position and three for acceleration.
        for (int i = 0; i < 10; ++i)
            reference.Next();
        // Only red has a random bound, so only red draws. A bound of 11 adds 0 to 10: 250 + 5 is
        // 255 and fits, while 250 + 6 wraps to 0.
        const int added = reference.Next() % 11;
        // Life, start radius, rotation and mass; the end radius follows.
        for (int i = 0; i < 4; ++i)
            reference.Next();
        EXPECT_EQ(int(p.startColour.r), (250 + added) % 256);
        EXPECT_EQ(int(p.startColour.g), 7);
        // The end colour follows the start colour.
        EXPECT_EQ(p.endColour, p.startColour);
        wrapped = wrapped || added >= 6;
    }
    // Makes sure that at least one of the 64 spawns really passed 255; without it the test could
    // succeed on sums that never wrapped.
    EXPECT_TRUE(wrapped);
    t->Release();
}

struct HslCase {
    // Hue, saturation and lightness lie in r, g and b as bytes, and alpha passes through
    // unchanged.
    ColorRGBA hsl;
    ColorRGBA rgb;
};

class HslTest : public ::testing::TestWithParam<HslCase> {};

TEST_P(HslTest, ConvertsToRgb)
{
    const ColorRGBA rgb = SpriteEmitterTemplate::HslToRgb(GetParam().hsl);
    // One step of tolerance allows for rounding to bytes. For full saturation and lightness 64 of
    // 255, the largest channel is twice the lightness, 128, and the smallest is 0.
    EXPECT_NEAR(rgb.r, GetParam().rgb.r, 1);
    EXPECT_NEAR(rgb.g, GetParam().rgb.g, 1);
    EXPECT_NEAR(rgb.b, GetParam().rgb.b, 1);
    EXPECT_EQ(rgb.a, GetParam().rgb.a);
}

INSTANTIATE_TEST_SUITE_P(Colours, HslTest,
                         ::testing::Values(HslCase{{0, 0, 128, 7}, {128, 128, 128, 7}},
                                           HslCase{{0, 255, 64, 255}, {128, 0, 0, 255}},
                                           HslCase{{0, 255, 255, 9}, {255, 255, 255, 9}}));

struct ForceCase {
    const char* name;
    Vector3 point;
    // Added to the attractor's radius to give the reach.
    float size;
    Vector3 force;
};

class AttractorForceTest : public ::testing::TestWithParam<ForceCase> {};

// Strength 8, radius 3 at (1, 0, 0).
TEST_P(AttractorForceTest, PullsInsideItsReachOnly)
{
    Attractor attractor;
    attractor.Set(Vector3(1, 0, 0), 3);
    attractor.SetStrength(8);
    const Vector3 f = attractor.Force(GetParam().point, GetParam().size);
    ExpectPoint(f, GetParam().force.x, GetParam().force.y, GetParam().force.z);
}

// The reach is 3 plus the size, and its border is outside. At (5, 0, 0) the distance 4 equals 3 +
// 1, so there is no force. At (1, 4.5, 0) the distance 4.5 lies beyond the radius but within 3 +
// 2, so the pull is 8 / 4.5 towards the centre. At the centre itself the force is zero, which
// avoids dividing by a zero distance.
INSTANTIATE_TEST_SUITE_P(Points, AttractorForceTest,
                         ::testing::Values(ForceCase{"centre", {1, 0, 0}, 1, {0, 0, 0}},
                                           ForceCase{"edge", {5, 0, 0}, 1, {0, 0, 0}},
                                           ForceCase{"outside", {1, 0, 5}, 1, {0, 0, 0}},
                                           // |d| = 2: strength / |d| = 4 towards the centre.
                                           ForceCase{"inside", {3, 0, 0}, 1, {-4, 0, 0}},
                                           ForceCase{"inside by size", {1, 4.5f, 0}, 2, {0, -8 / 4.5f, 0}}));

TEST(AttractorListTest, QueryFindsOverlappingSpheresInOrderAndClearEmpties)
{
    Attractor near, far, touching;
    near.Set(Vector3(0, 0, 0), 1);
    far.Set(Vector3(100, 0, 0), 1);
    touching.Set(Vector3(0, 3, 0), 1);
    AttractorList& list = AttractorList::Instance();
    // These tests have no fixture that empties the shared list, so they do it themselves before
    // and after.
    list.Clear();
    list.Add(&touching);
    list.Add(&far);
    list.Add(&near);
    list.Add(nullptr);
    std::vector<Attractor*> found;
    list.Query(Sphere(Vector3(0, 1, 0), 1), found);
    // The result keeps the order of adding, not of distance. The sphere called touching is 2 away
    // with radii 1 + 1, so mere contact counts as overlap. The null entry added above does not
    // show up.
    EXPECT_EQ(found, (std::vector<Attractor*>{&touching, &near}));
    list.Clear();
    EXPECT_TRUE(list.Attractors().empty());
    // Clear must give the memory back too, not only set the size to zero.
    EXPECT_EQ(list.Attractors().capacity(), 0u);
}

TEST(AttractorListTest, RemoveTakesOutEveryEntryOfOneAttractorOnly)
{
    Attractor gone, kept;
    AttractorList& list = AttractorList::Instance();
    list.Clear();
    list.Add(&gone);
    list.Add(&kept);
    list.Add(&gone);
    list.Remove(&gone);
    EXPECT_EQ(list.Attractors(), (std::vector<Attractor*>{&kept}));
    // Removing null, or an attractor that is no longer listed, must leave the others alone.
    list.Remove(nullptr);
    list.Remove(&gone);
    EXPECT_EQ(list.Attractors(), (std::vector<Attractor*>{&kept}));
    list.Clear();
}

TEST_F(SpriteEmitterTest, AttractorsPullLiveParticlesUnlessTheEmitterIgnoresThem)
{
    Attractor attractor;
    attractor.Set(Vector3(0, 10, 0), 100);
    attractor.SetStrength(50);
    // Both rounds write the same file name. The first emitter dies at the end of its round and
    // gives up its template, so the second round reads the new keys and not the cached ones.
    for (bool use : {true, false}) {
        auto emitter = Make(std::string("MAX_PARTICLES 1 DELAY 0 TIME 100 RAND_DIRECTION 0 0 0 CULLING_RADIUS 1 MASS 2") +
                            (use ? "" : " USE_ATTRACTORS no"));
        ASSERT_TRUE(emitter);
        AttractorList::Instance().Clear();
        AttractorList::Instance().Add(&attractor);
        emitter->Update(0.5f);
        // Pulled towards +y: F = 50 / 10 = 5 at first, over the mass 2.
        const Particle& p = emitter->Active(0);
        if (use) {
            // The force over the mass is 5 / 2 = 2.5, and half a second of it gives 1.25. The
            // particle starts at rest, so the whole velocity comes from the attractor.
            EXPECT_NEAR(p.velocity.y, 5.0f / 2 * 0.5f, 1e-4f);
            EXPECT_GT(p.position.y, 0.0f);
        } else {
            EXPECT_EQ(p.velocity.y, 0.0f);
        }
    }
}

class NoNaNTest : public SpriteEmitterTest, public ::testing::WithParamInterface<const char*> {};

// A massless particle, a zero spawn direction and a heading taken from a
// zero velocity all once divided by zero.
TEST_P(NoNaNTest, ParticlesAndQuadsStayFinite)
{
    Attractor attractor;
    attractor.Set(Vector3(0, 0, 0), 50);
    attractor.SetStrength(10);
    AttractorList::Instance().Add(&attractor);
    auto emitter = Make(std::string("MAX_PARTICLES 4 DELAY 0 TIME 100 START_RADIUS 1 CULLING_RADIUS 5 ") + GetParam());
    ASSERT_TRUE(emitter);
    SceneNode root;
    // The root takes ownership, so this pointer is valid only as long as the root lives. Updating
    // the root reaches the emitter as its child.
    SpriteEmitter* node = root.AddChild(std::move(emitter));
    for (int i = 0; i < 3; ++i)
        root.Update(0.1f);
    ASSERT_EQ(node->ActiveCount(), 4u);
    for (size_t i = 0; i < node->ActiveCount(); ++i) {
        EXPECT_TRUE(Finite(node->Active(i).position)) << i;
        EXPECT_TRUE(Finite(node->Active(i).velocity)) << i;
    }
    Camera camera;
    RenderList list;
    // The quads are built by Draw, so the mesh below can be checked only after it.
    node->Draw(&camera, &list);
    for (const Vector3& v : node->GetMesh().positions)
        EXPECT_TRUE(Finite(v));
    for (const Vector2& uv : node->GetMesh().texCoords[0])
        EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
}

// The first case divides a force by no mass once the particle has left the attractor's centre. The
// second has no direction to normalise, yet a speed and a spawn sphere. The third stays on the
// attractor's centre, where the force is zero, so its velocity remains zero and gives no heading
// for the texture.
INSTANTIATE_TEST_SUITE_P(Cases, NoNaNTest,
                         ::testing::Values("MASS 0 DIRECTION 0 1 0 SPEED 1 POSITION 0 0 0",
                                           "DIRECTION 0 0 0 RAND_DIRECTION 0 0 0 SPEED 3 POSITION_SPHERE 2",
                                           "RAND_DIRECTION 0 0 0 ROTATION_DIRECTION POSITION 0 0 0"));

TEST_F(SpriteEmitterTest, ZeroVelocityLeavesTheTextureUnturned)
{
    auto emitter = Make("MAX_PARTICLES 1 DELAY 0 TIME 10 RAND_DIRECTION 0 0 0 ROTATION_DIRECTION START_RADIUS 1 "
                        "CULLING_RADIUS 1");
    ASSERT_TRUE(emitter);
    emitter->Update(0.1f);
    Camera camera;
    RenderList list;
    emitter->Draw(&camera, &list);
    const std::vector<Vector2>& uv = emitter->GetMesh().texCoords[0];
    ASSERT_EQ(uv.size(), 4u);
    // Corner 0 is the top left and corner 3 the bottom right. Exact values are expected because no
    // turn is applied; a quarter turn would put (0, 0) at corner 0.
    EXPECT_EQ(uv[0].x, 0.0f);
    EXPECT_EQ(uv[0].y, 1.0f);
    EXPECT_EQ(uv[3].x, 1.0f);
    EXPECT_EQ(uv[3].y, 0.0f);
}

struct ClampCase {
    const char* count;
    int particles;
    // The start of the expected log line. Empty means that the log must stay empty altogether.
    const char* logged;
};

class MaxParticlesTest : public SpriteEmitterTest, public ::testing::WithParamInterface<ClampCase> {};

// Each particle is a quad of four vertices, so 16384 particles use 65536 vertices, numbered 0 to
// 65535, the last number a 16-bit index can hold. One more is held back with a log line, while
// 200.7 is cut to 200 silently. The pool already has its full size, all free, before the first
// update.
TEST_P(MaxParticlesTest, IsHeldWithinWhatSixteenBitIndicesAddress)
{
    auto emitter = Make(std::string("MAX_PARTICLES ") + GetParam().count);
    ASSERT_TRUE(emitter);
    EXPECT_EQ(int(emitter->GetTemplate()->Settings().maxParticles), GetParam().particles);
    EXPECT_EQ(int(emitter->FreeCount()), GetParam().particles);
    if (*GetParam().logged)
        EXPECT_NE(LogText().find(GetParam().logged), std::string::npos) << LogText();
    else
        EXPECT_EQ(LogText(), "");
}

INSTANTIATE_TEST_SUITE_P(Counts, MaxParticlesTest,
                         ::testing::Values(ClampCase{"16384", 16384, ""}, ClampCase{"200.7", 200, ""},
                                           ClampCase{"16385", 16384, "MAX_PARTICLES 16385 in '"},
                                           ClampCase{"-1", 0, "MAX_PARTICLES -1 in '"}));

// At 1e9 seconds w - 0.01 == w in floats: the warm-up would never end.
TEST_F(SpriteEmitterTest, AHugeWarmupIsHeldToAMinute)
{
    auto emitter = Make("MAX_PARTICLES 2 DELAY 0 TIME 1000 SYSTEM_WARMUP 1e9");
    ASSERT_TRUE(emitter);
    EXPECT_FLOAT_EQ(emitter->GetTemplate()->Settings().systemWarmup, SpriteEmitterTemplate::kMaxWarmup);
    EXPECT_NE(LogText().find("SYSTEM_WARMUP 1e+09 in '"), std::string::npos) << LogText();
    emitter->Update(0);
    ASSERT_EQ(emitter->ActiveCount(), 2u);
    // The age is the sum of thousands of hundredth-second steps in floats and drifts a little,
    // hence the wide tolerance.
    EXPECT_NEAR(emitter->Active(0).age, SpriteEmitterTemplate::kMaxWarmup, 0.5f);
}

// A full pool respawned on every step of a minute's warm-up: each value is
// within its cap, but the product is 98 million spawns for every instance.
TEST_F(SpriteEmitterTest, WarmupWorkIsBoundedWithOneLogLine)
{
    auto emitter = Make("MAX_PARTICLES 16384 TIME 0.001 SYSTEM_WARMUP 60");
    ASSERT_TRUE(emitter);
    const float warmup = emitter->GetTemplate()->Settings().systemWarmup;
    // Rounded up because a partial last step costs as much as a whole one. 1048576 / 16384 leaves
    // 64 steps, and 64 x 0.01 is the 0.64 seconds named in the log line.
    EXPECT_LE(std::ceil(warmup / SpriteEmitterTemplate::kWarmupStep) * 16384.0f,
              float(SpriteEmitterTemplate::kMaxWarmupWork));
    // The warm-up is shortened to what the bound allows, not dropped.
    EXPECT_GT(warmup, 0.5f);
    // The copy shares the template, so the limit found at loading covers it too, and neither the
    // copy nor the two warm-ups may log the line again.
    std::unique_ptr<SpriteEmitter> copy(new SpriteEmitter(*emitter));
    emitter->Update(0);
    copy->Update(0);
    const std::string line = "SpriteEmitterTemplate::Load : SYSTEM_WARMUP 60 with MAX_PARTICLES 16384 in '";
    const std::string log = LogText();
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;
    EXPECT_NE(log.find("is more than 1048576 particle steps, 0.64 used"), std::string::npos) << log;
}

// The shipped effect with the most warm-up work keeps all of it.
TEST_F(SpriteEmitterTest, WarmupWithinTheBoundIsKept)
{
    // 24 seconds are 2400 steps, and with 80 particles 192000 particle steps, well below 1048576.
    auto emitter = Make("MAX_PARTICLES 80 TIME 5 SYSTEM_WARMUP 24");
    ASSERT_TRUE(emitter);
    EXPECT_FLOAT_EQ(emitter->GetTemplate()->Settings().systemWarmup, 24.0f);
    EXPECT_EQ(LogText().find("SYSTEM_WARMUP"), std::string::npos) << LogText();
}

TEST_F(SpriteEmitterTest, QuadsTakeTheCurrentColourRadiusAndSpin)
{
    auto emitter = Make("MAX_PARTICLES 1 DELAY 0 TIME 2 RAND_DIRECTION 0 0 0 START_COLOR 200 100 0 255 "
                        "END_COLOR 0 100 200 55 START_RADIUS 1 END_RADIUS 3 ROTATION 1.5707963 CULLING_RADIUS 1 "
                        "POSITION 1 2 3");
    ASSERT_TRUE(emitter);
    emitter->SetScale(2);
    // One second is half of TIME 2, so each value lies midway between start and end: red (200 + 0)
    // / 2 = 100 and alpha (255 + 55) / 2 = 155.
    emitter->Update(1.0f);
    Camera camera;
    RenderList list;
    emitter->Draw(&camera, &list);
    ASSERT_EQ(list.Items().size(), 1u);
    // The list refers to the emitter's own item and does not copy it, so the emitter must outlive
    // the use of the list.
    EXPECT_EQ(list.Items()[0], &emitter->Item());
    const Mesh& mesh = emitter->GetMesh();
    ASSERT_EQ(mesh.positions.size(), 4u);
    EXPECT_EQ(mesh.groups[0].indices, (std::vector<uint16_t>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(mesh.colors[0], (ColorRGBA{100, 100, 100, 155}));
    // Radius (1 + 2 x 0.5) x scale 2 = 4 around the world position (2, 4, 6).
    ExpectPoint(mesh.positions[0], -2, 8, 6, 1e-4f);
    ExpectPoint(mesh.positions[3], 6, 0, 6, 1e-4f);
    EXPECT_EQ(mesh.normals[1], Vector3(0, 1, 0));
    // A quarter turn after one second: the top-left corner shows (0, 0).
    EXPECT_NEAR(mesh.texCoords[0][0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(mesh.texCoords[0][0].y, 0.0f, 1e-5f);
    EXPECT_EQ(emitter->Item().sphere.radius, emitter->GetWorldSphere().radius);
}

// The particle is born while the node is at x = 5, and the node then moves to -5. A local particle
// is drawn at -5 with its node, a world one stays at 5. The midpoint of two opposite corners gives
// the quad's centre.
TEST_F(SpriteEmitterTest, LocalParticlesFollowTheNodeWorldOnesStayWhereTheyWereBorn)
{
    for (bool world : {false, true}) {
        auto emitter = Make(std::string("MAX_PARTICLES 1 DELAY 0 TIME 10 RAND_DIRECTION 0 0 0 START_RADIUS 1 "
                                        "CULLING_RADIUS 1") +
                            (world ? " WORLD_SPAWN yes" : ""));
        ASSERT_TRUE(emitter);
        emitter->SetPosition(Vector3(5, 0, 0));
        emitter->Update(0.1f);
        emitter->SetPosition(Vector3(-5, 0, 0));
        emitter->Update(0.1f);
        Camera camera;
        RenderList list;
        emitter->Draw(&camera, &list);
        const Vector3 centre = (emitter->GetMesh().positions[0] + emitter->GetMesh().positions[3]) * 0.5f;
        EXPECT_NEAR(centre.x, world ? 5.0f : -5.0f, 1e-4f) << (world ? "world" : "local");
    }
}

TEST_F(SpriteEmitterTest, CopiesShareTheTemplateWithAFreshPool)
{
    auto emitter = Make("MAX_PARTICLES 6 DELAY 0 TIME 10 CULLING_RADIUS 2 POSITION 0 1 0");
    ASSERT_TRUE(emitter);
    emitter->Update(0.1f);
    // Copied while all 6 particles of the original are active, to show that the copy starts with
    // its own full free pool. Its sphere comes from CULLING_RADIUS and POSITION.
    SpriteEmitter copy(*emitter);
    EXPECT_EQ(copy.GetTemplate(), emitter->GetTemplate());
    EXPECT_EQ(emitter->GetTemplate()->Count(), 2);
    EXPECT_EQ(copy.ActiveCount(), 0u);
    EXPECT_EQ(copy.FreeCount(), 6u);
    EXPECT_EQ(copy.GetLocalSphere().radius, 2.0f);
    EXPECT_EQ(copy.GetLocalSphere().centre, Vector3(0, 1, 0));
}

TEST_F(SpriteEmitterTest, TemplatesAreCachedByExactName)
{
    const std::string file = File("MAX_PARTICLES 1", "Sparks.emitter");
    SpriteEmitterTemplate* a = SpriteEmitterTemplate::Load(file.c_str());
    ASSERT_TRUE(a);
    // Held before the second Load, so the same pointer coming back shows a cache hit on a template
    // in use.
    a->Acquire();
    EXPECT_EQ(SpriteEmitterTemplate::Load(file.c_str()), a);
    // Another letter case is another template (the disk finds the file).
    std::string lower = file;
    lower.replace(lower.size() - std::string("Sparks.emitter").size(), 1, "s");
    SpriteEmitterTemplate* b = SpriteEmitterTemplate::Load(lower.c_str());
    ASSERT_TRUE(b);
    EXPECT_NE(b, a);
    b->Acquire();
    EXPECT_EQ(SpriteEmitterTemplate::Manager().Size(), 2u);
    b->Release();
    a->Release();
    // The last Release of a template also takes it out of the manager.
    EXPECT_EQ(SpriteEmitterTemplate::Manager().Size(), 0u);
}

class MalformedEmitterTest : public SpriteEmitterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MalformedEmitterTest, GivesNullAndLeavesNoTemplate)
{
    EXPECT_EQ(SpriteEmitter::Create(Write("bad.emitter", GetParam()).c_str()), nullptr);
    EXPECT_EQ(SpriteEmitterTemplate::Manager().Size(), 0u);
}

// An empty file, keys without the opening word, a block that is never closed and a shader that
// cannot be found. Each fails as a whole, and no half-read template may stay behind under the
// file's name.
INSTANTIATE_TEST_SUITE_P(Files, MalformedEmitterTest,
                         ::testing::Values("", "MAX_PARTICLES 3", "SP_EMITTER_BEGIN MAX_PARTICLES 3",
                                           "SP_EMITTER_BEGIN SHADER $/absent.shader SP_EMITTER_END"));

class EmitterShaderNameTest : public SpriteEmitterTest, public ::testing::WithParamInterface<ShaderNameCase> {};

TEST_P(EmitterShaderNameTest, ANameLeavingTheWorkingFolderIsRefusedWithALogLine)
{
    const std::string name = ColourShaderNamed(GetParam().pattern);
    std::unique_ptr<SpriteEmitter> emitter(SpriteEmitter::Create(
        Write("named.emitter", "SP_EMITTER_BEGIN MAX_PARTICLES 1 SHADER " + name + " SP_EMITTER_END").c_str()));
    // Checked both ways: the log line must appear for a refused name and must be absent for an
    // accepted one.
    EXPECT_EQ(Logged(RefusalLine("SpriteEmitterTemplate::Load", name)), GetParam().refused) << LogText();
    if (GetParam().refused) {
        EXPECT_FALSE(emitter);
        EXPECT_EQ(SpriteEmitterTemplate::Manager().Size(), 0u);
    } else {
        ASSERT_TRUE(emitter) << LogText();
        EXPECT_NE(emitter->GetTemplate()->GetShader(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, EmitterShaderNameTest, ::testing::ValuesIn(kShaderNameCases));

TEST_F(SpriteEmitterTest, UnknownKeysAreSkippedAndAnEmitterWithoutShaderDrawsNothing)
{
    // Written directly because File always adds a shader. Without one the particles are still
    // simulated, but Draw submits no item.
    auto emitter = std::unique_ptr<SpriteEmitter>(SpriteEmitter::Create(
        Write("plain.emitter", "SP_EMITTER_BEGIN GLITTER MAX_PARTICLES 2 DELAY 0 TIME 10 SP_EMITTER_END").c_str()));
    ASSERT_TRUE(emitter);
    emitter->Update(0.1f);
    EXPECT_EQ(emitter->ActiveCount(), 2u);
    Camera camera;
    RenderList list;
    emitter->Draw(&camera, &list);
    EXPECT_TRUE(list.Items().empty());
}

} // namespace
