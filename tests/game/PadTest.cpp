/*
 * Checks the pad on its own, with no game around it: its limits, outline, ball contacts, magnet,
 * timers, weapons and item catching. Move shifts the pad within the field and derives its velocity
 * from the time given to the preceding Update, so most motion tests call Update first. CollideBall
 * finds a contact and BounceBall then either deflects the ball and returns false, or hands it to
 * the magnet and returns true. Unless a test moves or resizes it, a pad stands at x 15, y 7 with
 * half width 4.
 */
#include "game/Ball.h"
#include "game/DropItem.h"
#include "game/Pad.h"
#include "game/PlayPlane.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kEps = 1e-4f;
constexpr float kFieldWidth = 62.5f;

// The wider eps serves results scaled up by a speed, where rounding errors grow along with the
// value.
void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = kEps)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The band runs from 2.25 to 5.75, ends included. Requests outside it, negative ones too, take the
// nearer end, and the constructor applies the same limits as SetWidth.
struct WidthCase {
    float requested;
    float halfWidth;
};
class PadWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(PadWidth, IsKeptInItsBand)
{
    Pad pad;
    pad.SetWidth(GetParam().requested);
    EXPECT_FLOAT_EQ(pad.halfWidth, GetParam().halfWidth);
    Pad built(GetParam().requested);
    EXPECT_FLOAT_EQ(built.halfWidth, GetParam().halfWidth);
}

INSTANTIATE_TEST_SUITE_P(Clamps, PadWidth,
                         ::testing::Values(WidthCase{7.0f, 5.75f}, WidthCase{1.0f, 2.25f}, WidthCase{3.0f, 3.0f},
                                           WidthCase{5.75f, 5.75f}, WidthCase{-4.0f, 2.25f}));

