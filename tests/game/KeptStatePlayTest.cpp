#include "game/Ball.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/DestructibleTally.h"
#include "game/Game.h"
#include "game/PowerUpFactory.h"

#include "core/Random.h"

#include "BrickPool.h"
#include "GroupMotion.h"
#include "LogCapture.h"
#include "RandomPlacement.h"
#include "RecordingListener.h"
#include "WorkingFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Play;

// Which groups the level's animation moves.
enum class Motion {
    None,
    // Group 2 sways, group 5 turns where it stands.
    Few,
    // The even groups sway, groups 1 and 5 turn.
    Many,
};

// A game played on a random field with balls in flight; `before` makes the
// scenario's changes ahead of each frame, as the editor, the views or the
// rest of the program would.
struct PlayScenario {
    const char* name;
    int bricks;
    // Every how many bricks is a bomb, a steel brick, one with a random drop
    // (0: none beyond the random types).
    int bombEvery, steelEvery, dropEvery;
    Motion motion;
    void (*before)(Play&, int frame);
    // The listener adds a brick on every third hit, in the middle of the
    // ball passes.
    bool addsDuringPasses;
    int frames;
};

// Hears the game, and may put a brick just ahead of a ball that hit one, so
// that the ball meets it in the next pass of the same frame.
class AddingListener : public RecordingListener {
public:
    bool BallHitBrick(int brickId, int ballId) override
    {
        const bool answer = RecordingListener::BallHitBrick(brickId, ballId);
        const Ball* ball = Ball::Get(ballId);
        if (game && ball && ++hits % 3 == 0 && added < 40) {
            ++added;
            Vector3 ahead = ball->velocity;
            ahead.z = 0.0f;
            ahead.Normalize();
            Matrix4 at;
            at.SetIdentity();
            at.m[12] = ball->position.x + 0.3f * ahead.x;
            at.m[13] = ball->position.y + 0.3f * ahead.y;
            game->AddBrick(0, 0, at, "", 0);
            game->bricks.back()->local = at;
        }
        return answer;
    }
    Game* game = nullptr;
    int hits = 0, added = 0;
};

class Play {
public:
    Play(const PlayScenario& scenario, bool grid) : scenario(scenario), random(77)
    {
        game.description.Load("data/gamedescription.game");
        game.SetBroadPhase(grid);
        game.barrierCount = 1000000;
        game.pad.AttachBall(Ball::Create());
        Random::Program().Restart();
        PowerUpFactory::TimeSinceDrop() = 3.0f;
        if (scenario.motion != Motion::None)
            Animate(scenario.motion);
        game.AttachListener(&heard);
        std::uniform_int_distribution<int> type(0, 7), group(0, 11);
        for (int i = 1; i <= scenario.bricks; ++i) {
            int t = type(random);
            if (t == 5 && scenario.bombEvery == 0)
                t = 0;
            if (scenario.bombEvery && i % scenario.bombEvery == 0)
                t = 5;
            if (scenario.steelEvery && i % scenario.steelEvery != 0)
                t = 2 + i % 2;
            const char* drop = scenario.dropEvery && i % scenario.dropEvery == 0 ? "Random" : "";
            const Matrix4 at = RandomPlacement(random, 0.3f, 0.3f);
            game.AddBrick(0, t, at, drop, group(random));
        }
        game.ResetGroupTransforms();
        std::uniform_real_distribution<float> x(4.0f, 58.0f), y(10.0f, 70.0f), angle(0.0f, 6.283f);
        for (int i = 0; i < 40; ++i) {
            const float a = angle(random);
            AddBall(Vector3(x(random), y(random), 0.0f), Vector3(std::cos(a), std::sin(a), 0.0f));
        }
        if (scenario.addsDuringPasses)
            heard.game = &game;
    }
    ~Play() { game.DetachListener(&heard); }

    void AddBall(const Vector3& position, const Vector3& velocity)
    {
        Ball* ball = Ball::Create();
        ball->SetPosition(position);
        ball->SetVelocity(velocity);
        game.balls.push_back(ball);
        ballOrdinal[ball->id] = nextBall++;
    }
    void Animate(Motion motion)
    {
        if (motion == Motion::Few)
            AnimateGroups(game.level, {2}, {5});
        else
            AnimateGroups(game.level, {0, 2, 4, 6, 8, 10}, {1, 5});
    }
    Brick* BrickAt(size_t place)
    {
        auto it = game.bricks.begin();
        std::advance(it, place % game.bricks.size());
        return *it;
    }

