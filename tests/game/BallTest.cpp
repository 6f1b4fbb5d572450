/*
 * Pins down how a ball behaves on its own, without a running game: its size, its step, its
 * bounces, its change of type and its death. A free step takes two calls, BeginStep with the
 * frame's time and then Update with the speed, the force and the crazy time, which leave the new
 * velocity, position and remaining time in public fields. The bounce tests skip that step: they
 * set those fields by hand and pass in a made-up contact, so each expected vector can be worked
 * out on paper. Only the brick tests need a description and bricks, which their fixture owns.
 */
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/GameDescription.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kEps = 1e-4f;

// Compares each component within kEps, because turned and rescaled vectors carry rounding errors.
// A failure is reported at these lines, not at the caller's.
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

// The time is a fraction of the ball's move, not seconds: the wall test expects 0.25 of a 0.2 s
// move to leave 0.15 s.
BallContact ContactAt(const Vector3& point, const Vector3& normal, float time)
{
    BallContact contact;
    contact.point = point;
    contact.normal = normal;
    contact.time = time;
    return contact;
}

struct SizeCase {
    float factor;
    float size;
};
class BallSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BallSize, FactorIsClamped)
{
    Ball ball;
    ball.SetSizeFactor(GetParam().factor);
    EXPECT_FLOAT_EQ(ball.GetRadius(), GetParam().size);
}

// Covers both limits, 0.5 and 1.4, and values on or between them. A negative factor is clamped
// like any other, so -1.4 gives 0.5.
INSTANTIATE_TEST_SUITE_P(Ball, BallSize,
                         ::testing::Values(SizeCase{-1.4f, 0.5f}, SizeCase{1.4f, 1.4f}, SizeCase{2.0f, 1.4f},
                                           SizeCase{0.7f, 0.7f}, SizeCase{0.2f, 0.5f}));

// The 0.01 s run out within the first 0.02 s step, yet that whole step keeps the size of 1.4; only
// the next one returns to 1.0.
TEST(Ball, SizeEndsOneStepAfterItsTime)
{
    Ball ball;
    ball.SetSizeFactor(1.4f);
    ball.SetSizeTime(0.01f);
    ball.BeginStep(0.02f);
    ball.Update(10.0f, Vector3(), 0.0f);
    EXPECT_FLOAT_EQ(ball.size, 1.4f);
    ball.BeginStep(0.02f);
    ball.Update(10.0f, Vector3(), 0.0f);
    EXPECT_FLOAT_EQ(ball.size, 1.0f);
}

TEST(Ball, StepMovesAtTheGivenSpeedPlusForce)
{
    Ball ball;
    ball.SetPosition(Vector3(10, 10, 3));
    // The z of 7 must be dropped before the direction is taken: (3, 4) has length 5 and gives
    // (0.6, 0.8). The velocity is then (12, 16) plus 2 * 0.5 in y, so half a second moves the ball
    // by (6, 8.5).
    ball.SetVelocity(Vector3(3, 4, 7));
    ball.BeginStep(0.5f);
    ball.Update(20.0f, Vector3(0, 2, 0), 0.0f);
    // Direction (0.6, 0.8) at speed 20, plus the force times the step.
    ExpectNear(ball.velocity, Vector3(12, 17, 0));
    ExpectNear(ball.previousPosition, Vector3(10, 10, 0));
    ExpectNear(ball.position, Vector3(16, 18.5f, 0));
    ExpectNear(ball.motion.delta, Vector3(6, 8.5f, 0));
    EXPECT_FLOAT_EQ(ball.moveTime, 0.5f);
    EXPECT_FLOAT_EQ(ball.remainingTime, 0.0f);
    EXPECT_FLOAT_EQ(ball.flightTime, 0.5f);
}

struct CrazyCase {
    float crazyTime;
    float expectedAngle; // turn of the direction in radians
};
class BallCrazy : public ::testing::TestWithParam<CrazyCase> {};

// The turn is 1.5 radians per second, so 0.15 in this 0.1 s step. The whole seconds of the time
// left choose the side: 2.5 and 0.3 turn counter-clockwise, 1.5 clockwise, and zero flies
// straight.
TEST_P(BallCrazy, CurvesAndChangesSideEverySecond)
{
    Ball ball;
    ball.SetVelocity(Vector3(0, 10, 0));
    ball.BeginStep(0.1f);
    ball.Update(10.0f, Vector3(), GetParam().crazyTime);
    const float a = GetParam().expectedAngle;
    ExpectNear(ball.velocity, Vector3(-std::sin(a) * 10.0f, std::cos(a) * 10.0f, 0));
}

