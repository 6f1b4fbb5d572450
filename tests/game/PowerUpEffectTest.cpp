/*
 * Catches each power once on a small game and checks what it changes in the game, the balls and
 * the pad. A table supplies the state before the catch and the checks after it, and one
 * parameterized test runs every row. Separate tests below cover combinations and limits: a full
 * pad, an empty ball pool, the level end phase and the cap on balls in play. Expected directions
 * and random picks rest on the generator's first draws, 41 and then 18467, so an extra or
 * reordered draw breaks them.
 */
#include "PowerUpGameFixture.h"
#include "game/PowerUpFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr float kEps = 1e-4f;

// One row of the table: setup runs before the catch, check after it. The name becomes part of the
// test's name, so it must be unique and hold only letters and digits.
struct EffectCase {
    const char* name;
    int id;
    std::function<void(PowerUpGame&)> setup;
    std::function<void(PowerUpGame&)> check;
};

// Stands in where a row needs no preparation; calling an empty std::function would throw.
void NoSetup(PowerUpGame&) {}

// Two balls in play, one held by the magnet and one waiting.
void FourBalls(PowerUpGame& t)
{
    // The speeds are 5 (from 3 and -4) and 35, different on purpose so that the multi-ball row can
    // tell whose speed a copy took.
    t.AddBall(Vector3(20.0f, 30.0f, 0.0f), Vector3(3.0f, -4.0f, 0.0f));
    t.AddBall(Vector3(40.0f, 50.0f, 0.0f), Vector3(0.0f, 35.0f, 0.0f));
    t.AddHeldBall(Vector3(1.0f, 1.0f, 0.0f));
    t.AddWaitingBall();
}

// Visits the three places a ball can be: in play, held by the magnet, waiting on the pad. It suits
// only tests that began with FourBalls.
template <class Check>
void ForEveryBall(PowerUpGame& t, Check check)
{
    int n = 0;
    for (Ball* ball : t.game.balls) {
        check(*ball);
        ++n;
    }
    for (const MagnetHold& hold : t.game.pad.magnetHeld) {
        check(*hold.ball);
        ++n;
    }
    for (Ball* ball : t.game.pad.waiting) {
        check(*ball);
        ++n;
    }
    // Without the count, a ball dropped from its list would go unchecked and the test would still
    // pass.
    EXPECT_EQ(n, 4);
}

void ExpectRecord(const BallTypeRecord& r, int type, bool breaks, int damage, bool bounces, bool explodes)
{
    EXPECT_EQ(r.type, type);
    EXPECT_EQ(r.breaksIndestructible, breaks);
    EXPECT_EQ(r.damage, damage);
    EXPECT_EQ(r.bounces, bounces);
    EXPECT_EQ(r.explodes, explodes);
}

class PowerEffect : public PowerUpGame, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(PowerEffect, ActsOnGameBallsAndPad)
{
    GetParam().setup(*this);
    // Forgets calls recorded during setup, so that the counts in check belong to the catch alone.
    listener.calls.clear();
    Catch(GetParam().id);
    // An ASSERT that fails inside check leaves only that lambda; the ItemCaught check below still
    // runs.
    GetParam().check(*this);
    // Every caught item is reported with the id of the power it carried.
    EXPECT_EQ(Exactly("ItemCaught " + std::to_string(GetParam().id)), 1);
}

