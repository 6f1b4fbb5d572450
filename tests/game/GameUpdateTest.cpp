/*
 * Runs whole game frames and checks the state they leave together with the exact text of the
 * listener calls they cause. The fixture loads the brick types, attaches a recorder, adds one
 * brick out of the way and puts a ball on the pad. Tests then set up balls, bricks and timers,
 * partly by writing to the game's own fields, and step time with Frame. Place follows the adding
 * of bricks: it resets the group transforms and clears the record. Many expected positions rest on
 * the starting ball speed of 35, which makes 0.1 s about 3.5 units.
 */
#include "game/Game.h"
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/DropItem.h"
#include "game/PowerUpFactory.h"

#include "LogCapture.h"
#include "RecordingListener.h"
#include "WorkingFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Brick types of the shipped description.
constexpr int kPlain = 0;
// Balls hit this type again and again without removing it, so it serves as a lasting obstacle.
constexpr int kSteel = 2;
constexpr int kGlass = 3;
constexpr int kBomb = 5;

// The translation sits in elements 12 to 14, which is why the tests read a brick's x back from
// m[12].
Matrix4 At(float x, float y, float z = 0.0f)
{
    Matrix4 m;
    m.SetIdentity();
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

std::string Id(int id)
{
    return std::to_string(id);
}

// A game with the shipped brick types and a recording listener, one plain
// brick in the top corner that no test ball reaches, so that the level is
// never over, and a ball waiting on the pad.
class GameFrame : public ::testing::Test {
protected:
    GameFrame()
    {
        {
            // The path in Load is relative, so the source folder has to be the working folder
            // while it runs. The inner block ends this object's life right after the load.
            WorkingFolder here(VORLIX_SOURCE_DIR);
            game.description.Load("data/gamedescription.game");
        }
        game.AttachListener(&listener);
        keeper = AddBrick(kPlain, 56.0f, 71.0f);
        // A ball waits on the pad, so no frame gives a new one.
        game.pad.AttachBall(Ball::Create());
        Place();
    }

    // The id 0 passed on is not the one the brick gets: the pool gives its own, so tests read
    // brick->id from the result. The game adds new bricks at the end of its list, which makes
    // back() the new one.
    Brick* AddBrick(int type, float x, float y, const char* drop = "", int group = 0)
    {
        game.AddBrick(0, type, At(x, y), drop, group);
        return game.bricks.back();
    }
    // As a level load does once its bricks are made.
    void Place()
    {
        game.ResetGroupTransforms();
        listener.calls.clear();
    }
    // Puts the ball straight into the list, so the listener hears nothing of it. The velocity
    // serves as a direction: a ball added with length 1 still moves at the game's ball speed.
    Ball* AddBall(float x, float y, float vx, float vy)
    {
        Ball* ball = Ball::Create();
        ball->SetPosition(Vector3(x, y, 0.0f));
        ball->SetVelocity(Vector3(vx, vy, 0.0f));
        game.balls.push_back(ball);
        return ball;
    }
    // The calls of one frame.
    std::vector<std::string> Frame(float dt)
    {
        // Clearing comes before the update, so calls made by commands between two frames are lost
        // unless the test has read them.
        listener.calls.clear();
        game.Update(dt);
        return listener.calls;
    }
    // Calls of that operation only.
    static std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& operation)
    {
        // The space after the operation is part of the comparison, so a longer operation name that
        // merely begins the same way is not taken.
        std::vector<std::string> kept;
        for (const std::string& call : calls)
            if (call.compare(0, operation.size() + 1, operation + " ") == 0)
                kept.push_back(call);
        return kept;
    }

    // Declared before the game, so it is constructed earlier and destroyed later and covers the
    // game's whole life.
    LogCapture log;
    Game game{nullptr};
    RecordingListener listener;
    Brick* keeper = nullptr;
};

TEST_F(GameFrame, PauseBitTogglesAndAPausedFrameMovesNothing)
{
    Ball* ball = AddBall(30.0f, 30.0f, 0.0f, 1.0f);
    Brick* steel = AddBrick(kSteel, 40.0f, 40.0f);
    Place();
    game.SetInputFlags(GAME_INPUT_PAUSE);
    // The pause takes hold in the very frame that reads the bit: the ball is still at exactly 30
    // afterwards.
    Frame(0.1f);
    EXPECT_TRUE(game.paused);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Frame(0.1f).empty());
    EXPECT_TRUE(game.paused);
    EXPECT_EQ(ball->position.y, 30.0f);
    EXPECT_EQ(game.levelTime, 0.0f);
    // The speed stays at its starting value too, so the level's acceleration rests during a pause.
    EXPECT_EQ(game.ballSpeed, 35.0f);
    EXPECT_EQ(steel->GetMatrix().m[12], 40.0f);

    game.SetInputFlags(GAME_INPUT_PAUSE);
    Frame(0.1f);
    EXPECT_FALSE(game.paused);
    // At speed 35 a frame of 0.1 s takes the ball from 30 to about 33.5. The frame that ends the
    // pause therefore already moves the game.
    EXPECT_GT(ball->position.y, 33.0f);
    EXPECT_FLOAT_EQ(game.levelTime, 0.1f);
    // The bits act once.
    Frame(0.1f);
    EXPECT_FALSE(game.paused);
    EXPECT_EQ(game.inputFlags, 0);
}

