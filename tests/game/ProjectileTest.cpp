/*
 * Checks a projectile's whole life: set-up by weapon number, flight in fixed steps, removal at the
 * field's limits and what it does to bricks. Most tests fire through the game and then call only
 * UpdateProjectiles, so nothing else in the frame interferes. Projectiles come from a shared pool
 * and go back to it when they finish, so a pointer to a shot is good only while the shot is in the
 * game's list. The flame's on and off flag comes from a shared toggle, which tests set when they
 * depend on it.
 */
#include "PowerUpGameFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr float kEps = 1e-3f;

using Projectiles = PowerUpGame;

TEST(ProjectileFire, SetsUpEachWeapon)
{
    // The toggle outlives a test, so it is set first: the mini gun's shot then takes false and the
    // flame after it takes true.
    Projectile::SetAlternationToggle(false);
    Projectile* gun = Projectile::Fire(Vector3(1.0f, 2.0f, 3.0f), 1);
    Projectile* mini = Projectile::Fire(Vector3(), 2);
    Projectile* flame = Projectile::Fire(Vector3(), 3);
    Projectile* other = Projectile::Fire(Vector3(), 9);
    ASSERT_TRUE(gun && mini && flame && other);
    EXPECT_EQ(gun->position, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(gun->speed, 0.0f);
    EXPECT_FLOAT_EQ(gun->acceleration, 100.0f);
    EXPECT_FLOAT_EQ(mini->speed, 150.0f);
    EXPECT_FLOAT_EQ(mini->acceleration, 0.0f);
    EXPECT_FALSE(mini->alternate);
    EXPECT_FLOAT_EQ(flame->speed, 75.0f);
    EXPECT_FLOAT_EQ(flame->acceleration, -25.0f);
    EXPECT_TRUE(flame->alternate);
    EXPECT_FLOAT_EQ(other->speed, 0.0f);
    EXPECT_FALSE(Projectile::AlternationToggle()); // flipped twice
    // No game owns these shots, so the test itself has to return them to the pool.
    for (Projectile* p : {gun, mini, flame, other})
        Projectile::GiveBack(p);
}

TEST(ProjectileFire, EmptyPoolGivesNone)
{
    std::list<Projectile*> hoard;
    // Fire returns null once the pool is empty, which ends the loop.
    while (Projectile* p = Projectile::Fire(Vector3(), 1))
        hoard.push_back(p);
    EXPECT_FALSE(hoard.empty());
    EXPECT_EQ(Projectile::FreeCount(), 0);
    // The game's Fire command then fires nothing and tells nobody.
    Game game(nullptr);
    RecordingListener listener;
    game.AttachListener(&listener);
    listener.calls.clear();
    game.Fire(0, 1, Vector3());
    EXPECT_TRUE(game.projectiles.empty());
    EXPECT_TRUE(listener.calls.empty());
    // The listener was declared after the game and is destroyed before it, so it has to be
    // detached first.
    game.DetachListener(&listener);
    Projectile::ReleaseList(hoard);
}

struct PathCase {
    const char* name;
    int weapon;
    int steps;
    float speed;
    float rise;
};
class ProjectilePath : public PowerUpGame, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ProjectilePath, AfterFixedSteps)
{
    game.Fire(0, GetParam().weapon, Vector3(30.0f, 7.0f, 0.0f));
    ASSERT_EQ(game.projectiles.size(), 1u);
    Projectile* shot = game.projectiles.front();
    // For the flame, the speed falls by 2.5 a step to 72.5, 70, 67.5 and 65. Their sum, 275, times
    // 0.1 s gives the expected rise of 27.5.
    for (int i = 0; i < GetParam().steps; ++i)
        game.UpdateProjectiles(0.1f);
    // A finished shot would have left the list, so this comes before reading through the pointer.
    ASSERT_EQ(game.projectiles.size(), 1u);
    EXPECT_NEAR(shot->speed, GetParam().speed, kEps);
    EXPECT_NEAR(shot->position.y, 7.0f + GetParam().rise, kEps);
    EXPECT_FLOAT_EQ(shot->position.x, 30.0f);
}