    // The frames' trace: the events, the balls, the bricks and the count of
    // bricks left to destroy, bit for bit, entities named by the order they
    // were made in (pool ids differ between runs). Every frame's count must
    // be the count of the bricks as the frame began.
    std::vector<std::string> Run()
    {
        std::vector<std::string> trace;
        Name(heard.calls);
        for (int frame = 0; frame < scenario.frames; ++frame) {
            heard.calls.clear();
            scenario.before(*this, frame);
            for (std::string& line : Name(heard.calls))
                trace.push_back(std::move(line));
            heard.calls.clear();
            const int fresh = DestructibleTally::Count(game.bricks);
            const bool plays = !game.paused && !game.gameOver;
            game.Update(1.0f / 60.0f);
            if (plays) {
                EXPECT_EQ(game.destructibleCount, fresh) << "frame " << frame;
            }
            for (std::string& line : Name(heard.calls))
                trace.push_back(std::move(line));
            std::ostringstream state;
            state << "frame " << frame << " left " << game.destructibleCount << " end " << game.levelEnd << " items "
                  << game.items.size() << " weaponTimer " << std::hexfloat << game.weaponDropTimer;
            trace.push_back(state.str());
            for (const Ball* ball : game.balls) {
                String line;
                line.Format("ball%d %a %a %a %a %a", Ordinal(ballOrdinal, ball->id), double(ball->position.x),
                            double(ball->position.y), double(ball->velocity.x), double(ball->velocity.y),
                            double(ball->GetRadius()));
                trace.push_back(line.Std());
            }
            for (const Brick* brick : game.bricks) {
                String line;
                line.Format("brick%d %a %a %a %d %d %d", Ordinal(brickOrdinal, brick->id), double(brick->centre.x),
                            double(brick->centre.y), double(brick->radius), brick->hp, int(brick->exploding),
                            int(brick->dying));
                trace.push_back(line.Std());
            }
        }
        return trace;
    }

    const PlayScenario& scenario;
    std::mt19937 random;
    LogCapture log;
    Game game{nullptr};
    AddingListener heard;

private:
    static int Ordinal(const std::map<int, int>& of, int id)
    {
        const auto found = of.find(id);
        return found == of.end() ? -1 : found->second;
    }
    // Names the entities in the calls by ordinals, making new ones for
    // entities the calls announce.
    std::vector<std::string> Name(const std::vector<std::string>& calls)
    {
        std::vector<std::string> named;
        for (const std::string& call : calls) {
            std::istringstream in(call);
            std::vector<std::string> words;
            for (std::string word; in >> word;)
                words.push_back(word);
            if (words.size() < 2) {
                named.push_back(call);
                continue;
            }
            const std::string& operation = words[0];
            auto name = [&](std::map<int, int>& of, int& next, bool announces, const char* kind, size_t at) {
                const int id = std::stoi(words[at]);
                if (announces)
                    of[id] = next++;
                words[at] = kind + std::to_string(Ordinal(of, id));
            };
            if (operation == "AddBrick" || operation == "RemoveBrick" || operation == "MoveBrick")
                name(brickOrdinal, nextBrick, operation == "AddBrick", "brick", 1);
            if (operation == "BallHitBrick") {
                name(brickOrdinal, nextBrick, false, "brick", 1);
                name(ballOrdinal, nextBall, false, "ball", 2);
            }
            if (operation.rfind("Ball", 0) == 0 && operation != "BallHitBrick")
                name(ballOrdinal, nextBall, operation == "BallCreated", "ball", 1);
            if (operation == "SpawnPowerUp" || operation == "RemovePowerUp")
                name(itemOrdinal, nextItem, operation == "SpawnPowerUp", "item", 1);
            if (operation == "Fire" || operation == "ProjectileRemoved")
                name(projectileOrdinal, nextProjectile, operation == "Fire", "shot", 1);
            std::string line;
            for (const std::string& word : words)
                line += word + " ";
            named.push_back(line);
        }
        return named;
    }

    std::map<int, int> brickOrdinal, ballOrdinal, itemOrdinal, projectileOrdinal;
    int nextBrick = 0, nextBall = 0, nextItem = 0, nextProjectile = 0;
};

void NoChange(Play&, int) {}

void AddBricksBetweenFrames(Play& p, int frame)
{
    // A few beside bricks of the field, then a crowd of new ones.
    if (frame >= 10 && frame < 16)
        p.game.AddBrick(0, frame % 8, p.BrickAt(size_t(frame * 7))->initial, "", frame % 12);
    if (frame == 30) {
        std::uniform_int_distribution<int> type(0, 7);
        for (int i = 0; i < 120; ++i)
            p.game.AddBrick(0, type(p.random), RandomPlacement(p.random, 0.3f, 0.3f), "", i % 12);
    }
}

void Explosions(Play& p, int frame)
{
    if (frame == 20)
        p.game.Explode(Vector3(30.0f, 45.0f, 0.0f), 12.0f, 0.0f);
    // Delayed hits take hit points from the bricks near it.
    if (frame == 40)
        p.game.Explode(Vector3(20.0f, 30.0f, 0.0f), 10.0f, 0.3f);
}

void BallsOutgrowTheGrid(Play& p, int frame)
{
    auto sizeOf = [&](size_t place, float size) {
        auto it = p.game.balls.begin();
        std::advance(it, place % p.game.balls.size());
        (*it)->size = size;
    };
    if (p.game.balls.empty())
        return;
    if (frame == 20)
        sizeOf(0, 2.4f);
    if (frame == 50)
        sizeOf(0, 1.0f);
    if (frame == 70) {
        sizeOf(3, 1.8f);
        sizeOf(9, 3.1f);
    }
}

