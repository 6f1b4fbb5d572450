/*
 * Drives the pad through a game object and checks what ends up in the game's lists of balls and
 * projectiles. On launch, balls move from the pad's waiting or magnetHeld list into game.balls,
 * and a fall onto a magnetic pad takes them back out. Input reaches the pad directly through
 * HandleInput, or through SetInputFlags and game.Update when a whole frame is run. A weapon needs
 * time to pass in an Update before its first shot can leave.
 */
#include "PowerUpGameFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

using PadInGame = PowerUpGame;

TEST_F(PadInGame, LaunchSendsTheFirstWaitingBallUpFromThePad)
{
    game.pad.Update(0.02f);
    game.pad.Move(40.0f, game.level.width); // x 55: the right end of the field
    Ball* first = AddWaitingBall();
    Ball* second = AddWaitingBall();
    first->flightTime = 3.0f;
    game.pad.HandleInput(GAME_INPUT_LAUNCH, &game);
    ASSERT_EQ(game.balls.size(), 1u);
    EXPECT_EQ(game.balls.front(), first);
    EXPECT_EQ(game.pad.waiting.front(), second);
    // The lean comes from the pad's place on the field: 2 * 55 / 62.5 - 1 = 0.76. The ball
    // therefore starts 3.04 right of the pad centre, at x 58.04, with a velocity of about (12.1,
    // 15.9).
    const float dirX = 2.0f * 55.0f / 62.5f - 1.0f;
    ExpectNear(first->position, Vector3(55.0f + dirX * 4.0f, 8.0f, 0.0f));
    Vector3 v(dirX, 1.0f, 0.0f);
    v.Normalize();
    ExpectNear(first->velocity, v * 20.0f);
    EXPECT_GT(first->velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(first->flightTime, 0.0f);
}

TEST_F(PadInGame, LaunchReleasesEveryMagnetBallByItsOffset)
{
    Ball* left = AddHeldBall(Vector3(-2.0f, 1.0f, 0.0f));
    Ball* right = AddHeldBall(Vector3(4.0f, 1.0f, 0.0f));
    const Vector3 at = left->position;
    game.pad.Launch(&game);
    EXPECT_TRUE(game.pad.magnetHeld.empty());
    ASSERT_EQ(game.balls.size(), 2u);
    // A held ball leans by its offset over the half width of 4, so -2 gives -0.5 and 4 gives 1.
    // The pad's place on the field plays no part.
    Vector3 v(-0.5f, 1.0f, 0.0f);
    v.Normalize();
    ExpectNear(left->velocity, v * 20.0f);
    v = Vector3(1.0f, 1.0f, 0.0f);
    v.Normalize();
    ExpectNear(right->velocity, v * 20.0f);
    ExpectNear(left->position, at);
}

// levelEnd blocks only the waiting balls; a held ball still enters game.balls through the same
// Launch call.
TEST_F(PadInGame, TheLevelEndKeepsWaitingBallsButNotMagnetBalls)
{
    AddWaitingBall();
    game.levelEnd = true;
    game.pad.HandleInput(GAME_INPUT_LAUNCH, &game);
    EXPECT_EQ(game.pad.waiting.size(), 1u);
    AddHeldBall(Vector3(0.0f, 1.0f, 0.0f));
    game.pad.Launch(&game);
    EXPECT_EQ(game.pad.waiting.size(), 1u);
    EXPECT_TRUE(game.pad.magnetHeld.empty());
    EXPECT_EQ(game.balls.size(), 1u);
}

TEST_F(PadInGame, MagnetCatchesAFallingBallThatLaunchesAgain)
{
    KeepLevelRunning(false);
    game.pad.StartMagnet();
    game.pad.Update(0.02f);
    game.pad.Move(20.0f, game.level.width); // x 35
    Ball* ball = AddBall(Vector3(37.0f, 12.0f, 0.0f), Vector3(0.0f, -35.0f, 0.0f));
    game.ballSpeed = 35.0f;
    // At 35 per second the ball drops 0.7 a frame, so it needs about six frames from y 12 to
    // contact height at y 8. The cap of 20 ends the loop if no catch happens.
    for (int i = 0; i < 20 && !game.balls.empty(); ++i)
        game.Update(0.02f);
    ASSERT_TRUE(game.balls.empty());
    ASSERT_EQ(game.pad.magnetHeld.size(), 1u);
    const Vector3 offset = game.pad.magnetHeld.front().offset;
    // The stored offset is measured from the pad centre, 37 - 35 = 2, and its sign later sends the
    // ball to the right.
    EXPECT_NEAR(offset.x, 2.0f, 0.05f);
    game.SetInputFlags(GAME_INPUT_LAUNCH);
    game.Update(0.02f);
    ASSERT_EQ(game.balls.size(), 1u);
    EXPECT_GT(ball->velocity.x, 0.0f);
    EXPECT_GT(ball->velocity.y, 0.0f);
}

TEST_F(PadInGame, GunFiresPairsForOneRoundWhenReloaded)
{
    game.pad.SetWeapon(3, PAD_WEAPON_GUN, 0.3f);
    // Ready means strictly past the interval: not in the frame it was taken.
    game.pad.HandleInput(GAME_INPUT_FIRE, &game);
    EXPECT_EQ(Calls("Fire"), 0);
    // The flag follows the key and not the shot, so it is set although nothing was fired.
    EXPECT_TRUE(game.pad.fireHeld);
    game.pad.Update(0.01f);
    game.pad.HandleInput(GAME_INPUT_FIRE, &game);
    ASSERT_EQ(game.projectiles.size(), 2u);
    EXPECT_EQ(Calls("Fire"), 2);
    // One round pays for both projectiles of a pair.
    EXPECT_EQ(game.pad.ammunition, 2);
    ExpectNear(game.projectiles.front()->position, game.pad.position + Vector3(4.0f, 0.0f, 1.0f));
    ExpectNear(game.projectiles.back()->position, game.pad.position + Vector3(-4.0f, 0.0f, 1.0f));
    game.pad.Update(0.2f);
    game.pad.HandleInput(GAME_INPUT_FIRE, &game);
    EXPECT_EQ(game.projectiles.size(), 2u); // still reloading
    game.pad.HandleInput(0, &game);
    EXPECT_FALSE(game.pad.fireHeld);
}

TEST_F(PadInGame, ThreeGunsGiveNineRounds)
{
    for (int i = 0; i < 3; ++i)
        Catch(POWER_GUN_PAD);
    int rounds = 0;
    // Twenty passes outlast the nine rounds, so ammunition ends the firing and not the loop.
    for (int i = 0; i < 20; ++i) {
        game.pad.Update(0.31f);
        const int before = game.pad.ammunition;
        game.pad.HandleInput(GAME_INPUT_FIRE, &game);
        if (game.pad.ammunition < before)
            ++rounds;
    }
    EXPECT_EQ(rounds, 9);
    EXPECT_EQ(Calls("Fire"), 18);
}

TEST_F(PadInGame, NoShotWhileABallWaitsOrInTheLevelEnd)
{
    game.pad.SetWeapon(25, PAD_WEAPON_MINIGUN, 0.1f);
    game.pad.Update(0.2f);
    AddWaitingBall();
    game.pad.HandleInput(GAME_INPUT_FIRE, &game);
    EXPECT_EQ(Calls("Fire"), 0);
    // Refused shots cost neither ammunition nor readiness: the clock is not advanced again, yet
    // the third try fires.
    Ball::ReleaseList(game.pad.waiting);
    game.levelEnd = true;
    game.pad.HandleInput(GAME_INPUT_FIRE, &game);
    EXPECT_EQ(Calls("Fire"), 0);
    game.levelEnd = false;
    game.pad.HandleInput(GAME_INPUT_FIRE, &game);
    EXPECT_EQ(Exactly("Fire " + std::to_string(game.projectiles.front()->id) + " 2"), 1);
    EXPECT_EQ(game.pad.ammunition, 24);
}

TEST_F(PadInGame, FlameThrowerShowsItsFlameEvenWhileReloading)
{
    game.pad.SetWeapon(60, PAD_WEAPON_FLAME, 0.02f);
    game.pad.HandleInput(GAME_INPUT_FIRE, &game);
    EXPECT_TRUE(game.pad.flameFiring);
    EXPECT_TRUE(game.projectiles.empty());
    // Cleared by hand so that the next check proves the second HandleInput sets it again.
    game.pad.flameFiring = false;
    game.pad.Update(0.03f);
    game.pad.HandleInput(GAME_INPUT_FIRE, &game);
    EXPECT_TRUE(game.pad.flameFiring);
    EXPECT_EQ(game.projectiles.size(), 1u);
}

} // namespace
