/*
 * Checks what FilterDrop makes of a power-up id that is about to fall: the same id, another one it
 * turns into, or 0 for nothing. The answer depends on items already falling, pad, balls, speed,
 * lives and draws from the program's shared random generator. Tests therefore set up the game
 * state first, then advance the generator until its next number suits the case, and call
 * FilterDrop last. The final test follows a drop through a real frame, from a dying brick to the
 * spawned item.
 */
#include "PowerUpGameFixture.h"

#include <gtest/gtest.h>

namespace {

class FilterDrop : public PowerUpGame {
public:
    // The generator's next number, without drawing it.
    static int Peek(int ahead = 0)
    {
        // A second generator restarted from the program's current state gives the same sequence,
        // so looking ahead leaves the real one where it was.
        Random probe;
        probe.Restart(Random::Program().State());
        // With ahead 0 nothing is skipped and the very next number is returned; 1 gives the one
        // after it.
        for (int i = 0; i < ahead; ++i)
            probe.Next();
        return probe.Next();
    }
    // Draws until the next number n has pred(n).
    template <class Pred>
    static void SeekNext(Pred pred)
    {
        // The matching number is only peeked at, so it is still there as FilterDrop's first draw.
        // A pred that no number meets would loop forever.
        while (!pred(Peek()))
            Random::Program().Next();
    }
    // Adds to the items already falling: a call with 3 and then one with 1 leaves four.
    void ItemsFalling(int n)
    {
        for (int i = 0; i < n; ++i)
            game.SpawnPowerUp(0, POWER_BONUS_SCORE, Vector3(30.0f, 60.0f, 0.0f));
    }
    // A ball is in one of three lists: in play, held by the magnet or waiting on the pad. Missing
    // one would leave a ball of another type and change the filter's answer.
    void AllBallsOfType(int type)
    {
        for (Ball* ball : game.balls)
            ball->type.type = type;
        for (const MagnetHold& hold : game.pad.magnetHeld)
            hold.ball->type.type = type;
        for (Ball* ball : game.pad.waiting)
            ball->type.type = type;
    }
};

TEST_F(FilterDrop, ThreeFallingItemsStopEveryDrop)
{
    ItemsFalling(3);
    for (int id = 1; id <= 31; ++id)
        EXPECT_EQ(game.FilterDrop(id), 0) << id;
    // The generator still stands at its starting state, so the refusal comes before any draw.
    EXPECT_EQ(Random::Program().State(), 1u);
    // A fourth item shows that the limit means three or more, not exactly three.
    ItemsFalling(1);
    EXPECT_EQ(game.FilterDrop(POWER_BONUS_SCORE), 0);
}

TEST_F(FilterDrop, OtherIdsAreKept)
{
    // Two items are the most that can fall with the filter still letting a drop through.
    ItemsFalling(2);
    for (int id : {3, 4, 7, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30})
        EXPECT_EQ(game.FilterDrop(id), id) << id;
    EXPECT_EQ(Random::Program().State(), 1u);
}

TEST_F(FilterDrop, BallMakersAreKeptOneTimeInFour)
{
    for (int id : {POWER_PAD_BALL_SPAWNER, POWER_MULTI_BALL}) {
        SeekNext([](int n) { return n % 4 == 0; });
        EXPECT_EQ(game.FilterDrop(id), id);
        SeekNext([](int n) { return n % 4 != 0; });
        EXPECT_EQ(game.FilterDrop(id), 0);
    }
}

TEST_F(FilterDrop, PadSizesTurnIntoEachOtherAtTheirLimits)
{
    EXPECT_EQ(game.FilterDrop(POWER_ENLARGE_PAD), POWER_ENLARGE_PAD);
    EXPECT_EQ(game.FilterDrop(POWER_MINI_PAD), POWER_MINI_PAD);
    // At width 5.75 a further enlarging becomes a shrinking, and at 2.25 the other way round.
    game.pad.SetWidth(5.75f);
    EXPECT_EQ(game.FilterDrop(POWER_ENLARGE_PAD), POWER_MINI_PAD);
    game.pad.SetWidth(2.25f);
    EXPECT_EQ(game.FilterDrop(POWER_MINI_PAD), POWER_ENLARGE_PAD);
}

struct SpeedCase {
    int id;
    float ballSpeedAboveNormal;
    // Either the id itself or the one it turns into.
    int kept; // when the coin lets the drop through
};
class FilterSpeed : public FilterDrop, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(FilterSpeed, HalfOfTheSpeedDropsFitTheSpeed)
{
    game.level.normalspeed = 35.0f;
    game.ballSpeed = 35.0f + GetParam().ballSpeedAboveNormal;
    // An even first number loses the drop at any speed, so this needs no expected value per case.
    SeekNext([](int n) { return n % 2 == 0; });
    EXPECT_EQ(game.FilterDrop(GetParam().id), 0);
    // Two odd numbers in a row let both the drop and its turned form through.
    while (!(Peek(0) % 2 == 1 && Peek(1) % 2 == 1))
        Random::Program().Next();
    EXPECT_EQ(game.FilterDrop(GetParam().id), GetParam().kept);
}

// The pairs sit on both sides of each limit: 5 stays at 20 above normal but turns into 6 at 21,
// and 6 stays at 10 but turns into 5 at 9.
INSTANTIATE_TEST_SUITE_P(Speeds, FilterSpeed,
                         ::testing::Values(SpeedCase{5, 20.0f, 5}, SpeedCase{5, 21.0f, 6}, SpeedCase{6, 10.0f, 6},
                                           SpeedCase{6, 9.0f, 5}, SpeedCase{6, 30.0f, 6},
                                           SpeedCase{5, 0.0f, 5}));

struct LifeCase {
    int lives;
    int below; // kept when rand() % 10 is below this
    // The id given in place of the extra life; unused where below is 10, as each c from 0 to 9 is
    // then kept.
    int otherwise;
};
class FilterExtraLife : public FilterDrop, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(FilterExtraLife, IsRarerWithMoreLives)
{
    game.lives = GetParam().lives;
    game.ballSpeed = game.level.normalspeed; // a turned SpeedyBalls fits
    // Trying all ten remainders pins the chance exactly: with 3 lives, c of 0, 1 and 2 keep the
    // extra life and 3 to 9 give 5.
    for (int c = 0; c < 10; ++c) {
        SeekNext([c](int n) { return n % 10 == c; });
        const bool kept = GetParam().below > c;
        if (!kept && GetParam().otherwise == POWER_SPEEDY_BALLS) {
            // The turned SpeedyBalls draws its own coin: make it odd.
            while (!(Peek(0) % 10 == c && Peek(1) % 2 == 1))
                Random::Program().Next();
        }
        EXPECT_EQ(game.FilterDrop(POWER_EXTRA_LIFE), kept ? POWER_EXTRA_LIFE : GetParam().otherwise)
            << "lives " << GetParam().lives << " c " << c;
    }
}

// Lives of 0 and -1 keep every extra life, and 9 lives do no worse than 5: the chance stays at one
// in ten.
INSTANTIATE_TEST_SUITE_P(Lives, FilterExtraLife,
                         ::testing::Values(LifeCase{0, 10, 0}, LifeCase{-1, 10, 0}, LifeCase{1, 5, 11},
                                           LifeCase{2, 4, 11}, LifeCase{3, 3, 5}, LifeCase{4, 2, 5},
                                           LifeCase{5, 1, 5}, LifeCase{9, 1, 5}));

TEST_F(FilterDrop, NormalPadOnlyForAChangedPad)
{
    EXPECT_EQ(game.FilterDrop(POWER_NORMAL_PAD), POWER_GRAVITY_PAD);
    // A small deviation still counts as the normal width of 4: 0.05 is ignored, while 0.2 above or
    // 0.15 below is a change.
    game.pad.SetWidth(4.05f);
    EXPECT_EQ(game.FilterDrop(POWER_NORMAL_PAD), POWER_GRAVITY_PAD);
    game.pad.SetWidth(4.2f);
    EXPECT_EQ(game.FilterDrop(POWER_NORMAL_PAD), POWER_NORMAL_PAD);
    game.pad.SetWidth(3.85f);
    EXPECT_EQ(game.FilterDrop(POWER_NORMAL_PAD), POWER_NORMAL_PAD);
    // Each change is undone before the next, so that magnet, weapon and gravity are each shown to
    // be enough alone.
    game.pad.SetWidth(4.0f);
    game.pad.StartMagnet();
    EXPECT_EQ(game.FilterDrop(POWER_NORMAL_PAD), POWER_NORMAL_PAD);
    game.pad.magnetTime = 0.0f;
    game.pad.SetWeapon(3, 1, 0.3f);
    EXPECT_EQ(game.FilterDrop(POWER_NORMAL_PAD), POWER_NORMAL_PAD);
    game.pad.SetWeapon(0, 0, 0.0f);
    game.pad.StartGravity(1.0f);
    EXPECT_EQ(game.FilterDrop(POWER_NORMAL_PAD), POWER_NORMAL_PAD);
}

struct BallTypeCase {
    int allBalls; // type of every ball
    int id;
    int result;
};
class FilterBallType : public FilterDrop, public ::testing::WithParamInterface<BallTypeCase> {};

TEST_P(FilterBallType, FitsTheBallsInPlayHeldAndWaiting)
{
    AddBall();
    AddHeldBall(Vector3(1.0f, 1.0f, 0.0f));
    AddWaitingBall();
    // Must follow the three Add calls, since it only changes balls that already exist.
    AllBallsOfType(GetParam().allBalls);
    EXPECT_EQ(game.FilterDrop(GetParam().id), GetParam().result);
}

// A drop the balls would gain nothing from becomes 16, and 16 itself becomes 18 when every ball
// has type 0. For example, 17 with all balls of type 1 gives 16, but with type 3 it stays 17.
INSTANTIATE_TEST_SUITE_P(
    Types, FilterBallType,
    ::testing::Values(BallTypeCase{0, 16, 18}, BallTypeCase{1, 16, 16}, BallTypeCase{3, 18, 16},
                      BallTypeCase{4, 18, 16}, BallTypeCase{0, 18, 18}, BallTypeCase{1, 17, 16},
                      BallTypeCase{2, 17, 16}, BallTypeCase{3, 17, 17}, BallTypeCase{5, 19, 16},
                      BallTypeCase{6, 19, 16}, BallTypeCase{0, 19, 19}));

TEST_F(FilterDrop, OneOddBallIsEnough)
{
    AddBall();
    // The balls now differ, so neither drop is useless for all of them and both ids stay as they
    // are.
    AddWaitingBall()->type.type = 3;
    EXPECT_EQ(game.FilterDrop(POWER_NORMAL_BALL), POWER_NORMAL_BALL);
    EXPECT_EQ(game.FilterDrop(POWER_ACID_BALL), POWER_ACID_BALL);
}

TEST_F(FilterDrop, BallTypeDropsWithNoBallAnywhereGiveNothing)
{
    // The level-end phase or the frame of a lost ball: no ball in play, none
    // on the pad. Normal and acid would hand the drop back and forth.
    for (int id : {16, 17, 18, 19})
        EXPECT_EQ(game.FilterDrop(id), 0) << id;
}

TEST_F(FilterDrop, RandomBrickDropsThroughTheFilter)
{
    // A destroyed "Random" brick asks the ladder, then the filter. A ball
    // waits on the pad, so the frame takes no life.
    AddWaitingBall();
    Matrix4 at;
    at.m[12] = 30.0f;
    at.m[13] = 50.0f;
    game.AddBrick(0, kPlain, at, "Random", 0);
    game.bricks.back()->local = at;
    // A delay of 0 lets the single Update below remove the brick and drop its item.
    game.bricks.back()->StartDeath(0.0f);
    PowerUpFactory::TimeSinceDrop() = 12.0f;
    // 41 % 31 + 1 = 11: MiniPad, kept by a pad of half width 4.
    game.Update(0.01f);
    EXPECT_TRUE(game.bricks.empty());
    // Stops the test here if nothing fell, because front() on an empty list is undefined.
    ASSERT_EQ(game.items.size(), 1u);
    EXPECT_EQ(game.items.front()->powerId, POWER_MINI_PAD);
    EXPECT_EQ(Exactly("SpawnPowerUp " + std::to_string(game.items.front()->id) + " 11"), 1);
}

} // namespace