// Rows use the numeric ids 1 to 30, which pins the numbers themselves. Where setup leaves a timer
// running, the catch sets it anew instead of adding: crazyBallTime goes from 4 to 10, not 14, and
// droidTime from 15 to 20, not 35. Scores and barriers do add up, as 5 to 20005 and 1 to 2 show.
const EffectCase kEffects[] = {
    {"PadNormalBallSpawner", 1, NoSetup,
     [](PowerUpGame& t) {
         ASSERT_EQ(t.game.pad.waiting.size(), 1u);
         EXPECT_EQ(t.Calls("BallCreated"), 1);
         EXPECT_TRUE(t.game.balls.empty());
     }},
    {"ExtraLife", 2, NoSetup, [](PowerUpGame& t) { EXPECT_EQ(t.game.lives, 3); }},
    {"BonusElectroPower", 3, NoSetup,
     [](PowerUpGame& t) {
         // This power touches neither lives nor score; both keep their starting values.
         EXPECT_EQ(t.game.lives, 2);
         EXPECT_EQ(t.game.score, 0);
     }},
    {"BonusScore", 4, NoSetup, [](PowerUpGame& t) { EXPECT_EQ(t.game.score, 10000); }},
    {"SpeedyBalls", 5, [](PowerUpGame& t) { t.game.normalBallSpeed = 40.0f; },
     [](PowerUpGame& t) {
         EXPECT_FLOAT_EQ(t.game.ballSpeed, 60.0f);
         EXPECT_FLOAT_EQ(t.game.speedPowerTime, 10.0f);
     }},
    {"SlowmoBalls", 6, [](PowerUpGame& t) { t.game.normalBallSpeed = 25.0f; },
     [](PowerUpGame& t) {
         EXPECT_FLOAT_EQ(t.game.ballSpeed, 10.0f); // 5 is raised to 10
         EXPECT_FLOAT_EQ(t.game.speedPowerTime, 10.0f);
     }},
    {"InvertControlPowerUp", 7, NoSetup,
     [](PowerUpGame& t) {
         EXPECT_FLOAT_EQ(t.game.pad.controlFactor, -1.0f);
         EXPECT_FLOAT_EQ(t.game.pad.invertTime, 5.0f);
     }},
    {"MultiBallPowerUp", 8, FourBalls,
     [](PowerUpGame& t) {
         // Must hold before the four iterator steps below, which would otherwise run past the end
         // of the list. Two originals plus two copies make four, so the ball held by the magnet is
         // not doubled either.
         ASSERT_EQ(t.game.balls.size(), 4u);
         EXPECT_EQ(t.Calls("BallCreated"), 2);
         auto it = t.game.balls.begin();
         const Ball* first = *it++;
         const Ball* second = *it++;
         // Copies are appended behind the originals in the same order, which is how the pairs are
         // matched here.
         const Ball* copyOfFirst = *it++;
         const Ball* copyOfSecond = *it;
         // Same place and speed, a direction drawn from the generator.
         EXPECT_EQ(copyOfFirst->position, first->position);
         EXPECT_NEAR(copyOfFirst->velocity.Length(), 5.0f, kEps);
         EXPECT_NEAR(copyOfSecond->velocity.Length(), 35.0f, kEps);
         // The first draw gives 41 % 99 = 41, so 0.41 of a full turn, about 2.576 radians. At
         // speed 5 the copy moves at roughly (-4.22, 2.68).
         const float a = float(41 % 99) * 0.01f * 6.28318f;
         EXPECT_NEAR(copyOfFirst->velocity.x, std::cos(a) * 5.0f, kEps);
         EXPECT_NEAR(copyOfFirst->velocity.y, std::sin(a) * 5.0f, kEps);
         EXPECT_NE(copyOfFirst->id, first->id);
         (void)second;
         EXPECT_EQ(t.game.pad.waiting.size(), 1u); // balls on the pad are not doubled
     }},
    {"EnlargePad", 9, NoSetup, [](PowerUpGame& t) { EXPECT_FLOAT_EQ(t.game.pad.halfWidth, 5.75f); }},
    {"NormalPad", 10,
     [](PowerUpGame& t) {
         // Changes everything the normal pad has to undo, so that no check passes merely because
         // the pad was still in its starting state.
         t.game.pad.SetWidth(5.75f);
         t.game.pad.SetWeapon(3, 1, 0.3f);
         t.game.pad.StartMagnet();
         t.game.pad.InvertControl();
         t.AddHeldBall(Vector3(2.0f, 1.0f, 0.0f));
         t.AddWaitingBall();
         t.AddWaitingBall();
     },
     [](PowerUpGame& t) {
         const Pad& pad = t.game.pad;
         // The enlarged pad's 5.75 and the mini pad's 2.25 lie 1.75 to either side of this width.
         EXPECT_FLOAT_EQ(pad.halfWidth, 4.0f);
         EXPECT_EQ(pad.weapon, 0);
         EXPECT_EQ(pad.ammunition, 0);
         EXPECT_FALSE(pad.HasMagnet());
         EXPECT_FLOAT_EQ(pad.controlFactor, 1.0f);
         // The held ball and the first waiting one were launched; the other
         // still waits, so the field is not left without a ball.
         EXPECT_TRUE(pad.magnetHeld.empty());
         EXPECT_EQ(t.game.balls.size(), 2u);
         EXPECT_EQ(pad.waiting.size(), 1u);
         // Balls leave the pad by being launched into play, not by being destroyed.
         EXPECT_EQ(t.Calls("BallRemoved"), 0);
     }},
    {"MiniPad", 11, NoSetup, [](PowerUpGame& t) { EXPECT_FLOAT_EQ(t.game.pad.halfWidth, 2.25f); }},
    {"GunPad", 12, [](PowerUpGame& t) { t.game.pad.StartGravity(500.0f); },
     [](PowerUpGame& t) {
         // Weapon and gravity exclude each other: taking the gun also clears the gravity energy,
         // and the gravity row below checks the opposite direction.
         EXPECT_EQ(t.game.pad.weapon, 1);
         EXPECT_EQ(t.game.pad.ammunition, 3);
         EXPECT_FLOAT_EQ(t.game.pad.fireInterval, 0.3f);
         EXPECT_FALSE(t.game.pad.hasGravity);
         EXPECT_FLOAT_EQ(t.game.pad.energy, 0.0f);
     }},
    {"MiniGun", 13, [](PowerUpGame& t) { t.game.pad.SetWeapon(3, 1, 0.3f); },
     [](PowerUpGame& t) {
         EXPECT_EQ(t.game.pad.weapon, 2);
         // Changing to another weapon replaces the ammunition: the one round of weapon 3 is not
         // added to the 25.
         EXPECT_EQ(t.game.pad.ammunition, 25);
         EXPECT_FLOAT_EQ(t.game.pad.fireInterval, 0.1f);
     }},
    {"MagnetoPad", 14, NoSetup, [](PowerUpGame& t) { EXPECT_FLOAT_EQ(t.game.pad.magnetTime, 20.0f); }},
    {"GravityPad", 15, [](PowerUpGame& t) { t.game.pad.SetWeapon(6, 1, 0.3f); },
     [](PowerUpGame& t) {
         EXPECT_TRUE(t.game.pad.hasGravity);
         EXPECT_FLOAT_EQ(t.game.pad.energy, 12000.0f);
         EXPECT_EQ(t.game.pad.weapon, 0);
         EXPECT_EQ(t.game.pad.ammunition, 0);
     }},
    {"NormalBall", 16,
     [](PowerUpGame& t) {
         FourBalls(t);
         // The ball speed must return to this level value, so it differs from the 70 set next.
         t.game.level.normalspeed = 30.0f;
         t.game.ballSpeed = 70.0f;
         t.game.speedPowerTime = 4.0f;
         t.game.crazyBallTime = 6.0f;
         // Spoils all three type records of each ball, on the pad or in play, because a record
         // left behind could bring the old type back later.
         ForEveryBall(t, [](Ball& b) {
             b.type.type = 1;
             b.baseType.type = 1;
             b.afterType.type = 2;
             b.type.damage = 10;
             b.SetSizeFactor(1.4f);
             b.SetSizeTime(3.0f);
         });
     },
     [](PowerUpGame& t) {
         EXPECT_FLOAT_EQ(t.game.GetCrazyBallTime(), 0.0f);
         EXPECT_FLOAT_EQ(t.game.ballSpeed, 30.0f);
         EXPECT_FLOAT_EQ(t.game.speedPowerTime, 0.0f);
         ForEveryBall(t, [](Ball& b) {
             ExpectRecord(b.type, 0, false, 1, true, false);
             ExpectRecord(b.baseType, 0, false, 1, true, false);
             ExpectRecord(b.afterType, 0, false, 1, true, false);
             EXPECT_FLOAT_EQ(b.size, 1.0f);
             EXPECT_FLOAT_EQ(b.sizeTime, 3.0f); // the size time is left alone
         });
     }},
    {"FireBall", 17, FourBalls,
     [](PowerUpGame& t) {
         ForEveryBall(t, [](Ball& b) {
             ExpectRecord(b.type, 1, false, 10, true, true);
             ExpectRecord(b.baseType, 1, false, 10, true, true);
             // The record for afterwards differs from the active one: type 2 with damage 1 and no
             // explosion.
             ExpectRecord(b.afterType, 2, false, 1, true, false);
         });
     }},
    {"AcidBall", 18, FourBalls,
     [](PowerUpGame& t) {
         ForEveryBall(t, [](Ball& b) {
             ExpectRecord(b.type, 3, true, 1000, true, false);
             ExpectRecord(b.baseType, 3, true, 1000, true, false);
             // Here the type and the damage stay, and only the power to break indestructible
             // bricks is gone.
             ExpectRecord(b.afterType, 3, false, 1000, true, false);
         });
     }},
    {"HeavyBall", 19, FourBalls,
     [](PowerUpGame& t) {
         ForEveryBall(t, [](Ball& b) {
             // The heavy ball is the one type in the table that does not bounce; its follow-up
             // record does again.
             ExpectRecord(b.type, 5, false, 1000, false, false);
             ExpectRecord(b.baseType, 5, false, 1000, false, false);
             ExpectRecord(b.afterType, 6, false, 1, true, false);
         });
     }},
    {"NormalBallSpawner", 20, NoSetup,
     [](PowerUpGame& t) {
         ASSERT_EQ(t.game.balls.size(), 4u);
         EXPECT_EQ(t.Calls("BallCreated"), 4);
         // First ball: y from 41, x from 18467.
         const float y0 = float(41 % 101) * 0.01f - 0.5f;
         // The y part is drawn before the x part. 41 % 101 gives y = -0.09 and 18467 % 101 = 85
         // gives x = 0.35, so the unit direction is about (0.97, -0.25). Swapping the two draws
         // would change it.
         const float x0 = float(18467 % 101) * 0.01f - 0.5f;
         Vector3 dir(x0, y0, 0.0f);
         dir.Normalize();
         const Ball* first = t.game.balls.front();
         EXPECT_EQ(first->position, Vector3(39.0f, 75.0f, 0.0f));
         EXPECT_NEAR(first->velocity.x, dir.x, kEps);
         EXPECT_NEAR(first->velocity.y, dir.y, kEps);
         for (const Ball* b : t.game.balls)
             EXPECT_NEAR(b->velocity.Length(), 1.0f, kEps);
         EXPECT_TRUE(t.game.pad.waiting.empty());
     }},
    {"FlameThrower", 21, [](PowerUpGame& t) { t.game.pad.StartGravity(12000.0f); },
     [](PowerUpGame& t) {
         EXPECT_EQ(t.game.pad.weapon, 3);
         EXPECT_EQ(t.game.pad.ammunition, 60);
         EXPECT_FLOAT_EQ(t.game.pad.fireInterval, 0.02f);
         EXPECT_FALSE(t.game.pad.hasGravity);
     }},
    {"Barrier", 22, [](PowerUpGame& t) { t.game.barrierCount = 1; },
     [](PowerUpGame& t) { EXPECT_EQ(t.game.barrierCount, 2); }},
    {"LargeBall", 23, FourBalls,
     [](PowerUpGame& t) {
         // Balls resting on the pad change size too, not just those in play.
         ForEveryBall(t, [](Ball& b) {
             EXPECT_FLOAT_EQ(b.size, 1.4f);
             EXPECT_FLOAT_EQ(b.sizeTime, 10.0f);
         });
     }},
    {"CrazyBall", 24, [](PowerUpGame& t) { t.game.crazyBallTime = 4.0f; },
     [](PowerUpGame& t) { EXPECT_FLOAT_EQ(t.game.crazyBallTime, 10.0f); }},
    {"SmallBall", 25, FourBalls,
     [](PowerUpGame& t) {
         ForEveryBall(t, [](Ball& b) {
             EXPECT_FLOAT_EQ(b.size, 0.5f);
             EXPECT_FLOAT_EQ(b.sizeTime, 10.0f);
         });
     }},
    {"SlowMotion", 26, NoSetup,
     [](PowerUpGame& t) {
         EXPECT_FLOAT_EQ(t.game.timeScale, 0.25f);
         EXPECT_FLOAT_EQ(t.game.timeScaleTime, 20.0f);
     }},
    {"OverDrive", 27, NoSetup,
     [](PowerUpGame& t) {
         EXPECT_FLOAT_EQ(t.game.timeScale, 2.0f);
         EXPECT_FLOAT_EQ(t.game.timeScaleTime, 20.0f);
     }},
    {"Score20000", 28, [](PowerUpGame& t) { t.game.score = 5; },
     [](PowerUpGame& t) { EXPECT_EQ(t.game.score, 20005); }},
    {"Score50000", 29, NoSetup, [](PowerUpGame& t) { EXPECT_EQ(t.game.score, 50000); }},
    {"Droid", 30, [](PowerUpGame& t) { t.game.droidTime = 15.0f; },
     [](PowerUpGame& t) { EXPECT_FLOAT_EQ(t.game.droidTime, 20.0f); }},
};

