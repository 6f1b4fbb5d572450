/*
 * Drives a droid by direct calls, with no game around it. Update takes a time step and a list of
 * balls, steers x towards a ball or home, and sets the bobbing y together with the outline. Tests
 * that place the droid by hand call BuildLines before they check the outline or a contact.
 * CollideBall fills the contact that BounceBall then turns into a new velocity.
 */
#include "game/Ball.h"
#include "game/Droid.h"
#include "game/PlayPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>

namespace {

constexpr float kEps = 1e-4f;

// Ten seconds in steps of 1/60 s, from x 0: the speed must reach 50 without passing it, and x must
// end within 0.5 of 35.
TEST(Droid, DriftsHomeWithoutABall)
{
    Droid droid;
    const std::list<Ball*> none;
    float fastest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        droid.Update(1.0f / 60.0f, none);
        fastest = std::max(fastest, std::fabs(droid.velocity.x));
        EXPECT_LE(std::fabs(droid.velocity.x), 50.0f);
    }
    EXPECT_FLOAT_EQ(fastest, 50.0f);
    EXPECT_NEAR(droid.position.x, 35.0f, 0.5f);
    EXPECT_FLOAT_EQ(droid.velocity.y, 0.0f);
}

// The low ball lies to the left and the high one to the right, so moving left shows which was
// chosen. The limit is the ball's whole speed, sqrt(36 + 64) = 10, not its sideways 6.
TEST(Droid, ChasesTheLowestBallNoFasterThanIt)
{
    Droid droid;
    droid.position.x = 35.0f;
    Ball high;
    Ball low;
    high.position = Vector3(60.0f, 20.0f, 0.0f);
    high.velocity = Vector3(0.0f, -80.0f, 0.0f);
    low.position = Vector3(10.0f, 8.0f, 0.0f);
    low.velocity = Vector3(6.0f, -8.0f, 0.0f); // speed 10
    const std::list<Ball*> balls{&high, &low};
    for (int i = 0; i < 30; ++i) {
        const float before = droid.position.x;
        droid.Update(1.0f / 60.0f, balls);
        EXPECT_LE(droid.position.x, before);
        EXPECT_GE(droid.velocity.x, -10.0f - kEps);
    }
    EXPECT_FLOAT_EQ(droid.velocity.x, -10.0f);
    // 30 steps are half a second, so x goes from 35 to 30.
    EXPECT_NEAR(droid.position.x, 35.0f - 10.0f * 30.0f / 60.0f, 1e-3f);
}

TEST(Droid, FirstStepFollowsTheSpring)
{
    Droid droid; // x 0, at rest
    Ball ball;
    ball.position = Vector3(30.0f, 3.0f, 0.0f);
    ball.velocity = Vector3(0.0f, -100.0f, 0.0f);
    droid.Update(0.01f, {&ball});
    // (30 - 0) x 200 x 0.01 = 60, kept to the ball's speed of 100.
    EXPECT_NEAR(droid.velocity.x, 60.0f, kEps);
    // The new velocity already moves the droid in the same step: 60 x 0.01 = 0.6.
    EXPECT_NEAR(droid.position.x, 0.6f, kEps);
}

TEST(Droid, BobsBetweenFourAndSix)
{
    Droid droid;
    droid.Update(0.0f, {});
    EXPECT_NEAR(droid.position.y, 5.0f, kEps);
    ASSERT_EQ(droid.lines.size(), 4u);
    EXPECT_NEAR(droid.lines[0].point.y, 5.0f, kEps);
    droid.Update(float(M_PI / 10.0), {});
    EXPECT_NEAR(droid.position.y, 6.0f, kEps);
    EXPECT_NEAR(droid.lines[0].point.y, 6.0f, kEps);
}

// Radius 0 makes each check a point test, 0.01 to either side of the edges x 16 to 24 and y 1 to
// 5.
TEST(Droid, OutlineIsAnEightWideBoxBelowItsPosition)
{
    Droid droid;
    droid.position = Vector3(20.0f, 5.0f, 0.0f);
    droid.BuildLines();
    EXPECT_TRUE(ContainsCircle(droid.lines, Vector3(16.01f, 1.01f, 0.0f), 0.0f));
    EXPECT_TRUE(ContainsCircle(droid.lines, Vector3(23.99f, 4.99f, 0.0f), 0.0f));
    EXPECT_FALSE(ContainsCircle(droid.lines, Vector3(24.01f, 3.0f, 0.0f), 0.0f));
    EXPECT_FALSE(ContainsCircle(droid.lines, Vector3(20.0f, 5.01f, 0.0f), 0.0f));
    EXPECT_FALSE(ContainsCircle(droid.lines, Vector3(20.0f, 0.99f, 0.0f), 0.0f));
}

TEST(Droid, FallingBallsBounceRisingOnesPass)
{
    Droid droid;
    droid.position = Vector3(20.0f, 5.0f, 0.0f);
    droid.BuildLines();
    Ball ball;
    ball.SetPosition(Vector3(23.0f, 10.0f, 0.0f));
    // The move runs from y 10 to y 4. The centre stops at the top edge plus the radius, 5 + 1 = 6,
    // which is (10 - 6) / 6 of the way.
    ball.position = Vector3(23.0f, 4.0f, 0.0f);
    ball.velocity = Vector3(0.0f, -60.0f, 0.0f);
    ball.moveTime = 0.1f;
    BallContact contact;
    ASSERT_TRUE(droid.CollideBall(&ball, contact));
    EXPECT_NEAR(contact.time, 4.0f / 6.0f, kEps);
    EXPECT_NEAR(contact.point.y, 6.0f, kEps);
    EXPECT_NEAR(contact.normal.y, 1.0f, kEps);

    // The deflection spans r + 5: x 23 is half of that right of the centre.
    droid.BounceBall(&ball, contact);
    // 0.65 x 0.25 = 0.1625 sideways to 1 up; with the speed of 60 kept, that is about (9.62,
    // 59.22).
    Vector3 n(0.65f * 0.25f, 1.0f, 0.0f);
    n.Normalize();
    EXPECT_NEAR(ball.velocity.x, n.x * 60.0f, 1e-3f);
    EXPECT_NEAR(ball.velocity.y, n.y * 60.0f, 1e-3f);

    Ball rising;
    rising.SetPosition(Vector3(20.0f, 2.0f, 0.0f));
    rising.position = Vector3(20.0f, 8.0f, 0.0f);
    rising.velocity = Vector3(0.0f, 60.0f, 0.0f);
    BallContact none;
    EXPECT_FALSE(droid.CollideBall(&rising, none));
}

} // namespace
