/*
 * Follows a brick through its life in the game: taken from the shared pool, moved with its group,
 * hit by balls, worn down by its death timers and tested against a ball's path. The fixture fills
 * a GameDescription with eight types; Make creates bricks from it and records them, and TearDown
 * hands the recorded ones back. The pool outlives a single test, so a brick that is taken but not
 * returned is missing for the tests after it. Two parameterised suites run a table of hits and a
 * table of ball paths through one body each.
 */
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/GameDescription.h"
#include "game/PlayPlane.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kEps = 1e-4f;

// Writes only the translation, elements 12 to 14, and relies on a default Matrix4 being the
// identity.
Matrix4 At(float x, float y, float z)
{
    Matrix4 m;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// Brick types by index: 0 plain 2x1x1, 1 tough hp 3, 2 indestructible,
// 3 light, 4 round radius 1.5, 5 explosive, 6 flat plain (depth 0.01, so its
// outline is nearly its front rectangle), 7 round radius 1.
class BrickFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from a plain 2x1x1 box and lets setup change just what the type needs.
        // CompleteRadius comes after setup so that it works on the final sizes and flags. The
        // order of the calls below fixes the indices that tests pass to Make, so new types belong
        // at the end.
        auto add = [this](auto setup) {
            BrickType t;
            t.width = 2;
            t.height = 1;
            t.depth = 1;
            setup(t);
            t.CompleteRadius();
            description.brickTypes.push_back(t);
        };
        add([](BrickType& t) { t.points = 1000; });
        add([](BrickType& t) { t.hp = 3; t.points = 2500; });
        add([](BrickType& t) { t.indestructible = true; });
        add([](BrickType& t) { t.isLight = true; });
        add([](BrickType& t) { t.isRound = true; t.radius = 1.5f; });
        add([](BrickType& t) { t.explosion = true; });
        add([](BrickType& t) { t.depth = 0.01f; });
        add([](BrickType& t) { t.isRound = true; t.radius = 1.0f; });
    }
    // Returns what Make recorded. A test that gives a brick back itself has to take it out of
    // bricks first, or the same brick would go back twice.
    void TearDown() override
    {
        for (Brick* b : bricks)
            Brick::GiveBack(b);
    }
    // Passes the description by address, so a brick sees later edits to its types. A null from
    // Create is handed on but not recorded, which keeps nulls out of TearDown.
    Brick* Make(int type, const Matrix4& where = Matrix4(), int group = 0, const char* drop = "")
    {
        Brick* b = Brick::Create(&description, where, type, drop, group);
        if (b)
            bricks.push_back(b);
        return b;
    }
    GameDescription description;
    std::vector<Brick*> bricks;
};

using BrickCreate = BrickFixture;

TEST_F(BrickCreate, TakesPointsHitPointsAndBoxFromItsType)
{
    Brick* b = Make(1, At(20, 50, 0), 3, "ExtraLife");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->typeId, 1);
    EXPECT_EQ(b->GetType(), &description.brickTypes[1]);
    EXPECT_EQ(b->hp, 3);
    EXPECT_EQ(b->points, 2500);
    EXPECT_EQ(b->group, 3);
    EXPECT_EQ(b->dropItem, "ExtraLife");
    EXPECT_EQ(b->explosionRadius, 0.0f);
    EXPECT_EQ(b->GetPosition(), Vector3(20, 50, 0));
    EXPECT_EQ(b->initial[12], 20.0f);
    ASSERT_EQ(b->mesh.planes.size(), 6u);
    // Sizes are half extents: width 2 puts the +x face at x = 2, and depth 1 puts the -z face at z
    // = -1. These points are in the brick's own space, so its place at (20, 50, 0) does not show
    // in them.
    EXPECT_EQ(b->mesh.points[2], Vector3(2, 0, 0));
    EXPECT_EQ(b->mesh.points[5], Vector3(0, 0, -1));
    EXPECT_FALSE(b->Outline().empty());
    // Its outline surrounds its projected centre.
    EXPECT_TRUE(ContainsCircle(b->Outline(), b->centre, 0.0f));

    // The explosive type ends up with radius 8 without naming one. A round brick has no planes,
    // because its outline is worked out from centre and radius.
    EXPECT_EQ(Make(5)->explosionRadius, 8.0f);
    EXPECT_TRUE(Make(4)->mesh.Empty());
}