INSTANTIATE_TEST_SUITE_P(Powers, PowerEffect, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

using PowerEffects = PowerUpGame;

TEST_F(PowerEffects, RandomPowerCarriesTheResolvedId)
{
    // Built by hand instead of through Catch, so that the resolved id can be read before the power
    // is applied.
    DropItem* item = DropItem::Create();
    item->Init(POWER_RANDOM_POWER, Vector3(10.0f, 20.0f, 5.0f));
    EXPECT_EQ(item->requestedPowerId, 31);
    // 41 % 14 is 13, and that choice resolves to id 30. The draw happens in Init, so the item
    // already knows its power while it falls.
    EXPECT_EQ(item->powerId, 30); // 41 % 14 picks the droid
    EXPECT_EQ(item->position, Vector3(10.0f, 20.0f, 0.0f));
    item->Apply(&game);
    EXPECT_FLOAT_EQ(game.droidTime, 20.0f);
    // The listener hears the resolved power, not the random one that was requested.
    EXPECT_EQ(Exactly("ItemCaught 30"), 1);
    // The test created the item itself, so it also has to return it to the pool.
    DropItem::GiveBack(item);
}

TEST_F(PowerEffects, TwoGunsThenGravityRemovesTheGun)
{
    Catch(POWER_GUN_PAD);
    Catch(POWER_GUN_PAD);
    // The same weapon caught twice adds its ammunition, 3 + 3, unlike a change of weapon.
    EXPECT_EQ(game.pad.ammunition, 6);
    Catch(POWER_GRAVITY_PAD);
    EXPECT_EQ(game.pad.weapon, 0);
    EXPECT_EQ(game.pad.ammunition, 0);
    EXPECT_TRUE(game.pad.hasGravity);
}

TEST_F(PowerEffects, SpawnerOnAFullPadGivesTheBallBack)
{
    for (int i = 0; i < PAD_MAX_WAITING_BALLS; ++i)
        AddWaitingBall();
    // Taken after the pad is full, so an equal count later means that the surplus ball went back
    // to the pool.
    const int free = Ball::FreeCount();
    listener.calls.clear();
    Catch(POWER_PAD_BALL_SPAWNER);
    EXPECT_EQ(game.pad.waiting.size(), 5u);
    EXPECT_EQ(Ball::FreeCount(), free);
    // The surplus ball is announced and then withdrawn, so a listener that made something for it
    // can drop it again; one more call follows the pair.
    ASSERT_EQ(listener.calls.size(), 3u);
    const std::string created = listener.calls[0];
    EXPECT_EQ(created.compare(0, 12, "BallCreated "), 0);
    // "BallCreated " is 12 characters long, so the rest of the text names the ball, and the
    // removal must name the same one.
    EXPECT_EQ(listener.calls[1], "BallRemoved " + created.substr(12));
}

TEST_F(PowerEffects, SpawnersDoNothingInTheLevelEndPhase)
{
    game.levelEnd = true;
    Catch(POWER_PAD_BALL_SPAWNER);
    Catch(POWER_NORMAL_BALL_SPAWNER);
    EXPECT_TRUE(game.pad.waiting.empty());
    EXPECT_TRUE(game.balls.empty());
    EXPECT_EQ(Calls("BallCreated"), 0);
    // The state is still 1, so the spawner returned before drawing a direction. A draw here would
    // shift all later random results.
    EXPECT_EQ(Random::Program().State(), 1u);
}

TEST_F(PowerEffects, SpawnerWithAnEmptyPoolCreatesNothing)
{
    std::list<Ball*> hoard;
    // Create returns null once the pool is empty, which ends the loop.
    while (Ball* ball = Ball::Create())
        hoard.push_back(ball);
    Catch(POWER_PAD_BALL_SPAWNER);
    Catch(POWER_NORMAL_BALL_SPAWNER);
    Catch(POWER_MULTI_BALL);
    EXPECT_EQ(Calls("BallCreated"), 0);
    EXPECT_TRUE(game.pad.waiting.empty());
    // The pool is shared by the whole program; balls kept here would be lacking in later tests.
    Ball::ReleaseList(hoard);
}

TEST_F(PowerEffects, MultiBallStopsAt255BallsInPlay)
{
    for (int i = 0; i < 200; ++i)
        AddBall(Vector3(30.0f, 30.0f, 0.0f), Vector3(0.0f, 10.0f, 0.0f));
    Catch(POWER_MULTI_BALL);
    // Doubling 200 balls would give 400, but copying stops after 55, when 255 are in play.
    EXPECT_EQ(game.balls.size(), 255u);
    EXPECT_EQ(Calls("BallCreated"), 55);
}

TEST_F(PowerEffects, CaughtWhileABallWaitsTheNormalPadCostsNoLife)
{
    // Leaves a brick to destroy, so that the field is not empty of bricks when the game state is
    // checked.
    AddBrick(Vector3(30.0f, 50.0f, 0.0f));
    AddWaitingBall();
    game.pad.SetWidth(5.0f);
    Catch(POWER_NORMAL_PAD);
    // With the ball still on the pad the lost-ball rule finds a ball and
    // takes no life.
    game.ChangeGameState(0.02f);
    EXPECT_EQ(game.lives, 2);
    // A single waiting ball stays on the pad, whereas the table's NormalPad row, with a held ball
    // and two waiting, launches all but the last.
    EXPECT_EQ(game.pad.waiting.size(), 1u);
}

} // namespace