INSTANTIATE_TEST_SUITE_P(Ball, BallCrazy,
                         ::testing::Values(CrazyCase{2.5f, 0.15f}, CrazyCase{1.5f, -0.15f}, CrazyCase{0.3f, 0.15f},
                                           CrazyCase{0.0f, 0.0f}));

struct WallCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    Vector3 normal;
    Vector3 velocityIn;
    Vector3 velocityOut;
};
class BallWall : public ::testing::TestWithParam<WallCase> {};

// A side wall mirrors x, then moves a tenth of it into y in the direction y already has: (20, 5)
// becomes (-20, 5), then (-18, 7). A y of zero counts as upward, so a flat path cannot stay flat.
// Walls with a vertical normal only mirror.
TEST_P(BallWall, BouncesAndSideWallsSteepenThePath)
{
    Ball ball;
    ball.velocity = GetParam().velocityIn;
    // Normally set by a step; the bounce needs it to work out the time left, 0.2 * (1 - 0.25) =
    // 0.15.
    ball.moveTime = 0.2f;
    ball.BounceOffPlane(ContactAt(Vector3(5, 6, 0), GetParam().normal, 0.25f));
    ExpectNear(ball.velocity, GetParam().velocityOut);
    ExpectNear(ball.position, Vector3(5, 6, 0));
    EXPECT_NEAR(ball.remainingTime, 0.15f, kEps);
    ExpectNear(ball.lastNormal, GetParam().normal);
}