// One wall for each case. The balls start 1.5 to 2 units from the plane and travel about 3.5 in
// the frame, so they reach the wall and have too little way left to meet another one.
struct WallCase {
    const char* name;
    float x, y, vx, vy;
    // The wall's plane for a ball of radius 1 and the axis it stops.
    float plane;
    bool vertical;
};

class WallBounce : public GameFrame, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallBounce, TurnsTheBallBackOnceAndTellsTheListener)
{
    const WallCase& c = GetParam();
    Ball* ball = AddBall(c.x, c.y, c.vx, c.vy);
    const int id = ball->id;
    EXPECT_EQ(Frame(0.1f), std::vector<std::string>{"BallHitWall " + Id(id)});
    if (c.vertical) {
        // The product of the new and the old speed is negative exactly when the direction has
        // turned round.
        EXPECT_LT(ball->velocity.x * c.vx, 0.0f);
        // Multiplying by the reversed starting direction lets one check serve both sides: for the
        // left wall it means x >= 1.5, for the right wall x <= 61.
        EXPECT_GE((ball->position.x - c.plane) * -c.vx, 0.0f) << "the ball stays in the field";
    } else {
        EXPECT_LT(ball->velocity.y * c.vy, 0.0f);
        EXPECT_GE((ball->position.y - c.plane) * -c.vy, 0.0f);
    }
    EXPECT_EQ(game.balls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Walls, WallBounce,
                         ::testing::Values(WallCase{"left", 3.0f, 40.0f, -1.0f, 0.0f, 1.5f, true},
                                           WallCase{"right", 59.5f, 40.0f, 1.0f, 0.0f, 61.0f, true},
                                           WallCase{"top", 30.0f, 72.0f, 0.0f, 1.0f, 74.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFrame, BarrierTurnsBackAsManyBallsAsItHasCharges)
{
    // One charge for two balls that fall side by side. The first in the list is handled first and
    // uses it up.
    game.barrierCount = 1;
    Ball* first = AddBall(40.0f, 6.0f, 0.0f, -1.0f);
    Ball* second = AddBall(50.0f, 6.0f, 0.0f, -1.0f);
    const int a = first->id, b = second->id;
    EXPECT_EQ(Frame(0.1f), std::vector<std::string>{"BallHitWall " + Id(a)});
    EXPECT_EQ(game.barrierCount, 0);
    EXPECT_GT(first->velocity.y, 0.0f);
    EXPECT_LT(second->position.y, 3.5f) << "no charge left for the second ball";
    // The second ball falls about 3.5 units a frame, from 6 to 2.5 and then to about -1, which
    // brings no event yet. The third frame reports the loss.
    EXPECT_TRUE(Frame(0.1f).empty());
    // Lost below the field: BallLost first, while the ball is still in play.
    EXPECT_EQ(Frame(0.1f), (std::vector<std::string>{"BallLost " + Id(b), "BallRemoved " + Id(b)}));
    EXPECT_EQ(game.balls, std::list<Ball*>{first});
    EXPECT_FALSE(game.noBallLost);
    // The ball is read after it has left the list, so its object must outlast its time in play.
    EXPECT_FALSE(second->alive);
}

// The barrier's charge is used only when its contact is the one answered:
// an earlier brick, or the pad (whose contact replaces the walls'), keeps it.
class BarrierBehind : public GameFrame, public ::testing::WithParamInterface<bool> {};

// In 0.2 s the ball travels about 7 units, so its way down leads past the brick at height 4, or
// past the pad, towards the barrier behind.
TEST_P(BarrierBehind, KeepsItsChargeWhenAnotherContactIsAnswered)
{
    const bool brickInFront = GetParam();
    game.barrierCount = 1;
    const float x = brickInFront ? 45.0f : game.pad.position.x;
    Brick* steel = brickInFront ? AddBrick(kSteel, x, 4.0f) : nullptr;
    Place();
    Ball* ball = AddBall(x, brickInFront ? 8.0f : 10.0f, 0.0f, -1.0f);
    const std::vector<std::string> calls = Frame(0.2f);
    // A second entry would mean that the barrier had answered as well. The check has to stop the
    // test, because calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u);
    if (brickInFront)
        EXPECT_EQ(calls[0], "BallHitBrick " + Id(steel->id) + " " + Id(ball->id));
    else
        EXPECT_EQ(calls[0], "BallHitPad " + Id(ball->id) + " pad");
    EXPECT_EQ(game.barrierCount, 1);
    EXPECT_GT(ball->velocity.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, BarrierBehind, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Brick" : "Pad"; });

TEST_F(GameFrame, NoBallBouncesMoreThanFiveTimesInAFrame)
{
    // Six balls in a slot two units wide between the left wall and a steel
    // column: a long frame would give each a dozen contacts.
    for (int i = 0; i < 13; ++i)
        AddBrick(kSteel, 7.0f, 28.0f + 2.0f * float(i));
    Place();
    std::map<int, int> contacts;
    std::vector<Ball*> trapped;
    // The six starting heights run from 33 to 50.5, all beside the column, whose bricks stand from
    // 28 to 52, so no ball can leave the slot sideways above or below it.
    for (int i = 0; i < 6; ++i)
        trapped.push_back(AddBall(2.5f, 33.0f + 3.5f * float(i), -1.0f, 0.0f));
    // In 0.5 s a ball could travel 17.5 units, many times the width of the slot, so it is the
    // limit and not the distance that ends the bouncing.
    for (const std::string& call : Frame(0.5f)) {
        const size_t space = call.find(' ');
        const std::string operation = call.substr(0, space);
        ASSERT_TRUE(operation == "BallHitWall" || operation == "BallHitBrick") << call;
        // The ball's id is the last number in both forms: "BallHitWall 3" and "BallHitBrick 12 3"
        // both give 3.
        const std::string ball = operation == "BallHitWall" ? call.substr(space + 1) : call.substr(call.rfind(' ') + 1);
        ++contacts[std::stoi(ball)];
    }
    ASSERT_EQ(contacts.size(), 6u);
    for (const auto& entry : contacts)
        EXPECT_EQ(entry.second, 5) << "ball " << entry.first;
    for (const Ball* ball : trapped) {
        // A ball that has used up its five contacts must still not end beyond the wall or the
        // column.
        EXPECT_GE(ball->position.x, 1.5f - 1e-3f);
        EXPECT_LE(ball->position.x, 4.0f);
    }
}

TEST_F(GameFrame, ExplosionsSpreadFromBrickToBrickOverFrames)
{
    Brick* bomb = AddBrick(kBomb, 20.0f, 50.0f);
    Brick* second = AddBrick(kPlain, 26.0f, 50.0f);
    // A radius makes the plain brick explode in its turn. The third brick is 12 units from the
    // bomb, outside its radius of 8, so it can be reached through this one alone.
    second->explosionRadius = 8.0f;
    Brick* third = AddBrick(kPlain, 32.0f, 50.0f);
    Brick* glass = AddBrick(kGlass, 23.0f, 50.0f);
    Place();
    // The ids are noted now because the bricks are gone from the game when the texts are compared.
    const int bombId = bomb->id, secondId = second->id, thirdId = third->id;
    ASSERT_EQ(bomb->explosionRadius, 8.0f);

    game.Explode(Vector3(20.0f, 50.0f, 0.0f), 0.5f, 0.0f);
    // This Explode is reported at once, outside a frame, and the next Frame would clear it, so the
    // calls are gathered in a list of their own.
    std::vector<std::string> calls = listener.calls;
    std::vector<int> removedAtFrame;
    for (int frame = 1; frame <= 30; ++frame) {
        for (const std::string& call : Frame(1.0f / 60.0f)) {
            calls.push_back(call);
            if (call.rfind("RemoveBrick", 0) == 0)
                removedAtFrame.push_back(frame);
        }
    }
    // A brick that explodes reports its explosion before its own removal, and its neighbour
    // follows only after that.
    EXPECT_EQ(calls, (std::vector<std::string>{"Explode 20 50 0 0.5 0", "Explode 20 50 0 8 0",
                                               "RemoveBrick " + Id(bombId), "Explode 26 50 0 8 0",
                                               "RemoveBrick " + Id(secondId), "RemoveBrick " + Id(thirdId)}));
    // Each explosion reaches 6 units: 0.12 s later.
    ASSERT_EQ(removedAtFrame.size(), 3u);
    EXPECT_EQ(removedAtFrame[0], 1);
    // 0.12 s is 7.2 frames of 1/60 s, so the next brick goes in the eighth frame.
    EXPECT_EQ(removedAtFrame[1] - removedAtFrame[0], 8);
    EXPECT_EQ(removedAtFrame[2] - removedAtFrame[1], 8);
    // The bomb gives 20 and the plain bricks 10 each. Counter 0 counts the destroyed bricks.
    EXPECT_EQ(game.score, 20 + 10 + 10);
    EXPECT_EQ(game.counters.Get(0), 3);
    // Light bricks are not touched by explosions.
    EXPECT_EQ(game.bricks, (std::list<Brick*>{keeper, glass}));
}

TEST_F(GameFrame, DelayedHitsFromAnExplosionTakeOneHitPoint)
{
    Brick* plain = AddBrick(kPlain, 20.0f, 50.0f);
    Brick* tough = AddBrick(1, 24.0f, 50.0f);
    Place();
    // Both bricks are 2 units from the centre, inside the radius of 3. The last argument is the
    // delay in seconds.
    game.Explode(Vector3(22.0f, 50.0f, 0.0f), 3.0f, 0.25f);
    EXPECT_EQ(tough->hp, 2);
    // Twelve frames make 0.2 s, short of the delay; the six that follow bring the total to 0.3 s.
    for (int frame = 0; frame < 12; ++frame)
        Frame(1.0f / 60.0f);
    EXPECT_EQ(std::count(game.bricks.begin(), game.bricks.end(), plain), 1) << "0.25 s not over yet";
    for (int frame = 0; frame < 6; ++frame)
        Frame(1.0f / 60.0f);
    EXPECT_EQ(std::count(game.bricks.begin(), game.bricks.end(), plain), 0);
}

// Points go into the score divided by 100 with the fraction dropped: 1000 gives 10 and 99 gives 0.
// A negative value takes nothing away, so -100 gives 0 as well, though the brick is still counted.
// During the level end neither the score nor the counter moves.
struct ScoreCase {
    int points;
    bool levelEnd;
    int score;
    int counted;
};

class DestroyedBrickScore : public GameFrame, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(DestroyedBrickScore, AddsAHundredthOfItsPointsOutsideTheLevelEnd)
{
    const ScoreCase& c = GetParam();
    Brick* brick = AddBrick(kPlain, 30.0f, 50.0f);
    Place();
    // Replaces the points that came with the brick type, so the result depends on the case alone.
    brick->points = c.points;
    game.levelEnd = c.levelEnd;
    game.Explode(Vector3(30.0f, 50.0f, 0.0f), 0.5f, 0.0f);
    Frame(1.0f / 60.0f);
    EXPECT_EQ(std::count(game.bricks.begin(), game.bricks.end(), brick), 0);
    EXPECT_EQ(game.score, c.score);
    EXPECT_EQ(game.counters.Get(0), c.counted);
}

INSTANTIATE_TEST_SUITE_P(Points, DestroyedBrickScore,
                         ::testing::Values(ScoreCase{1000, false, 10, 1}, ScoreCase{99, false, 0, 1},
                                           ScoreCase{-100, false, 0, 1}, ScoreCase{1000, true, 0, 0}));

TEST_F(GameFrame, DestroyedBrickDropsItsItemAtItsCentreBeforeItIsRemoved)
{
    Brick* brick = AddBrick(kPlain, 30.0f, 50.0f, "ExtraLife");
    Place();
    const int id = brick->id;
    // Copied before the explosion, since the brick has left the game when the item is compared
    // with it.
    const Vector3 centre = brick->centre;
    game.Explode(Vector3(30.0f, 50.0f, 0.0f), 0.5f, 0.0f);
    const std::vector<std::string> calls = Frame(1.0f / 60.0f);
    ASSERT_EQ(game.items.size(), 1u);
    const DropItem* item = game.items.front();
    // The item must be announced before the brick goes, so a listener hears of the drop while the
    // brick is still known to it.
    EXPECT_EQ(calls, (std::vector<std::string>{"SpawnPowerUp " + Id(item->id) + " 2", "RemoveBrick " + Id(id)}));
    EXPECT_NEAR(item->position.x, centre.x, 1e-4f);
    EXPECT_NEAR(item->position.y, centre.y, 0.5f);
}

TEST_F(GameFrame, BallHitsBrickAndTheBrickDiesOnItsLastHitPoint)
{
    Brick* brick = AddBrick(kPlain, 30.0f, 50.0f);
    Place();
    // The ball's centre would get from 46 to about 49.5, less than its radius of 1 from the
    // brick's centre, so the contact falls within this one frame.
    Ball* ball = AddBall(30.0f, 46.0f, 0.0f, 1.0f);
    const std::vector<std::string> calls = Frame(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"BallHitBrick " + Id(brick->id) + " " + Id(ball->id),
                                               "RemoveBrick " + Id(brick->id)}));
    EXPECT_LT(ball->velocity.y, 0.0f);
    // A brick reset just before does not lend the ball a speed of its own.
    EXPECT_NEAR(ball->velocity.Length(), 35.0f, 1.0f);
    EXPECT_EQ(game.score, 10);
}

TEST_F(GameFrame, ListenerThatStopsAnEventKeepsItFromTheNextButNotTheHit)
{
    RecordingListener second("second");
    game.AttachListener(&second);
    listener.refuse.insert("BallHitBrick");
    Brick* brick = AddBrick(1, 30.0f, 50.0f);
    Place();
    // Place clears the fixture's recorder alone; what this second one heard on being attached and
    // from AddBrick has to be dropped here.
    second.calls.clear();
    AddBall(30.0f, 46.0f, 0.0f, 1.0f);
    Frame(0.1f);
    EXPECT_EQ(Only(listener.calls, "BallHitBrick").size(), 1u);
    EXPECT_TRUE(second.calls.empty());
    // A listener's false ends the passing on of the event and nothing else: the brick has still
    // lost its hit point.
    EXPECT_EQ(brick->hp, 2);
}

TEST_F(GameFrame, GravityBeamPullsFarBallsAtItsEnergysCost)
{
    game.pad.StartGravity(12000.0f);
    // Far from the pad: pulled along the unit direction times 300, and the
    // beam pays for it in each pass the ball makes.
    Ball* far = AddBall(30.0f, 40.0f, 1.0f, 0.0f);
    game.SetInputFlags(GAME_INPUT_GRAVITY);
    EXPECT_TRUE(Frame(0.1f).empty());
    EXPECT_TRUE(game.gravityPull);
    EXPECT_TRUE(game.pad.gravityActive);
    // A far ball costs 1200 a second, so 0.1 s takes 120 and leaves 11880.
    EXPECT_FLOAT_EQ(game.pad.energy, 12000.0f - 0.1f * 1200.0f);
    EXPECT_LT(far->velocity.y, 0.0f) << "bent towards the pad below";

    // The bit acts for one frame only.
    Frame(0.1f);
    EXPECT_FALSE(game.gravityPull);
    EXPECT_FALSE(game.pad.gravityActive);
    EXPECT_FLOAT_EQ(game.pad.energy, 12000.0f - 0.1f * 1200.0f);
}

TEST_F(GameFrame, GravityBeamCostsNothingWithinThePadsHalfWidth)
{
    game.pad.StartGravity(12000.0f);
    // The ball is about 2.2 units from the pad and moves some 0.35 in the short frame, so it stays
    // near. The beam counts as active there without using energy.
    AddBall(game.pad.position.x + 1.0f, game.pad.position.y + 2.0f, 0.0f, 1.0f);
    game.SetInputFlags(GAME_INPUT_GRAVITY);
    Frame(0.01f);
    EXPECT_TRUE(game.pad.gravityActive);
    EXPECT_EQ(game.pad.energy, 12000.0f);
}

TEST_F(GameFrame, GravityBeamGoesWhenItsEnergyIsUsedUp)
{
    game.pad.StartGravity(50.0f);
    AddBall(30.0f, 40.0f, 1.0f, 0.0f);
    game.SetInputFlags(GAME_INPUT_GRAVITY);
    Frame(0.1f);
    // The energy is not held at 0: a pull that costs about 120 takes the 50 below it. The pad
    // loses the beam in the same frame.
    EXPECT_LT(game.pad.energy, 0.0f);
    EXPECT_FALSE(game.pad.hasGravity);
    // Without the beam the bit pulls nothing.
    game.SetInputFlags(GAME_INPUT_GRAVITY);
    Frame(0.1f);
    EXPECT_FALSE(game.gravityPull);
}

struct EmptyBeamCase {
    const char* name;
    // Energy at the start of the frame that uses it up; the frame of 1/8 s
    // costs a far ball 150.
    float energy;
};

class EmptyBeam : public GameFrame, public ::testing::WithParamInterface<EmptyBeamCase> {};

// With the gravity bit held every frame, the beam bends the ball while it has
// energy and not once the energy is gone, whether it ran out to exactly 0 or
// below.
TEST_P(EmptyBeam, NoLongerBendsTheBall)
{
    // An eighth of a second is exact in binary, so 0.125 * 1200 is exactly 150 and the first case
    // ends on 0 itself and not just beside it.
    constexpr float kStep = 0.125f;
    game.pad.StartGravity(GetParam().energy);
    Ball* ball = AddBall(30.0f, 40.0f, 1.0f, 0.0f);
    game.SetInputFlags(GAME_INPUT_GRAVITY);
    Frame(kStep);
    ASSERT_LE(game.pad.energy, 0.0f);
    ASSERT_LT(ball->velocity.y, -1.0f) << "the beam pulled while it had energy";

    for (int frame = 0; frame < 4; ++frame) {
        Vector3 before = ball->velocity;
        // The ball's speed grows from frame to frame, so the directions are compared at length 1.
        before.Normalize();
        // The game clears the bits after use; holding the key means setting the bit again before
        // each frame.
        game.SetInputFlags(GAME_INPUT_GRAVITY);
        Frame(kStep);
        EXPECT_FALSE(game.pad.gravityActive) << "frame " << frame;
        // The ball keeps its direction: only the level's own gravity (0.05)
        // still acts.
        Vector3 after = ball->velocity;
        after.Normalize();
        EXPECT_NEAR(after.x, before.x, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(after.y, before.y, 1e-3f) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Energies, EmptyBeam,
                         ::testing::Values(EmptyBeamCase{"RunsOutToZero", 150.0f},
                                           EmptyBeamCase{"RunsOutBelowZero", 100.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFrame, GravityBitWithoutTheBeamPullsNothing)
{
    AddBall(30.0f, 40.0f, 1.0f, 0.0f);
    game.SetInputFlags(GAME_INPUT_GRAVITY);
    Frame(0.1f);
    EXPECT_FALSE(game.gravityPull);
    EXPECT_FALSE(game.pad.gravityActive);
}

TEST_F(GameFrame, DroidBouncesFallingBallsOnlyWhileItPlays)
{
    game.MovePad(-1.0f); // far to the left, out of the way
    Ball* ball = AddBall(40.0f, 9.0f, 0.0f, -1.0f);
    game.droid.position.x = 40.0f;
    game.droidTime = 5.0f;
    // The droid's contact uses the same event as the pad's, and the name at its end tells them
    // apart.
    EXPECT_EQ(Frame(0.1f), std::vector<std::string>{"BallHitPad " + Id(ball->id) + " droid"});
    EXPECT_GT(ball->velocity.y, 0.0f);
    EXPECT_EQ(game.counters.Get(4), 0) << "only the pad's contacts count";

    // Without droid time the same fall goes through.
    ball->SetPosition(Vector3(40.0f, 9.0f, 0.0f));
    ball->SetVelocity(Vector3(0.0f, -35.0f, 0.0f));
    game.droidTime = 0.0f;
    EXPECT_TRUE(Frame(0.1f).empty());
    EXPECT_LT(ball->velocity.y, 0.0f);
}

TEST_F(GameFrame, DyingBallIsRemovedWithoutBeingLost)
{
    Ball* ball = AddBall(30.0f, 40.0f, 0.0f, 1.0f);
    const int id = ball->id;
    ball->StartDying(0.05f);
    EXPECT_TRUE(Frame(0.1f).empty()) << "its time runs out in this step";
    // A ball whose time has run out stays in the list until the next frame, which removes it. No
    // BallLost comes first.
    EXPECT_EQ(Frame(0.1f), std::vector<std::string>{"BallRemoved " + Id(id)});
    EXPECT_TRUE(game.balls.empty());
    EXPECT_FALSE(ball->alive);
    // Dying does not count as a loss, unlike falling below the field.
    EXPECT_TRUE(game.noBallLost);
}

// Only a drop item named exactly "Random" is adapted to the game, and the
// adaptation drops nothing while three items fall; "Random power" always
// drops its power.
TEST_F(GameFrame, OnlyRandomDropsAreFilteredByTheGame)
{
    for (int i = 0; i < 3; ++i)
        game.SpawnPowerUp(0, 2, Vector3(10.0f + 5.0f * float(i), 70.0f, 0.0f));
    Brick* random = AddBrick(kPlain, 20.0f, 50.0f, "Random");
    Brick* power = AddBrick(kPlain, 40.0f, 50.0f, "Random power");
    Place();
    // The factory keeps this time outside the game object, so the test sets it and does not depend
    // on what ran before.
    PowerUpFactory::TimeSinceDrop() = 12.0f;
    game.Explode(Vector3(20.0f, 50.0f, 0.0f), 0.5f, 0.0f);
    game.Explode(Vector3(40.0f, 50.0f, 0.0f), 0.5f, 0.0f);
    const std::vector<std::string> calls = Only(Frame(1.0f / 60.0f), "SpawnPowerUp");
    // Three items were falling already and one came: the "Random" brick broke without dropping
    // anything.
    ASSERT_EQ(game.items.size(), 4u);
    const DropItem* dropped = game.items.back();
    EXPECT_EQ(calls, std::vector<std::string>{"SpawnPowerUp " + Id(dropped->id) + " 31"});
    // The listener is told the requested id, 31, while powerId holds the different power that was
    // chosen for the item.
    EXPECT_EQ(dropped->requestedPowerId, 31);
    EXPECT_NE(dropped->powerId, 31);
    EXPECT_EQ(std::count(game.bricks.begin(), game.bricks.end(), random), 0);
    EXPECT_EQ(std::count(game.bricks.begin(), game.bricks.end(), power), 0);
}

TEST_F(GameFrame, SettersKeepTheirLimits)
{
    // The second argument is how long the speed lasts. A speed of 4 is raised to the lower limit
    // of 10.
    game.SetBallSpeed(4.0f, 10.0f);
    EXPECT_EQ(game.GetBallSpeed(), 10.0f);
    EXPECT_EQ(game.speedPowerTime, 10.0f);
    game.SetCrazyBallTime(15.0f);
    EXPECT_EQ(game.GetCrazyBallTime(), 10.0f);
    game.SetCrazyBallTime(-3.0f);
    EXPECT_EQ(game.GetCrazyBallTime(), 0.0f);
    game.SetDroidTime(25.0f);
    EXPECT_EQ(game.GetDroidTime(), 20.0f);
    game.SetDroidTime(-1.0f);
    EXPECT_EQ(game.GetDroidTime(), 0.0f);
    // A scale of 0 does not stop the game but brings back the normal scale of 1 with no time left
    // to run. Another scale, such as 0.5, starts 20 s.
    game.SetTimeScale(0.0f);
    EXPECT_EQ(game.timeScale, 1.0f);
    EXPECT_EQ(game.timeScaleTime, 0.0f);
    game.SetTimeScale(0.5f);
    EXPECT_EQ(game.timeScale, 0.5f);
    EXPECT_EQ(game.timeScaleTime, 20.0f);
}

TEST_F(GameFrame, TimersRunOutAndTheSpeedPowerEnds)
{
    AddBall(30.0f, 30.0f, 0.0f, 1.0f);
    game.SetTimeScale(2.0f);
    game.SetBallSpeed(80.0f, 0.15f);
    Frame(0.1f);
    // The acceleration counts the plain 0.1 s of the frame, although the time scale is 2.
    EXPECT_EQ(game.ballSpeed, 80.0f + 0.1f * game.level.acceleration);
    EXPECT_EQ(game.timeScale, 2.0f);
    Frame(0.1f);
    // The 0.15 s of the speed power end in this second frame. The normal speed has gone on growing
    // underneath it for 0.2 s, and the ball speed returns to that value and not to 35.
    EXPECT_FLOAT_EQ(game.ballSpeed, game.normalBallSpeed);
    EXPECT_FLOAT_EQ(game.normalBallSpeed, 35.0f + 0.2f * game.level.acceleration);
    game.timeScaleTime = 0.05f;
    Frame(0.1f);
    EXPECT_EQ(game.timeScale, 1.0f);
}

TEST_F(GameFrame, BallSizeIsTheFirstThatDiffersInPlayThenOnThePad)
{
    EXPECT_EQ(game.GetBallSize(), 1.0f);
    Ball* waiting = Ball::Create();
    // The fixture's ball is on the pad as well and has the normal size of 1, so the search has to
    // go past it.
    game.pad.AttachBall(waiting);
    waiting->SetSizeFactor(0.5f);
    waiting->SetSizeTime(3.0f);
    EXPECT_EQ(game.GetBallSize(), 0.5f);
    EXPECT_EQ(game.GetBallSizeTimeLeft(), 3.0f);
    Ball* inPlay = AddBall(30.0f, 30.0f, 0.0f, 1.0f);
    inPlay->SetSizeFactor(1.4f);
    EXPECT_EQ(game.GetBallSize(), 1.4f);
    // Size and time are looked up separately. The ball in play was given no size time, so the 3 s
    // still come from the one on the pad.
    EXPECT_EQ(game.GetBallSizeTimeLeft(), 3.0f);
}

TEST_F(GameFrame, BrickCommandsUseThePoolsIdsAndTellTheListenersFirst)
{
    EXPECT_TRUE(game.AddBrick(77, kPlain, At(30.0f, 40.0f), "GunPad", 3));
    Brick* brick = game.bricks.back();
    EXPECT_NE(brick->id, 77);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"AddBrick " + Id(brick->id) + " 0 GunPad 3"});

    EXPECT_TRUE(game.MoveBrick(brick->id, At(31.0f, 41.0f)));
    EXPECT_EQ(brick->GetMatrix().m[12], 31.0f);
    // MoveBrick changes the current matrix and leaves the starting one, from which
    // ResetGroupTransforms can put the brick back.
    EXPECT_EQ(brick->initial.m[12], 30.0f);
    EXPECT_FALSE(game.MoveBrick(1999, At(0.0f, 0.0f)));

    // A listener that looks at the game while it hears of the removal still
    // finds the brick there.
    struct Watcher : RecordingListener {
        Game* game = nullptr;
        bool live = false;
        bool RemoveBrick(int id) override
        {
            // Looks for the brick in the game's own list, so live becomes true only if the removal
            // has not happened yet.
            for (const Brick* b : game->bricks)
                live = live || b->id == id;
            // The base class still records the call and gives the answer.
            return RecordingListener::RemoveBrick(id);
        }
    } watcher;
    watcher.game = &game;
    game.AttachListener(&watcher);
    const int id = brick->id;
    listener.calls.clear();
    EXPECT_TRUE(game.RemoveBrick(id));
    EXPECT_TRUE(watcher.live);
    EXPECT_FALSE(brick->alive);
    EXPECT_EQ(log.Count("fdsf"), 0);
    // Removing an id that is already gone still answers true and still reaches the listeners; the
    // log line is the one sign of it.
    EXPECT_TRUE(game.RemoveBrick(id));
    EXPECT_EQ(log.Count("fdsf"), 1);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"RemoveBrick " + Id(id), "RemoveBrick " + Id(id)}));
}

TEST_F(GameFrame, ItemCommands)
{
    game.levelEnd = true;
    EXPECT_TRUE(game.SpawnPowerUp(99, 2, Vector3(10.0f, 40.0f, 0.0f)));
    ASSERT_EQ(game.items.size(), 1u);
    DropItem* item = game.items.front();
    EXPECT_TRUE(item->levelEndFlight);
    // The id is taken from the item, not from the 99 that was passed in.
    const int id = item->id;
    EXPECT_EQ(listener.calls, std::vector<std::string>{"SpawnPowerUp " + Id(id) + " 2"});
    listener.calls.clear();
    // An unknown item id also answers true, but here the listeners hear nothing, unlike with
    // RemoveBrick.
    EXPECT_TRUE(game.RemovePowerUp(id + 1));
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(game.RemovePowerUp(id));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"RemovePowerUp " + Id(id)});
    EXPECT_TRUE(game.items.empty());
    EXPECT_FALSE(item->alive);