void EditorChanges(Play& p, int frame)
{
    Game& g = p.game;
    std::vector<BrickType>& types = g.description.brickTypes;
    if (frame == 20)
        g.bricks.splice(g.bricks.begin(), g.bricks, std::prev(g.bricks.end()));
    if (frame == 30) {
        Matrix4 moved = g.bricks.front()->GetMatrix();
        moved.m[12] += 1.5f;
        g.MoveBrick(g.bricks.front()->id, moved);
    }
    // Plain bricks become steel and back; glass becomes solid.
    if (frame == 40)
        types[0].indestructible = true;
    if (frame == 45)
        types[3].isLight = false;
    if (frame == 50)
        types[1].isRound = true;
    if (frame == 60)
        types[0].indestructible = false;
    if (frame == 70)
        for (size_t place : {5u, 50u, 100u})
            g.RemoveBrick(p.BrickAt(place)->id);
    // Taken out past the game, as the editor's own lists might.
    if (frame == 80) {
        Brick* brick = p.BrickAt(33);
        g.bricks.remove(brick);
        Brick::GiveBack(brick);
    }
    if (frame == 90) {
        BrickType added = types[2];
        types.push_back(added);
    }
}

void PoolServesAgain(Play& p, int frame)
{
    if (frame != 20 && frame != 40)
        return;
    Brick* brick = p.BrickAt(120);
    const Matrix4 placement = brick->initial;
    if (frame == 20) {
        p.game.RemoveBrick(brick->id);
    } else {
        p.game.bricks.remove(brick);
        Brick::GiveBack(brick);
    }
    TurnPoolTo(brick);
    p.game.AddBrick(0, 1, p.BrickAt(7)->initial, "", 4);
    EXPECT_EQ(p.game.bricks.back(), brick);
    p.game.bricks.back()->local = placement;
}

// A few bricks to destroy among steel and glass: weapons fall, then the
// last ones explode and the level ends.
void LevelEnds(Play& p, int frame)
{
    if (frame == 5)
        p.game.weaponDropTimer = 1000.0f;
    if (frame == 30)
        for (const Brick* brick : std::vector<Brick*>(p.game.bricks.begin(), p.game.bricks.end()))
            if (brick->GetType()->MustBeDestroyed())
                p.game.Explode(brick->GetPosition(), 0.5f, 0.0f);
}

class KeptStatePlay : public ::testing::TestWithParam<PlayScenario> {
protected:
    WorkingFolder here{VORLIX_SOURCE_DIR};
};

// The game with the grid kept over the frames plays exactly as the game
// that tests every brick, and its count of bricks left is the fresh count
// in every frame.
TEST_P(KeptStatePlay, FramesMatchThePlainScan)
{
    std::vector<std::string> plain, kept;
    {
        Play play(GetParam(), false);
        plain = play.Run();
    }
    {
        Play play(GetParam(), true);
        kept = play.Run();
    }
    ASSERT_EQ(kept.size(), plain.size());
    int hits = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(kept[i], plain[i]) << "line " << i;
        hits += plain[i].rfind("BallHitBrick", 0) == 0 ? 1 : 0;
    }
    EXPECT_GT(hits, 20);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, KeptStatePlay,
    ::testing::Values(
        PlayScenario{"StillField", 300, 0, 0, 0, Motion::None, NoChange, false, 120},
        PlayScenario{"TwoGroupsMove", 300, 0, 0, 0, Motion::Few, NoChange, false, 120},
        PlayScenario{"MostGroupsMove", 300, 0, 0, 0, Motion::Many, NoChange, false, 120},
        PlayScenario{"BricksAddedBetweenFrames", 300, 0, 0, 0, Motion::Few, AddBricksBetweenFrames, false, 80},
        PlayScenario{"BricksAddedDuringPasses", 300, 0, 0, 0, Motion::None, NoChange, true, 120},
        PlayScenario{"Explosions", 300, 9, 0, 0, Motion::Few, Explosions, false, 120},
        PlayScenario{"BallsOutgrowTheGrid", 300, 0, 0, 0, Motion::None, BallsOutgrowTheGrid, false, 100},
        PlayScenario{"EditorChanges", 300, 0, 0, 0, Motion::None, EditorChanges, false, 100},
        PlayScenario{"PoolServesAgain", 300, 0, 0, 0, Motion::None, PoolServesAgain, false, 60},
        PlayScenario{"RandomDrops", 300, 0, 0, 5, Motion::Few, NoChange, false, 120},
        PlayScenario{"LevelEnds", 200, 0, 25, 0, Motion::None, LevelEnds, false, 200}),
    [](const ::testing::TestParamInfo<PlayScenario>& info) { return std::string(info.param.name); });

} // namespace