INSTANTIATE_TEST_SUITE_P(
    Ball, BallWall,
    ::testing::Values(WallCase{"Left", Vector3(1, 0, 0), Vector3(-10, -10, 0), Vector3(9, -11, 0)},
                      WallCase{"Right", Vector3(-1, 0, 0), Vector3(10, -10, 0), Vector3(-9, -11, 0)},
                      WallCase{"RightGoingUp", Vector3(-1, 0, 0), Vector3(20, 5, 0), Vector3(-18, 7, 0)},
                      WallCase{"FlatGetsUpward", Vector3(1, 0, 0), Vector3(-10, 0, 0), Vector3(9, 1, 0)},
                      WallCase{"TopIsPlain", Vector3(0, -1, 0), Vector3(3, 5, 0), Vector3(3, -5, 0)},
                      WallCase{"Barrier", Vector3(0, 1, 0), Vector3(-4, -8, 0), Vector3(-4, 8, 0)}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

TEST(Ball, HeavyBallTurnsHeavyNormalAtAWall)
{
    Ball ball;
    ball.type = {5, true, 1000, false, false};
    ball.afterType = {6, false, 1, true, false};
    ball.BounceOffPlane(ContactAt(Vector3(), Vector3(1, 0, 0), 0.5f));
    EXPECT_EQ(ball.type.type, 6);
    EXPECT_TRUE(ball.type.bounces);
}

TEST(Ball, FireBallTurnsNormalAfterABrickAndIsReArmedByThePad)
{
    Ball ball;
    // The base type is what the pad restores, so it has to be set along with the current one.
    ball.type = ball.baseType = {1, false, 10, true, true};
    ball.afterType = {2, false, 1, true, false};
    ball.TakeAfterType();
    EXPECT_EQ(ball.type.type, 2);
    EXPECT_EQ(ball.type.damage, 1);
    ball.velocity = Vector3(3, -4, 0);
    // A unit normal that is not a mirror axis for this path: a plain reflection would give (4.68,
    // -1.76), while the pad gives speed 5 along the normal, (3, 4).
    const Vector3 up = Vector3(0.6f, 0.8f, 0);
    ball.BounceOffPad(ContactAt(Vector3(1, 7, 0), up, 0.0f));
    EXPECT_EQ(ball.type.type, 1);
    EXPECT_EQ(ball.type.damage, 10);
    // The pad sends the ball along the normal at its own speed.
    ExpectNear(ball.velocity, Vector3(3, 4, 0));
}

class BallOnBrick : public ::testing::Test {
protected:
    void SetUp() override
    {
        BrickType plain;
        BrickType steel;
        steel.indestructible = true;
        // A brick's type number is its index here: Make(0) is plain, Make(1) is steel.
        description.brickTypes = {plain, steel};
    }
    // Runs before the fixture's members are destroyed, so the description the bricks were created
    // with still exists when they are given back.
    void TearDown() override
    {
        for (Brick* b : bricks)
            Brick::GiveBack(b);
    }
    Brick* Make(int type)
    {
        Brick* b = Brick::Create(&description, Matrix4(), type, "", 0);
        bricks.push_back(b);
        return b;
    }
    GameDescription description;
    std::vector<Brick*> bricks;
};

TEST_F(BallOnBrick, HeavyBallPassesDestructibleBricksButNotIndestructibleOnes)
{
    Ball ball;
    ball.type = {5, true, 1000, false, false};
    ball.velocity = Vector3(0, 10, 0);
    // Differs from the contact point, so a pass that wrongly moved the ball there would show.
    ball.position = Vector3(1, 1, 0);
    const BallContact contact = ContactAt(Vector3(0, 5, 0), Vector3(0, -1, 0), 0.5f);
    EXPECT_FALSE(ball.BounceOffBrick(Make(0), contact));
    ExpectNear(ball.velocity, Vector3(0, 10, 0));
    ExpectNear(ball.position, Vector3(1, 1, 0));
    EXPECT_TRUE(ball.BounceOffBrick(Make(1), contact));
    ExpectNear(ball.velocity, Vector3(0, -10, 0));
}

// Relative to the brick the ball comes at 10 - (-5) = 15, leaves at -15, and adding the brick's -5
// back gives -20.
TEST_F(BallOnBrick, MovingBrickReflectsInItsOwnFrame)
{
    Brick* brick = Make(0);
    brick->velocity = Vector3(0, -5, 0);
    Ball ball;
    ball.velocity = Vector3(0, 10, 0);
    EXPECT_TRUE(ball.BounceOffBrick(brick, ContactAt(Vector3(0, 5, 0), Vector3(0, -1, 0), 0.5f)));
    ExpectNear(ball.velocity, Vector3(0, -20, 0));
}

// Of the 0.3 s delay, 0.1 s is left after the first step, and the second uses it up. Speed and
// force are passed in both times but must not move the ball.
TEST(Ball, DyingBallStandsStillAndDiesWhenItsTimeIsUsedUp)
{
    Ball ball;
    ball.SetPosition(Vector3(4, 5, 0));
    ball.StartDying(0.3f);
    ball.StartDying(5.0f); // already dying: keeps its delay
    ball.BeginStep(0.2f);
    ball.Update(30.0f, Vector3(0, 1, 0), 0.0f);
    EXPECT_FALSE(ball.IsDead());
    ExpectNear(ball.position, Vector3(4, 5, 0));
    ball.BeginStep(0.2f);
    ball.Update(30.0f, Vector3(0, 1, 0), 0.0f);
    EXPECT_TRUE(ball.IsDead());
    ExpectNear(ball.position, Vector3(4, 5, 0));
}

// A zero velocity has no direction to normalise and a zero step cannot be divided by; both are
// tried with and without the crazy curve.
TEST(Ball, ZeroFrameTimeAndZeroVelocityStayFinite)
{
    Ball ball;
    ball.SetVelocity(Vector3(0, 0, 0));
    ball.BeginStep(0.0f);
    ball.Update(35.0f, Vector3(0, 0.05f, 0), 3.0f);
    ball.BeginStep(0.0f);
    ball.Update(35.0f, Vector3(0, 0.05f, 0), 0.0f);
    for (float v : {ball.position.x, ball.position.y, ball.velocity.x, ball.velocity.y, ball.motion.direction.x,
                    ball.motion.direction.y})
        EXPECT_TRUE(std::isfinite(v));
}

// The id is what others know a ball by, so copying state must leave it alone.
TEST(Ball, CopyStateFromKeepsItsOwnIdentity)
{
    Ball* a = Ball::Create();
    Ball* b = Ball::Create();
    ASSERT_TRUE(a && b);
    a->SetPosition(Vector3(7, 8, 0));
    a->type.type = 3;
    a->size = 1.2f;
    const int bId = b->id;
    b->CopyStateFrom(*a);
    EXPECT_EQ(b->id, bId);
    EXPECT_TRUE(b->alive);
    EXPECT_EQ(b->position, Vector3(7, 8, 0));
    EXPECT_EQ(b->type.type, 3);
    EXPECT_FLOAT_EQ(b->size, 1.2f);
    Ball::GiveBack(a);
    Ball::GiveBack(b);
}

} // namespace