// The centre stays halfWidth + 3.5 away from both field edges. For half width 4 that allows 7.5 to
// 55; for 2.25 the right limit is 62.5 - 5.75 = 56.75.
struct MoveCase {
    float halfWidth;
    float dx;
    float x;
};
class PadMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PadMove, StaysInsideTheField)
{
    Pad pad(GetParam().halfWidth);
    pad.Update(0.02f);
    pad.Move(GetParam().dx, kFieldWidth);
    EXPECT_FLOAT_EQ(pad.position.x, GetParam().x);
    EXPECT_FLOAT_EQ(pad.previousPosition.x, 15.0f);
    // Velocity follows the distance really covered, not the one asked for: a request of -100 that
    // stops at 7.5 gives -7.5 / 0.02 = -375.
    EXPECT_NEAR(pad.velocity.x, (GetParam().x - 15.0f) / 0.02f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Clamps, PadMove,
                         ::testing::Values(MoveCase{4.0f, -100.0f, 7.5f}, MoveCase{4.0f, 100.0f, 55.0f},
                                           MoveCase{4.0f, 10.0f, 25.0f}, MoveCase{5.75f, -100.0f, 9.25f},
                                           MoveCase{2.25f, 100.0f, 56.75f}));

// With no Update yet there is no elapsed time to divide by, so the pad moves but its velocity must
// stay zero and not become infinite.
TEST(Pad, MoveBeforeTheFirstUpdateHasNoVelocity)
{
    Pad pad;
    pad.Move(10.0f, kFieldWidth);
    EXPECT_FLOAT_EQ(pad.position.x, 25.0f);
    EXPECT_TRUE(std::isfinite(pad.velocity.x));
    EXPECT_FLOAT_EQ(pad.velocity.x, 0.0f);
}

TEST(Pad, InvertedControlMovesTheOtherWayForFiveSeconds)
{
    Pad pad;
    pad.Update(0.1f);
    pad.InvertControl();
    pad.Move(5.0f, kFieldWidth);
    EXPECT_FLOAT_EQ(pad.position.x, 10.0f);

    pad.Update(5.0f); // exactly used up: still inverted
    pad.Move(5.0f, kFieldWidth);
    // The inverted move would lead to 10 - 5 = 5, but the left limit stops it at 7.5.
    EXPECT_FLOAT_EQ(pad.position.x, 7.5f);

    // The inversion ends only once its time has gone below zero, so any small further step is
    // enough.
    pad.Update(0.01f);
    pad.Move(5.0f, kFieldWidth);
    EXPECT_FLOAT_EQ(pad.position.x, 12.5f);
}

TEST(Pad, UpdateKeepsSevenFramesOfVelocity)
{
    Pad pad;
    for (int i = 1; i <= 8; ++i) {
        pad.Update(0.1f);
        pad.Move(1.0f, kFieldWidth);
    }
    // Eight updates: slot 0 was written twice, the last time with the velocity
    // of the seventh move (10 per second).
    EXPECT_EQ(pad.historyIndex, 1);
    EXPECT_NEAR(pad.velocityHistory[0], 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(pad.velocityHistory[1], 10.0f);
}

TEST(Pad, OutlineIsFlatTopped)
{
    Pad pad;
    pad.Move(20.0f, kFieldWidth); // x 35, y 7, half width 4
    ASSERT_EQ(pad.lines.size(), 8u);
    const float x = 35.0f;
    const float y = 7.0f;
    const float w = 4.0f;
    // A radius of 0 turns the circle test into a point test, so each pair of probes brackets an
    // edge to within 0.01. The top lies at pad height, the bottom 4 below it, and the sides reach
    // halfWidth + 3 at 1.9 below the top.
    EXPECT_TRUE(ContainsCircle(pad.lines, Vector3(x, y - 0.01f, 0), 0.0f));
    EXPECT_FALSE(ContainsCircle(pad.lines, Vector3(x, y + 0.01f, 0), 0.0f));
    EXPECT_TRUE(ContainsCircle(pad.lines, Vector3(x, y - 3.99f, 0), 0.0f));
    EXPECT_FALSE(ContainsCircle(pad.lines, Vector3(x, y - 4.01f, 0), 0.0f));
    EXPECT_TRUE(ContainsCircle(pad.lines, Vector3(x - w - 2.99f, y - 1.9f, 0), 0.0f));
    EXPECT_TRUE(ContainsCircle(pad.lines, Vector3(x + w + 2.99f, y - 1.9f, 0), 0.0f));
    EXPECT_FALSE(ContainsCircle(pad.lines, Vector3(x + w + 3.01f, y - 1.9f, 0), 0.0f));
    // The ends are bevelled: the top corner of the side is cut away.
    EXPECT_FALSE(ContainsCircle(pad.lines, Vector3(x + w + 2.9f, y - 0.1f, 0), 0.0f));
    EXPECT_FALSE(ContainsCircle(pad.lines, Vector3(x - w - 2.9f, y - 0.1f, 0), 0.0f));
    // Every line's normal points away from the inside.
    const Vector3 inside(x, y - 2.0f, 0.0f);
    for (const CollisionLine& line : pad.lines)
        EXPECT_LT(Vector3::Dot(line.Normal(), inside - line.point), 0.0f);
}

TEST(Pad, OutlineTakesANewWidthWithoutAMove)
{
    // A pad that is not moved (no key held) must not keep its old ends.
    Pad pad;
    pad.Move(20.0f, kFieldWidth); // x 35, half width 4: the side at x 42
    // At x 43.65 this point is inside only for half width 5.75, whose side is at 43.75. The other
    // point, at 41.9, is inside for half width 4 with its side at 42, but outside for 2.25 with
    // its side at 40.25.
    const Vector3 beyondNarrowEnd(35.0f + 5.75f + 2.9f, 7.0f - 1.9f, 0.0f);
    const Vector3 insideNarrowEnd(35.0f + 4.0f + 2.9f, 7.0f - 1.9f, 0.0f);
    EXPECT_FALSE(ContainsCircle(pad.lines, beyondNarrowEnd, 0.0f));
    pad.SetWidth(5.75f);
    EXPECT_TRUE(ContainsCircle(pad.lines, beyondNarrowEnd, 0.0f));
    // Reset restores half width 4 and rebuilds the outline, but leaves the pad at x 35, as the
    // next two probes show.
    pad.Reset();
    EXPECT_FALSE(ContainsCircle(pad.lines, beyondNarrowEnd, 0.0f));
    EXPECT_TRUE(ContainsCircle(pad.lines, insideNarrowEnd, 0.0f));
    pad.SetWidth(2.25f);
    EXPECT_FALSE(ContainsCircle(pad.lines, insideNarrowEnd, 0.0f));
}

// A ball falling straight down onto the pad at 35, 7.
class PadContact : public ::testing::Test {
protected:
    void SetUp() override
    {
        pad.Move(20.0f, kFieldWidth);
        pad.Update(0.02f);
    }
    void Fall(float x, float fromY, float toY)
    {
        // SetPosition places the start of the step and the direct write to position sets its end.
        // Velocity and moveTime must agree with that path: 10 to 6 in 0.1 s is -40 per second.
        ball.SetPosition(Vector3(x, fromY, 0.0f));
        ball.position = Vector3(x, toY, 0.0f);
        ball.velocity = Vector3(0.0f, (toY - fromY) / 0.1f, 0.0f);
        ball.moveTime = 0.1f;
    }

    Pad pad;
    Ball ball;
};

TEST_F(PadContact, FallingBallMeetsTheTopAndReplacesEarlierContacts)
{
    Fall(35.0f, 10.0f, 6.0f);
    BallContact contact;
    contact.time = 0.1f; // an earlier contact is replaced all the same
    ASSERT_TRUE(pad.CollideBall(&ball, contact));
    // Contact time is a fraction of the step. The ball centre touches at y 8, the top at 7 plus a
    // radius of 1, which is halfway from 10 to 6. The contact point is the ball's centre at that
    // moment, not a point on the pad.
    EXPECT_NEAR(contact.time, 0.5f, kEps);
    ExpectNear(contact.point, Vector3(35.0f, 8.0f, 0.0f));
    ExpectNear(contact.normal, Vector3(0.0f, 1.0f, 0.0f));
    ExpectNear(contact.exitNormal, Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_LE(contact.exitTime, 1.0f);
}

TEST_F(PadContact, RisingOrDistantBallsMissIt)
{
    Fall(35.0f, 6.0f, 10.0f);
    BallContact contact;
    EXPECT_FALSE(pad.CollideBall(&ball, contact));
    // The pad's side is at x 42, so a ball of radius 1 falling at x 50 passes well clear.
    Fall(50.0f, 10.0f, 6.0f);
    EXPECT_FALSE(pad.CollideBall(&ball, contact));
    Fall(35.0f, 20.0f, 15.0f); // would reach the pad only after this step
    EXPECT_FALSE(pad.CollideBall(&ball, contact));
    // A miss leaves the contact as it was. The initial 1.1 lies beyond the end of the step at 1.
    EXPECT_FLOAT_EQ(contact.time, 1.1f);
}

struct DeflectCase {
    float rel; // hit point relative to the pad centre, over r + halfWidth + 1
    Vector3 direction;
};
class PadDeflection : public PadContact, public ::testing::WithParamInterface<DeflectCase> {};

TEST_P(PadDeflection, DependsOnWhereTheBallHits)
{
    // The span is 1 + 4 + 1 = 6, so rel 0.5 puts the hit 3 right of the centre, at x 38.
    const float span = ball.GetRadius() + pad.halfWidth + 1.0f;
    const Vector3 point(35.0f + GetParam().rel * span, 8.0f, 0.0f);
    ball.SetPosition(point);
    ball.velocity = Vector3(13.0f, -7.0f, 0.0f); // the arrival angle does not matter
    ball.moveTime = 0.1f;
    ball.type.type = 2;
    ball.baseType.type = 1;
    BallContact contact;
    contact.point = point;
    contact.normal = Vector3(0.0f, 1.0f, 0.0f);
    contact.time = 0.25f;
    EXPECT_FALSE(pad.BounceBall(&ball, contact));
    // The bounce replaces the direction but keeps the speed, here about 14.8.
    const float speed = std::sqrt(13.0f * 13.0f + 7.0f * 7.0f);
    ExpectNear(ball.velocity, GetParam().direction * speed, 1e-3f);
    ExpectNear(ball.position, point);
    // A hit at a quarter of the step leaves three quarters of moveTime for the ball to travel on.
    EXPECT_NEAR(ball.remainingTime, 0.1f * 0.75f, 1e-6f);
    EXPECT_EQ(ball.type.type, 1); // the pad re-arms a power ball
}

// The expected directions match (0.65 * rel * |rel|, 1) after normalizing, with rel limited to the
// range -1 to 1. Half the offset gives a quarter of the lean: rel 0.5 yields 0.1625, and so
// (0.1604, 0.9871). Rel 2 gives the same result as rel 1.
INSTANTIATE_TEST_SUITE_P(
    Angles, PadDeflection,
    ::testing::Values(DeflectCase{0.0f, Vector3(0.0f, 1.0f, 0.0f)}, DeflectCase{1.0f, Vector3(0.5450f, 0.8385f, 0.0f)},
                      DeflectCase{-1.0f, Vector3(-0.5450f, 0.8385f, 0.0f)},
                      DeflectCase{2.0f, Vector3(0.5450f, 0.8385f, 0.0f)},
                      DeflectCase{0.5f, Vector3(0.1604f, 0.9871f, 0.0f)},
                      DeflectCase{-0.5f, Vector3(-0.1604f, 0.9871f, 0.0f)}));

TEST_F(PadContact, MagnetHoldsTheBallAndCarriesIt)
{
    pad.StartMagnet();
    ASSERT_TRUE(pad.IsMagnetHolding());
    ball.SetPosition(Vector3(37.0f, 9.0f, 0.0f));
    ball.velocity = Vector3(3.0f, -20.0f, 0.0f);
    ball.type.type = 2;
    ball.baseType.type = 1;
    BallContact contact;
    contact.point = Vector3(37.0f, 8.0f, 0.0f);
    contact.time = 0.5f;
    EXPECT_TRUE(pad.BounceBall(&ball, contact));
    ASSERT_EQ(pad.magnetHeld.size(), 1u);
    EXPECT_EQ(pad.magnetHeld.front().ball, &ball);
    // The offset is taken from the contact point and not from where the ball was: (37, 8) - (35,
    // 7) = (2, 1), although the ball stood at y 9.
    ExpectNear(pad.magnetHeld.front().offset, Vector3(2.0f, 1.0f, 0.0f));
    ExpectNear(ball.velocity, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(ball.type.type, 1);

    pad.Move(-10.0f, kFieldWidth);
    ExpectNear(ball.position, Vector3(27.0f, 8.0f, 0.0f));
    // Both positions move together, so a carried ball has no path of its own to sweep for
    // collisions.
    ExpectNear(ball.previousPosition, Vector3(27.0f, 8.0f, 0.0f));
    pad.magnetHeld.clear(); // the ball is not a pool ball
}

TEST_F(PadContact, MagnetPullsAnOutlyingBallOntoItsBand)
{
    pad.StartMagnet();
    ball.SetPosition(Vector3(44.0f, 5.0f, 0.0f));
    BallContact contact;
    contact.point = Vector3(44.0f, 5.0f, 0.0f);
    EXPECT_TRUE(pad.BounceBall(&ball, contact));
    // The point lies 9 right of the centre and 2 below it. The sideways offset is cut to halfWidth
    // + 2.97 and the height is raised to that of the pad.
    ExpectNear(ball.position, Vector3(35.0f + 4.0f + 2.97f, 7.0f, 0.0f));
    pad.magnetHeld.clear();
}

TEST_F(PadContact, MagnetLetsGoWhileFireIsHeldAndAfterTwentySeconds)
{
    pad.StartMagnet();
    EXPECT_TRUE(pad.HasMagnet());
    pad.fireHeld = true;
    EXPECT_FALSE(pad.IsMagnetHolding());
    BallContact contact;
    contact.point = Vector3(35.0f, 8.0f, 0.0f);
    ball.velocity = Vector3(0.0f, -20.0f, 0.0f);
    // With fire held, the magnet timer still runs but the contact is an ordinary bounce, so
    // nothing enters magnetHeld.
    EXPECT_FALSE(pad.BounceBall(&ball, contact));
    EXPECT_TRUE(pad.magnetHeld.empty());
    pad.fireHeld = false;
    // Unlike the inverted control, the magnet is already gone when its time is exactly used up.
    pad.Update(20.0f);
    EXPECT_FALSE(pad.HasMagnet());
}

TEST(Pad, AttachRefusesASixthBall)
{
    Pad pad;
    Ball balls[6];
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(pad.AttachBall(&balls[i]));
    EXPECT_FALSE(pad.AttachBall(&balls[5]));
    EXPECT_EQ(pad.waiting.size(), 5u);
    // Attaching also places the ball, at the pad's own position.
    ExpectNear(balls[0].position, pad.position);
    pad.waiting.clear(); // not pool balls
}

TEST(Pad, ResetGivesThePadsBallsBackToThePool)
{
    // Three balls are taken from the pool below. Reset gives back the waiting and the held one,
    // while the ball on the second pad stays out, hence free - 1 at the end.
    const int free = Ball::FreeCount();
    Pad pad;
    Ball* waiting = Ball::Create();
    Ball* held = Ball::Create();
    ASSERT_TRUE(waiting && held);
    pad.AttachBall(waiting);
    pad.magnetHeld.push_back(MagnetHold{held, Vector3()});
    pad.SetWidth(5.0f);
    pad.SetWeapon(3, PAD_WEAPON_GUN, 0.3f);
    pad.InvertControl();
    pad.StartMagnet();

    Pad kept;
    Ball* stays = Ball::Create();
    kept.AttachBall(stays);
    kept.SetWidth(5.0f);
    // This variant restores the width like Reset but leaves the waiting ball attached and alive.
    kept.ResetKeepingBalls();
    EXPECT_FLOAT_EQ(kept.halfWidth, 4.0f);
    EXPECT_EQ(kept.waiting.size(), 1u);
    EXPECT_TRUE(stays->alive);

    pad.Reset();
    EXPECT_TRUE(pad.waiting.empty());
    EXPECT_TRUE(pad.magnetHeld.empty());
    EXPECT_FALSE(waiting->alive);
    EXPECT_FALSE(held->alive);
    EXPECT_FLOAT_EQ(pad.halfWidth, 4.0f);
    EXPECT_EQ(pad.weapon, 0);
    EXPECT_EQ(pad.ammunition, 0);
    EXPECT_FLOAT_EQ(pad.controlFactor, 1.0f);
    EXPECT_FALSE(pad.HasMagnet());
    EXPECT_EQ(Ball::FreeCount(), free - 1);
}

TEST(Pad, SameWeaponAddsAmmunitionAnotherReplacesIt)
{
    Pad pad;
    pad.SetWeapon(3, PAD_WEAPON_GUN, 0.3f);
    pad.SetWeapon(3, PAD_WEAPON_GUN, 0.3f);
    pad.SetWeapon(3, PAD_WEAPON_GUN, 0.3f);
    EXPECT_EQ(pad.ammunition, 9);
    // Taking a weapon does not start its reload interval; the time left begins at zero.
    EXPECT_FLOAT_EQ(pad.GetReloadTimeLeft(), 0.0f);
    pad.SetWeapon(25, PAD_WEAPON_MINIGUN, 0.1f);
    EXPECT_EQ(pad.weapon, PAD_WEAPON_MINIGUN);
    // Another weapon discards the nine rounds, giving 25 and not 34.
    EXPECT_EQ(pad.ammunition, 25);
    pad.Update(0.04f);
    // The time left runs on below zero without being clamped. A weapon that counts as ready only
    // past its interval needs this negative value.
    EXPECT_NEAR(pad.GetReloadTimeLeft(), -0.04f, 1e-6f);
}

TEST(Pad, GravityBeamAndWeaponsExcludeEachOther)
{
    Pad pad;
    pad.SetWeapon(3, PAD_WEAPON_GUN, 0.3f);
    // Starting the beam drops the weapon together with its three rounds, and the value passed in
    // becomes the energy unchanged.
    pad.StartGravity(12000.0f);
    EXPECT_TRUE(pad.hasGravity);
    EXPECT_FLOAT_EQ(pad.energy, 12000.0f);
    EXPECT_EQ(pad.weapon, 0);
    EXPECT_EQ(pad.ammunition, 0);
}

// An item is caught when it is strictly below the pad's height and strictly less than halfWidth +
// 5 = 9 away sideways. So x 23.99 is caught and x 24 is not, and an item at exactly y 7 is still
// too high.
struct CatchCase {
    Vector3 item;
    bool caught;
};
class PadCatch : public ::testing::TestWithParam<CatchCase> {};

TEST_P(PadCatch, TakesItemsStrictlyBelowAndNearIt)
{
    Pad pad; // x 15, y 7, half width 4
    DropItem item;
    item.position = GetParam().item;
    EXPECT_EQ(pad.CatchTest(item), GetParam().caught);
}

INSTANTIATE_TEST_SUITE_P(Catch, PadCatch,
                         ::testing::Values(CatchCase{Vector3(15.0f, 7.0f, 0.0f), false},
                                           CatchCase{Vector3(15.0f, 6.99f, 0.0f), true},
                                           CatchCase{Vector3(23.99f, 6.0f, 0.0f), true},
                                           CatchCase{Vector3(24.0f, 6.0f, 0.0f), false},
                                           CatchCase{Vector3(6.01f, 6.0f, 0.0f), true},
                                           CatchCase{Vector3(15.0f, 20.0f, 0.0f), false}));

TEST(Pad, LaunchLeansTowardsTheNearerSide)
{
    Pad pad; // x 15 on a field of 62.5: the left half
    const Vector3 dir = Pad::OffsetToDirection(15.0f, kFieldWidth);
    // The lean is 30 / 62.5 - 1 = -0.52, which shifts the launch point by 2.08 to x 12.92 and
    // gives a velocity of about (-9.2, 17.7).
    ExpectNear(dir, Vector3(2.0f * 15.0f / 62.5f - 1.0f, 0.0f, 0.0f));
    Vector3 point;
    Vector3 velocity;
    pad.LaunchFrom(15.0f, kFieldWidth, point, velocity, 1.0f);
    ExpectNear(point, Vector3(15.0f + dir.x * 4.0f, 8.0f, 0.0f));
    Vector3 expected(dir.x, 1.0f, 0.0f);
    expected.Normalize();
    ExpectNear(velocity, expected * 20.0f);
    EXPECT_LT(velocity.x, 0.0f);
    // The upward part is added before normalizing, so a zero direction is valid and launches
    // straight up at full speed.
    ExpectNear(Pad::LaunchVelocity(Vector3(0.0f, 0.0f, 0.0f)), Vector3(0.0f, 20.0f, 0.0f));
    ExpectNear(Pad::OffsetToDirection(1.0f, 1.0f), Vector3(1.0f, 0.0f, 0.0f));
}

} // namespace