    // No item with this id exists; counter 2 goes up for the call itself.
    game.ItemCaught(5);
    EXPECT_EQ(game.counters.Get(2), 1);
}

TEST_F(GameFrame, TextsAreCopiedAndTheCommandAnswersFalse)
{
    std::vector<LevelText> texts(1);
    texts[0].string = "Hello";
    // False is the normal answer of this command and does not mean that the texts were turned
    // down.
    EXPECT_FALSE(game.SetTexts(texts));
    texts[0].string = "changed";
    ASSERT_EQ(game.level.texts.size(), 1u);
    EXPECT_EQ(game.level.texts[0].string, "Hello");
}

TEST_F(GameFrame, InputBitsAreTheLowByte)
{
    // 0x104 has a bit above the low byte; cutting it off leaves 0x04.
    game.SetInputFlags(0x104);
    EXPECT_EQ(game.inputFlags, 0x04);
}

TEST_F(GameFrame, ContinueEndsTheLevelEndOnlyWhenBricksAndBallsAreGone)
{
    game.levelEnd = true;
    game.SetInputFlags(GAME_INPUT_CONTINUE);
    Frame(0.01f);
    EXPECT_TRUE(game.levelEnd) << "a brick is left";
    Brick::ReleaseList(game.bricks);
    Ball* ball = AddBall(30.0f, 30.0f, 0.0f, 1.0f);
    game.SetInputFlags(GAME_INPUT_CONTINUE);
    // A paused frame does not move the ball, so it is sure to be still in play when the level end
    // is checked.
    game.paused = true;
    Frame(0.01f);
    EXPECT_TRUE(game.levelEnd) << "a ball is left";
    // The list is emptied before the ball is given back, so the game never holds a ball that may
    // be handed out again.
    game.balls.clear();
    Ball::GiveBack(ball);
    game.SetInputFlags(GAME_INPUT_CONTINUE);
    Frame(0.01f);
    EXPECT_FALSE(game.levelEnd);
}