TEST_F(BrickCreate, RoundBrickIsItsSphereSeenFromTheEye)
{
    // The sphere is projected from the eye at (39, 37.5, 70) onto z = 0. At z = 5 everything grows
    // by 70 / 65 = 1.0769: x becomes 39 - 19 * 1.0769 = 18.5385 and the radius 1.5 * 1.0769 =
    // 1.6154.
    Brick* b = Make(4, At(20, 50, 5));
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->centre.x, 18.5385f, kEps);
    EXPECT_NEAR(b->centre.y, 50.9615f, kEps);
    EXPECT_NEAR(b->radius, 1.6154f, kEps);
}

TEST_F(BrickCreate, BoxUnderTheEyeHasFourOutlineLinesFacingOutwards)
{
    // Straight under the eye the side faces are turned away, so only the four sides of the front
    // face bound the outline.
    Brick* b = Make(0, At(39, 37.5f, 0));
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Outline().size(), 4u);
    // The front face at z = 1 seen from z = 70 grows by 70 / 69.
    const float k = 70.0f / 69.0f;
    // The right edge lies at 39 + 2 * 1.0145 = 41.029. Points 0.001 to either side of the border
    // pin it there; radius 0 makes ContainsCircle a plain point test.
    EXPECT_TRUE(ContainsCircle(b->Outline(), Vector3(39 + 2 * k - 0.001f, 37.5f + k - 0.001f, 0), 0.0f));
    EXPECT_FALSE(ContainsCircle(b->Outline(), Vector3(39 + 2 * k + 0.001f, 37.5f, 0), 0.0f));
    EXPECT_FALSE(ContainsCircle(b->Outline(), Vector3(39, 37.5f - k - 0.001f, 0), 0.0f));
    for (const CollisionLine& line : b->Outline()) {
        EXPECT_EQ(line.point.z, 0.0f);
        EXPECT_NEAR(line.direction.Length(), 1.0f, 1e-5f);
        // Outward normal: away from the centre.
        EXPECT_GT(Vector3::Dot(line.Normal(), line.point - b->centre), 0.0f);
    }
}

TEST_F(BrickCreate, GroupOutsideTheTwelveIsLoggedAndBecomesZero)
{
    LogCapture log;
    // Valid groups run from 0 to 11, so 12 is the first one too many and 11 shows that the upper
    // end is still accepted.
    EXPECT_EQ(Make(0, Matrix4(), 12)->group, 0);
    EXPECT_EQ(Make(0, Matrix4(), -3)->group, 0);
    EXPECT_EQ(Make(0, Matrix4(), 11)->group, 11);
    EXPECT_EQ(log.Count("Brick::Create : Brick group 12 out of range, using group 0"), 1);
    EXPECT_EQ(log.Count("Brick::Create : Brick group -3 out of range, using group 0"), 1);
}

TEST_F(BrickCreate, UnknownTypeIdGivesTheDefaultTypeAndALogLine)
{
    LogCapture log;
    Brick* b = Make(42);
    ASSERT_TRUE(b);
    // The whole list is compared, so any further line logged while creating the brick would fail
    // here.
    EXPECT_EQ(log.Lines(), std::vector<std::string>({"GameDescription::GetBrickID : No bricktype with id : 42 "}));
    ASSERT_NE(b->GetType(), nullptr);
    EXPECT_EQ(b->GetType(), description.GetDefaultType());
    EXPECT_EQ(b->typeId, 42); // kept, so a saved level keeps what it said
    EXPECT_EQ(b->hp, 1);
    EXPECT_EQ(b->points, 1000);
    EXPECT_NEAR(b->GetType()->radius, std::sqrt(12.0f), 1e-5f);
    EXPECT_EQ(b->mesh.planes.size(), 6u);
    EXPECT_TRUE(b->Update(Matrix4(), 0.02f));

    // A description without any type behaves the same way.
    GameDescription empty;
    Brick* lone = Brick::Create(&empty, Matrix4(), 0, "", 0);
    ASSERT_TRUE(lone);
    bricks.push_back(lone);
    EXPECT_EQ(lone->GetType(), empty.GetDefaultType());
    // Count finds text inside a longer line, as the message has a prefix. The result is still 1
    // after the GetType call above, so asking for the type again must not log again.
    EXPECT_EQ(log.Count("No bricktype with id : 0 "), 1);
}