// The speed changes before the position: a gun bullet rises 1 + 2 + 3 + 4 + 5.
INSTANTIATE_TEST_SUITE_P(Weapons, ProjectilePath,
                         ::testing::Values(PathCase{"Gun", 1, 5, 50.0f, 15.0f}, PathCase{"MiniGun", 2, 3, 150.0f, 45.0f},
                                           PathCase{"Flame", 3, 4, 65.0f, 27.5f}),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(Projectiles, RunWithTheTimeScale)
{
    game.timeScale = 0.25f;
    game.Fire(0, 2, Vector3(30.0f, 7.0f, 0.0f));
    // 0.4 s at a quarter of the speed is 0.1 s of flight, and 150 * 0.1 is 15.
    game.UpdateProjectiles(0.4f);
    EXPECT_NEAR(game.projectiles.front()->position.y, 7.0f + 15.0f, kEps);
}

TEST_F(Projectiles, FinishOnceAboveTheField)
{
    game.Fire(0, 2, Vector3(30.0f, 77.0f, 0.0f)); // height 75: the limit is 78
    const int id = game.projectiles.front()->id;
    // Each step rises 0.9: the first ends at 77.9, just under the limit, and the second at 78.8,
    // above it.
    game.UpdateProjectiles(0.006f);
    ASSERT_EQ(game.projectiles.size(), 1u);
    EXPECT_NEAR(game.projectiles.front()->position.y, 77.9f, kEps);
    game.UpdateProjectiles(0.006f);
    EXPECT_TRUE(game.projectiles.empty());
    EXPECT_EQ(Exactly("ProjectileRemoved " + std::to_string(id)), 1);
}

TEST_F(Projectiles, FlameThatTurnsInATallFieldFinishesBelowIt)
{
    // At the usual height the flame would pass the upper limit before it turns.
    game.level.height = 1000.0f;
    game.Fire(0, 3, Vector3(30.0f, 7.0f, 0.0f));
    int steps = 0;
    while (!game.projectiles.empty() && steps < 1000) {
        game.UpdateProjectiles(0.1f);
        ++steps;
    }
    // It turns 112.5 above the pad after 3 s and is back at the pad at 6 s.
    EXPECT_TRUE(game.projectiles.empty());
    // After 60 steps the flame is at height -0.5, 7.5 below its start, and must still be flying.
    EXPECT_GT(steps, 60);
    EXPECT_LT(steps, 70);
}

TEST_F(Projectiles, UnknownWeaponFinishesAtOnce)
{
    // An unknown weapon number still puts a projectile in the list. The first update removes it,
    // with the usual notification.
    game.Fire(0, 7, Vector3(30.0f, 7.0f, 0.0f));
    ASSERT_EQ(game.projectiles.size(), 1u);
    game.UpdateProjectiles(0.01f);
    EXPECT_TRUE(game.projectiles.empty());
    EXPECT_EQ(Calls("ProjectileRemoved"), 1);
}

// Shots fly up from below a brick at (20, 40).
class ProjectileHits : public PowerUpGame {
public:
    Projectile* Shoot(int weapon, float z = 0.0f)
    {
        game.Fire(0, weapon, Vector3(20.0f, 30.0f, z));
        return game.projectiles.back();
    }
    // Flies until the shot is finished; false when it took too long.
    bool FlyOut()
    {
        // At most 2 s of flight. Even the gun bullet, which starts from rest, needs only about 1 s
        // to climb from 30 past the top.
        for (int i = 0; i < 200 && !game.projectiles.empty(); ++i)
            game.UpdateProjectiles(0.01f);
        return game.projectiles.empty();
    }
};

TEST_F(ProjectileHits, GunBulletExplodesAroundTheBrick)
{
    Brick* hit = AddBrick(Vector3(20.0f, 40.0f, 0.0f));
    Brick* near = AddBrick(Vector3(26.0f, 40.0f, 0.0f));
    Brick* far = AddBrick(Vector3(30.0f, 40.0f, 0.0f));
    Shoot(1, 1.0f); // gun bullets leave the pad at z 1
    ASSERT_TRUE(FlyOut());
    // The centre is the brick's own position, z 0, although the bullet flew at z 1. The other
    // bricks' centres are 6 and 10 away, one inside the radius of 8 and one outside.
    EXPECT_EQ(Exactly("Explode 20 40 0 8 0"), 1);
    EXPECT_TRUE(hit->exploding);
    EXPECT_TRUE(near->exploding);
    EXPECT_FALSE(far->exploding);
}

TEST_F(ProjectileHits, GunBulletFliesOverExplodingAndLightBricks)
{
    AddBrick(Vector3(20.0f, 36.0f, 0.0f), kLight);
    Brick* exploding = AddBrick(Vector3(20.0f, 45.0f, 0.0f));
    exploding->StartExplosion(5.0f, 0.0f);
    AddBrick(Vector3(20.0f, 60.0f, 0.0f));
    Shoot(1);
    ASSERT_TRUE(FlyOut());
    EXPECT_EQ(Calls("Explode"), 1);
    EXPECT_EQ(Exactly("Explode 20 60 0 8 0"), 1);
}

TEST_F(ProjectileHits, MiniGunHitsOnceThenIsSpentOnThePendingHit)
{
    Brick* brick = AddBrick(Vector3(20.0f, 40.0f, 0.0f));
    brick->hp = 5;
    Shoot(2);
    ASSERT_TRUE(FlyOut());
    EXPECT_EQ(Exactly("Explode 20 40 0 0.1 0.3"), 1);
    EXPECT_TRUE(brick->hitPending);
    EXPECT_EQ(brick->hp, 4);
    // Only projectiles are updated here, so the first hit is still pending. The second shot
    // disappears without costing a hit point.
    Shoot(2);
    ASSERT_TRUE(FlyOut());
    EXPECT_EQ(Calls("Explode"), 1);
    EXPECT_EQ(brick->hp, 4);
}

TEST_F(ProjectileHits, OnlyAlternateFlamesSetBricksOnFire)
{
    Brick* brick = AddBrick(Vector3(20.0f, 40.0f, 0.0f));
    Projectile* first = Shoot(3);
    Projectile* second = Shoot(3);
    EXPECT_NE(first->alternate, second->alternate);
    const bool firstBurns = first->alternate;
    // Only the flame with the flag stays in flight. The other leaves the game's list before it
    // goes back to the pool, so the list never holds a returned shot.
    game.projectiles.remove(firstBurns ? second : first);
    Projectile::GiveBack(firstBurns ? second : first);
    // The one without the flag is spent at the brick without effect.
    ASSERT_TRUE(FlyOut());
    EXPECT_EQ(Exactly("Explode 20 40 0 0.1 0"), 1);
    EXPECT_TRUE(brick->exploding);
}

TEST_F(ProjectileHits, FlameWithoutTheFlagIsSpent)
{
    Brick* brick = AddBrick(Vector3(20.0f, 40.0f, 0.0f));
    Projectile::SetAlternationToggle(false);
    Projectile* dud = Shoot(3);
    ASSERT_FALSE(dud->alternate);
    ASSERT_TRUE(FlyOut());
    EXPECT_EQ(Calls("Explode"), 0);
    EXPECT_FALSE(brick->exploding);
}

} // namespace