TEST_F(GameFrame, AnimatedGroupsCarryTheirBricks)
{
    AnimationTree& tree = game.level.animationTree;
    tree.AddNode(0);
    // AddNode returns the node's index, which serves both to reach the node's keys and to tie
    // group 2 to it.
    const int node = tree.AddNode(0);
    AnimationKey left, right;
    // A key's time is the length of its step: with 1 s from the left key to the right one, x runs
    // from -4 at 0 s through 0 at 0.5 s.
    left.m_time = right.m_time = 1.0f;
    left.qw = right.qw = 1.0f;
    left.x = -4.0f;
    right.x = 4.0f;
    tree.nodes[size_t(node)].animation.keys = {left, right};
    game.level.groups[2].animation = node;
    Brick* moving = AddBrick(kPlain, 30.0f, 50.0f, "", 2);
    Brick* still = AddBrick(kPlain, 30.0f, 40.0f, "", 0);
    Place();
    game.SetAnimationTime(0.0f);
    EXPECT_FLOAT_EQ(moving->GetMatrix().m[12], 26.0f);
    game.AdvanceAnimation(0.5f);
    EXPECT_FLOAT_EQ(moving->GetMatrix().m[12], 30.0f);
    // The frame moves the animation by dt times the time scale.
    game.SetTimeScale(0.5f);
    Frame(0.5f);
    // 0.5 s at scale 0.5 adds 0.25 s, which makes 0.75 s: -4 + 8 * 0.75 = 2, so the brick stands
    // at 32.
    EXPECT_FLOAT_EQ(moving->GetMatrix().m[12], 32.0f);
    // The velocity comes from the frame's own 0.5 s and not from the scaled 0.25 s: 2 units of
    // movement give 4 a second.
    EXPECT_FLOAT_EQ(moving->velocity.x * 0.5f, moving->displacement.x);
    EXPECT_FLOAT_EQ(still->GetMatrix().m[12], 30.0f);

    // The reset undoes the animation completely: the group returns to 0, the brick to its starting
    // place, and its velocity to 0.
    game.ResetGroupTransforms();
    EXPECT_EQ(moving->GetMatrix().m[12], 30.0f);
    EXPECT_EQ(moving->local.m[12], 30.0f);
    EXPECT_EQ(game.level.groups[2].GetMatrix().m[12], 0.0f);
    EXPECT_EQ(moving->velocity.x, 0.0f);
}

} // namespace