TEST_F(BrickCreate, BrickWithoutDescriptionStillHasAType)
{
    Brick* b = Brick::Create(nullptr, At(5, 5, 0), 3, "", 0);
    ASSERT_TRUE(b);
    bricks.push_back(b);
    // With no description to look type 3 up in, the id becomes -1, unlike the unknown 42 above,
    // which is kept. Update and OnHit must still work with the type GetType gives.
    EXPECT_EQ(b->typeId, -1);
    ASSERT_NE(b->GetType(), nullptr);
    EXPECT_TRUE(b->Update(Matrix4(), 0.02f));
    Ball ball;
    EXPECT_TRUE(b->OnHit(nullptr, &ball, BallContact()));
}

TEST_F(BrickCreate, TypeStaysValidWhenTypesAreAdded)
{
    Brick* b = Make(1);
    ASSERT_TRUE(b);
    // The editor appends types; the vector moves its elements.
    for (int i = 0; i < 100; ++i)
        description.brickTypes.push_back(BrickType());
    // Compares with the element's address after the growth. A brick that had stored a pointer when
    // it was created would now point into freed memory, so the type has to be looked up on demand.
    EXPECT_EQ(b->GetType(), &description.brickTypes[1]);
    EXPECT_EQ(b->GetType()->hp, 3);
    // An edit made through the description must reach a brick that already exists.
    description.brickTypes[1].isLight = true;
    Ball ball;
    BallContact contact;
    EXPECT_FALSE(b->Collide(&ball, contact));
}

TEST_F(BrickCreate, FullPoolGivesNoBrick)
{
    LogCapture log;
    // The null from Make ends the loop. That failed call and the one below account for the two log
    // lines. The count of 2048 comes out only if earlier tests returned all their bricks.
    while (Make(0)) {
    }
    EXPECT_EQ(bricks.size(), 2048u);
    EXPECT_EQ(Make(0), nullptr);
    EXPECT_EQ(log.Count("Brick::Create : No free brick left in the pool"), 2);
}

TEST_F(BrickCreate, PooledBrickStartsWithoutItsLastLifesMovement)
{
    Brick* b = Make(0, At(10, 10, 0));
    ASSERT_TRUE(b);
    Brick::GiveBack(b);
    // The brick is already back in the pool; forgetting it here keeps TearDown from returning it a
    // second time.
    bricks.clear();
    // Take bricks until the same one comes round again, now far away.
    Brick* again = nullptr;
    // If the pool ran dry, again would be null and differ from b, so the assertion ends the test
    // instead of letting the loop spin.
    while ((again = Make(0, At(50, 60, 0))) != b)
        ASSERT_TRUE(again);
    // The first update in the new place must measure no movement. A position left over from (10,
    // 10) would show up as a jump of about 64 units.
    EXPECT_TRUE(again->Update(At(50, 60, 0), 0.02f));
    EXPECT_NEAR(again->displacement.Length(), 0.0f, kEps);
    EXPECT_NEAR(again->velocity.Length(), 0.0f, kEps);
}

using BrickUpdate = BrickFixture;

TEST_F(BrickUpdate, FollowsItsGroupAndMeasuresItsSpeed)
{
    Brick* b = Make(0, At(20, 40, 0));
    ASSERT_TRUE(b);
    b->local = At(20, 40, 0);
    // This update settles the brick at its place, so the next one measures just the group's step:
    // x goes from 20 to 21 in 0.1, which makes the speed 10.
    EXPECT_TRUE(b->Update(Matrix4(), 0.1f));
    EXPECT_TRUE(b->Update(At(1, 0, 0), 0.1f));
    EXPECT_EQ(b->GetPosition(), Vector3(21, 40, 0));
    EXPECT_NEAR(b->displacement.x, 1.0f, kEps);
    EXPECT_NEAR(b->velocity.x, 10.0f, kEps);
    EXPECT_NEAR(b->velocity.y, 0.0f, kEps);
}

TEST_F(BrickUpdate, ZeroTimeStepGivesZeroVelocity)
{
    Brick* b = Make(0, At(20, 40, 0));
    ASSERT_TRUE(b);
    b->local = At(20, 40, 0);
    // The movement is still measured, but dividing it by a zero step would give infinity, so the
    // speed has to be zero.
    EXPECT_TRUE(b->Update(At(5, 5, 0), 0.0f));
    EXPECT_NEAR(b->displacement.x, 5.0f, 0.2f);
    EXPECT_EQ(b->velocity, Vector3(0, 0, 0));
    // A ball bouncing off it stays finite.
    Ball ball;
    ball.velocity = Vector3(0, 10, 0);
    BallContact contact;
    contact.normal = Vector3(0, -1, 0);
    contact.time = 0.5f;
    EXPECT_TRUE(ball.BounceOffBrick(b, contact));
    EXPECT_TRUE(std::isfinite(ball.velocity.x) && std::isfinite(ball.velocity.y));
}

TEST_F(BrickUpdate, DeathTimersFinishTheBrick)
{
    Brick* exploding = Make(5);
    Brick* dying = Make(0);
    Brick* hit = Make(0);
    Brick* plain = Make(0);
    ASSERT_TRUE(exploding && dying && hit && plain);
    hit->hp = 5;
    // A radius of 0 keeps the brick's own 8. The fresh plain brick at the end takes the 4 it is
    // given.
    exploding->StartExplosion(0.2f, 0.0f);
    exploding->StartExplosion(0.0f, 3.0f); // already exploding: nothing changes
    EXPECT_EQ(exploding->explosionRadius, 8.0f);
    dying->StartDeath(0.3f);
    // Hit takes one hit point and starts a timer that finishes the brick even though 4 points are
    // left.
    hit->Hit(0.3f);
    EXPECT_EQ(hit->hp, 4);
    // Elapsed time adds up over updates, and false means the brick is finished. The explosion set
    // to 0.2 survives 0.15 but not 0.25; the two timers of 0.3 below survive 0.25 but not 0.35.
    EXPECT_TRUE(exploding->Update(Matrix4(), 0.15f));
    EXPECT_FALSE(exploding->Update(Matrix4(), 0.1f));
    for (Brick* b : {dying, hit}) {
        EXPECT_TRUE(b->Update(Matrix4(), 0.25f));
        EXPECT_FALSE(b->Update(Matrix4(), 0.1f));
    }
    EXPECT_TRUE(plain->Update(Matrix4(), 5.0f));

    Brick* fresh = Make(0);
    fresh->StartExplosion(0.0f, 4.0f);
    EXPECT_EQ(fresh->explosionRadius, 4.0f);
}

// One row of the damage table. The length of destroyed also sets how many hits are made.
struct HitCase {
    const char* name;
    int brickType;
    BallTypeRecord ball;
    std::vector<bool> destroyed; // OnHit results, one per hit
    int hpAfter;
};
class BrickHits : public BrickFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BrickHits, OnHitTakesTheBallsDamage)
{
    // The hits land on one and the same brick, so their damage adds up.
    Brick* b = Make(GetParam().brickType);
    ASSERT_TRUE(b);
    Ball ball;
    ball.type = GetParam().ball;
    for (bool expected : GetParam().destroyed)
        EXPECT_EQ(b->OnHit(nullptr, &ball, BallContact()), expected);
    EXPECT_EQ(b->hp, GetParam().hpAfter);
}

// The third value is the damage of one hit. The second is set just for acid, the last just for
// fire.
const BallTypeRecord kNormal{0, false, 1, true, false};
const BallTypeRecord kFire{1, false, 10, true, true};
const BallTypeRecord kAcid{3, true, 1000, true, false};

// Hit points are not held at zero: fire leaves 3 - 10 = -7 and acid 1 - 1000 = -999. Acid returns
// false although the brick is lost, because its removal is left to the death timer.
INSTANTIATE_TEST_SUITE_P(
    Brick, BrickHits,
    ::testing::Values(HitCase{"ToughNeedsThreeHits", 1, kNormal, {false, false, true}, 0},
                      HitCase{"PlainGoesAtOnce", 0, kNormal, {true}, 0},
                      HitCase{"IndestructibleIgnoresNormalBalls", 2, kNormal, {false, false}, 1},
                      HitCase{"IndestructibleGivesWayToAcid", 2, kAcid, {false}, -999},
                      HitCase{"LightIsNeverDamaged", 3, kAcid, {false, false}, 1},
                      HitCase{"FireDestroysAndExplodes", 1, kFire, {true}, -7}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(BrickFixture, AcidDissolvesTheBrickHalfASecondLater)
{
    Brick* b = Make(0);
    ASSERT_TRUE(b);
    // Exactly the damage of one acid hit, so the brick drops to zero.
    b->hp = 1000;
    Ball ball;
    ball.type = kAcid;
    EXPECT_FALSE(b->OnHit(nullptr, &ball, BallContact()));
    EXPECT_TRUE(b->dying);
    EXPECT_TRUE(b->Update(Matrix4(), 0.4f));
    EXPECT_FALSE(b->Update(Matrix4(), 0.2f));
}

TEST_F(BrickFixture, FireBallSetsTheBrickExplodingWithItsOwnRadiusOrEight)
{
    Ball ball;
    ball.type = kFire;
    // The plain type is not explosive, so the 8 is the fallback.
    Brick* plain = Make(0);
    EXPECT_TRUE(plain->OnHit(nullptr, &ball, BallContact()));
    EXPECT_TRUE(plain->exploding);
    EXPECT_EQ(plain->explosionRadius, 8.0f);
    EXPECT_EQ(plain->deathTimer, 0.0f);
}

TEST_F(BrickFixture, LightBrickIgnoresHitsAndBalls)
{
    Brick* light = Make(3, At(39, 37.5f, 0));
    light->Hit(0.1f);
    EXPECT_FALSE(light->hitPending);
    EXPECT_EQ(light->hp, 1);
    Ball ball;
    // This path ends inside the brick's outline, so the miss is due to the type and not to the
    // aim.
    ball.previousPosition = Vector3(39, 30, 0);
    ball.position = Vector3(39, 40, 0);
    ball.velocity = Vector3(0, 10, 0);
    BallContact contact;
    EXPECT_FALSE(light->Collide(&ball, contact));
}

// One row of the path table. The time is the fraction of the way between the two positions; time
// and normal are read only when a hit is expected.
struct CollideCase {
    const char* name;
    int brickType;
    Vector3 brickAt;
    Vector3 from, to;
    bool hit;
    float time;
    Vector3 normal;
};
class BrickCollide : public BrickFixture, public ::testing::WithParamInterface<CollideCase> {};

TEST_P(BrickCollide, BallAgainstTheOutline)
{
    const CollideCase& c = GetParam();
    Brick* b = Make(c.brickType, At(c.brickAt.x, c.brickAt.y, c.brickAt.z));
    ASSERT_TRUE(b);
    Ball ball;
    ball.previousPosition = c.from;
    ball.position = c.to;
    // The velocity has to point along the path, as the case that moves away while overlapping
    // depends on its direction.
    ball.velocity = (c.to - c.from) * 10.0f;
    BallContact contact;
    ASSERT_EQ(b->Collide(&ball, contact), c.hit);
    if (!c.hit) {
        // A new contact starts at 1.1, later than the end of the step at 1, and a miss must leave
        // it there.
        EXPECT_EQ(contact.time, 1.1f);
        return;
    }
    // FromBelow travels 10 units and is stopped at y 35.4, so its time is 5.4 / 10 = 0.54. For the
    // round brick the distance is 1 + 1 + 0.1 = 2.1, met at y 37.9, time 0.79; RoundMisses passes
    // 3 units aside.
    EXPECT_NEAR(contact.time, c.time, 2e-3f);
    EXPECT_NEAR(contact.normal.x, c.normal.x, 2e-3f);
    EXPECT_NEAR(contact.normal.y, c.normal.y, 2e-3f);
    EXPECT_EQ(contact.point.z, 0.0f);
    // The recorded point lies just outside the surface (radius + 0.1).
    EXPECT_FALSE(contact.startedInside);
}

// Flat brick at (39, 37.5): x 37..41, y 36.5..38.5 (grown by 70/69.99).
// With the ball's radius 1 and 0.1 more the bottom is met at y 35.4.
INSTANTIATE_TEST_SUITE_P(
    Brick, BrickCollide,
    ::testing::Values(
        CollideCase{"FromBelow", 6, Vector3(39, 37.5f, 0), Vector3(39, 30, 0), Vector3(39, 40, 0), true, 0.54f,
                    Vector3(0, -1, 0)},
        CollideCase{"FromTheLeft", 6, Vector3(39, 37.5f, 0), Vector3(30, 37.5f, 0), Vector3(40, 37.5f, 0), true,
                    0.59f, Vector3(-1, 0, 0)},
        CollideCase{"Misses", 6, Vector3(39, 37.5f, 0), Vector3(30, 30, 0), Vector3(30, 45, 0), false, 0, Vector3()},
        CollideCase{"StopsShort", 6, Vector3(39, 37.5f, 0), Vector3(39, 30, 0), Vector3(39, 34, 0), false, 0,
                    Vector3()},
        CollideCase{"MovingAwayWhileOverlapping", 6, Vector3(39, 37.5f, 0), Vector3(39, 37, 0), Vector3(39, 30, 0),
                    false, 0, Vector3()},
        CollideCase{"RoundFromBelow", 7, Vector3(20, 40, 0), Vector3(20, 30, 0), Vector3(20, 40, 0), true, 0.79f,
                    Vector3(0, -1, 0)},
        CollideCase{"RoundMisses", 7, Vector3(20, 40, 0), Vector3(23, 30, 0), Vector3(23, 40, 0), false, 0,
                    Vector3()}),
    [](const ::testing::TestParamInfo<CollideCase>& info) { return std::string(info.param.name); });

TEST_F(BrickFixture, ContactSearchKeepsTheEarliestBrick)
{
    Brick* near = Make(6, At(39, 37.5f, 0));
    Brick* far = Make(6, At(39, 45, 0));
    ASSERT_TRUE(near && far);
    Ball ball;
    ball.previousPosition = Vector3(39, 30, 0);
    ball.position = Vector3(39, 50, 0);
    ball.velocity = Vector3(0, 20, 0);

    // The contact doubles as the best hit so far, and Collide accepts only an earlier one. The far
    // brick is met near y 42.9, time 12.9 / 20 = 0.645; the near one at 5.4 / 20 = 0.27 replaces
    // it.
    BallContact contact;
    EXPECT_TRUE(far->Collide(&ball, contact));
    const float farTime = contact.time;
    EXPECT_TRUE(near->Collide(&ball, contact));
    EXPECT_LT(contact.time, farTime);

    // In the other order the far brick must report no hit and leave the time alone, so the result
    // does not depend on which brick is tried first.
    BallContact other;
    EXPECT_TRUE(near->Collide(&ball, other));
    const float nearTime = other.time;
    EXPECT_FALSE(far->Collide(&ball, other));
    EXPECT_EQ(other.time, nearTime);
    EXPECT_NEAR(nearTime, 0.27f, 2e-3f);
}

TEST_F(BrickFixture, BallStartingInsideIsPushedBackAlongItsPath)
{
    Brick* b = Make(6, At(39, 37.5f, 0));
    Ball ball;
    ball.previousPosition = Vector3(39, 35.9f, 0); // inside the band grown by the radius
    ball.position = Vector3(39, 36.9f, 0);
    ball.velocity = Vector3(0, 10, 0);
    BallContact contact;
    // The ball starts at y 35.9, half a unit past the surface at 35.4. The path is 1 unit long, so
    // the time comes out near -0.5 and the contact point lies behind the start.
    ASSERT_TRUE(b->Collide(&ball, contact));
    EXPECT_TRUE(contact.startedInside);
    EXPECT_LT(contact.time, 0.0f);
    EXPECT_NEAR(contact.point.y, 35.4f, 2e-3f);
}

} // namespace
