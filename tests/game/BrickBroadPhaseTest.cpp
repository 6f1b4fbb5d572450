#include "game/BrickBroadPhase.h"
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/Game.h"

#include "GroupMotion.h"
#include "LogCapture.h"
#include "RecordingListener.h"
#include "WorkingFolder.h"

#include "RandomPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

Matrix4 Placement(std::mt19937& random)
{
    return RandomPlacement(random, 0.3f, 0.3f);
}

// Random fields of the shipped brick types, some of them moving.
class RandomField : public ::testing::TestWithParam<unsigned> {
protected:
    RandomField() : random(GetParam())
    {
        game.description.Load("data/gamedescription.game");
    }
    void Fill(int count)
    {
        std::uniform_int_distribution<int> type(0, 7), group(0, 11);
        for (int i = 0; i < count; ++i)
            game.AddBrick(0, type(random), Placement(random), "", group(random));
        game.ResetGroupTransforms();
        // Move the groups a little, so that the bricks have a displacement.
        std::uniform_real_distribution<float> shift(-1.5f, 1.5f);
        for (BrickGroup& g : game.level.groups) {
            g.GetMatrix().m[12] = shift(random);
            g.GetMatrix().m[13] = shift(random);
        }
        for (Brick* brick : game.bricks)
            brick->Update(game.level.groups[size_t(brick->group)].GetMatrix(), 1.0f / 60.0f);
    }
    LogCapture log;
    // The brick types' collision models are read from the game's data.
    WorkingFolder here{VORLIX_SOURCE_DIR};
    std::mt19937 random;
    Game game{nullptr};
};

// Every brick that reports a contact for a ball's step is among the grid's
// candidates, and the candidates come in list order.
TEST_P(RandomField, CandidatesHoldEveryBrickThatCanBeHitInListOrder)
{
    Fill(600);
    BrickBroadPhase grid;
    grid.Build(game.bricks, 1.4f);
    ASSERT_TRUE(grid.IsOpen());
    std::map<const Brick*, int> order;
    for (const Brick* brick : game.bricks)
        order[brick] = int(order.size());

    std::uniform_real_distribution<float> x(-2.0f, 64.0f), y(0.0f, 78.0f), step(-4.0f, 4.0f), size(0.5f, 1.4f);
    Ball ball;
    std::vector<Brick*> candidates;
    int hits = 0, tested = 0;
    for (int i = 0; i < 3000; ++i) {
        ball.size = size(random);
        const Vector3 from(x(random), y(random), 0.0f);
        const Vector3 to = from + Vector3(step(random), step(random), 0.0f);
        ball.previousPosition = from;
        ball.position = to;
        ball.velocity = (to - from) * 60.0f;
        ASSERT_TRUE(grid.Query(ball, candidates));
        for (size_t k = 1; k < candidates.size(); ++k)
            ASSERT_LT(order[candidates[k - 1]], order[candidates[k]]);
        tested += int(candidates.size());
        size_t next = 0;
        for (Brick* brick : game.bricks) {
            const bool candidate = next < candidates.size() && candidates[next] == brick;
            if (candidate)
                ++next;
            BallContact contact;
            if (brick->Collide(&ball, contact)) {
                ++hits;
                EXPECT_TRUE(candidate) << "ball " << i << " brick " << brick->id;
            }
        }
    }
    EXPECT_GT(hits, 100);
    // The grid must also be worth having.
    EXPECT_LT(tested, 3000 * 600 / 5);
}

// A grid built again keeps the boxes of bricks whose bounds, movement and
// ball radius are unchanged; it answers every query as a grid built afresh.
TEST_P(RandomField, AGridBuiltAgainAnswersAsAFreshOne)
{
    Fill(600);
    BrickBroadPhase kept;
    kept.Build(game.bricks, 1.4f);
    std::uniform_real_distribution<float> x(-2.0f, 64.0f), y(0.0f, 78.0f), step(-4.0f, 4.0f), shift(-0.6f, 0.6f);
    const float radii[] = {1.4f, 1.4f, 1.2f, 1.2f, 1.4f, 1.4f};
    for (int round = 0; round < 6; ++round) {
        // Even groups move in the first rounds; in rounds 1 and 4 the bricks
        // of group 1 turn where they stand, so that their outlines change
        // while they do not move; round 3 changes nothing.
        for (int g = 0; g < 12; g += 2)
            if (round < 3)
                game.level.groups[size_t(g)].GetMatrix().m[12] += shift(random);
        if (round == 1 || round == 4)
            for (Brick* brick : game.bricks)
                if (brick->group == 1) {
                    float* m = brick->local.m;
                    const float c = std::cos(0.3f), s = std::sin(0.3f);
                    for (int row = 0; row < 3; ++row) {
                        const float a = m[row], b = m[4 + row];
                        m[row] = c * a + s * b;
                        m[4 + row] = c * b - s * a;
                    }
                }
        for (Brick* brick : game.bricks)
            brick->Update(game.level.groups[size_t(brick->group)].GetMatrix(), 1.0f / 60.0f);
        kept.Build(game.bricks, radii[round]);
        BrickBroadPhase fresh;
        fresh.Build(game.bricks, radii[round]);
        Ball ball;
        std::vector<Brick*> fromKept, fromFresh;
        for (int i = 0; i < 500; ++i) {
            const Vector3 from(x(random), y(random), 0.0f);
            ball.previousPosition = from;
            ball.position = from + Vector3(step(random), step(random), 0.0f);
            ASSERT_EQ(kept.Query(ball, fromKept), fresh.Query(ball, fromFresh));
            ASSERT_EQ(fromKept, fromFresh) << "round " << round << " query " << i;
        }
    }
}

// The trace of whole frames of a random field: the events, the ball paths
// and every brick's bounds, bit for bit. Steel and plain bricks die, but no
// drops: the random draws then stay the same in every run. Some groups move,
// some turn, the rest stand still, and one brick is moved as the editor
// does, so that bounds are kept, partly kept and rebuilt.
class PlayedField : public RandomField {
protected:
    void Prepare()
    {
        Fill(300);
        std::uniform_real_distribution<float> x(4.0f, 58.0f), y(10.0f, 70.0f), angle(0.0f, 6.283f);
        for (int i = 0; i < 40; ++i) {
            const float a = angle(random);
            starts.push_back({Vector3(x(random), y(random), 0.0f), Vector3(std::cos(a), std::sin(a), 0.0f)});
        }
        for (const Brick* brick : game.bricks) {
            placements.push_back(brick->initial);
            types.push_back(brick->typeId);
            groups.push_back(brick->group);
        }
        Brick::ReleaseList(game.bricks);
    }

    std::vector<std::string> Trace(bool grid, bool outlineCache)
    {
        Game play(nullptr);
        play.description.Load("data/gamedescription.game");
        play.SetBroadPhase(grid);
        play.SetOutlineCache(outlineCache);
        play.barrierCount = 1000000;
        play.pad.AttachBall(Ball::Create());
        AnimateGroups(play.level, {0, 2, 4, 6, 8, 10}, {1, 5});
        std::map<int, int> brickOrdinal, ballOrdinal;
        for (size_t i = 0; i < placements.size(); ++i) {
            play.AddBrick(0, types[i], placements[i], "", groups[i]);
            brickOrdinal[play.bricks.back()->id] = int(i);
        }
        play.ResetGroupTransforms();
        for (size_t i = 0; i < starts.size(); ++i) {
            Ball* ball = Ball::Create();
            ball->SetPosition(starts[i].position);
            ball->SetVelocity(starts[i].velocity);
            play.balls.push_back(ball);
            ballOrdinal[ball->id] = int(i);
        }
        RecordingListener heard;
        play.AttachListener(&heard);
        std::vector<std::string> trace;
        for (int frame = 0; frame < 120; ++frame) {
            if (frame == 40 && !play.bricks.empty()) {
                Matrix4 moved = play.bricks.front()->GetMatrix();
                moved.m[12] += 1.5f;
                play.MoveBrick(play.bricks.front()->id, moved);
            }
            if (frame == 60)
                for (Brick* brick : play.bricks)
                    if (brick->group == 3) {
                        brick->local.m[12] += 1.0f;
                        break;
                    }
            heard.calls.clear();
            play.Update(1.0f / 60.0f);
            for (const std::string& call : heard.calls) {
                // Pool ids differ between the runs: name bricks and balls by
                // the order they were made in.
                std::vector<std::string> words;
                for (size_t at = 0; at <= call.size();) {
                    const size_t end = std::min(call.find(' ', at), call.size());
                    words.push_back(call.substr(at, end - at));
                    at = end + 1;
                }
                const std::string& operation = words[0];
                if (operation == "BallHitBrick") {
                    words[1] = "brick" + std::to_string(brickOrdinal[std::stoi(words[1])]);
                    words[2] = "ball" + std::to_string(ballOrdinal[std::stoi(words[2])]);
                } else if (operation == "RemoveBrick") {
                    words[1] = "brick" + std::to_string(brickOrdinal[std::stoi(words[1])]);
                } else if (operation.rfind("Ball", 0) == 0) {
                    words[1] = "ball" + std::to_string(ballOrdinal[std::stoi(words[1])]);
                }
                std::string named;
                for (const std::string& word : words)
                    named += word + " ";
                trace.push_back(named);
            }
            for (const Ball* ball : play.balls) {
                String line;
                line.Format("%d %a %a %a %a", ballOrdinal[ball->id], double(ball->position.x),
                            double(ball->position.y), double(ball->velocity.x), double(ball->velocity.y));
                trace.push_back(line.Std());
            }
            for (const Brick* brick : play.bricks) {
                String line;
                line.Format("brick%d %a %a %a %a %a", brickOrdinal[brick->id], double(brick->centre.x),
                            double(brick->centre.y), double(brick->radius), double(brick->velocity.x),
                            double(brick->velocity.y));
                std::string bounds = line.Std();
                for (const CollisionLine& edge : brick->Outline()) {
                    line.Format(" %a %a %a %a", double(edge.point.x), double(edge.point.y),
                                double(edge.direction.x), double(edge.direction.y));
                    bounds += line.Std();
                }
                trace.push_back(bounds);
            }
        }
        play.DetachListener(&heard);
        return trace;
    }

    // Compares two traces line by line; returns the number of brick hits.
    static int ExpectSame(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
    {
        EXPECT_EQ(actual.size(), expected.size());
        int bricksHit = 0;
        for (size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
            if (actual[i] != expected[i]) {
                ADD_FAILURE() << "line " << i << ":\n  " << expected[i] << "\n  " << actual[i];
                break;
            }
            bricksHit += expected[i].rfind("BallHitBrick", 0) == 0 ? 1 : 0;
        }
        return bricksHit;
    }

    struct Start {
        Vector3 position, velocity;
    };
    std::vector<Start> starts;
    std::vector<Matrix4> placements;
    std::vector<int> types, groups;
};

TEST_P(PlayedField, FramesWithTheGridMatchThePlainScan)
{
    Prepare();
    EXPECT_GT(ExpectSame(Trace(false, true), Trace(true, true)), 20);
}

// Bricks that keep their bounds while they stand still, and their turned
// mesh while they only move, play exactly as bricks that rebuild everything
// every frame.
TEST_P(PlayedField, FramesWithKeptBoundsMatchBoundsRebuiltEveryFrame)
{
    Prepare();
    EXPECT_GT(ExpectSame(Trace(true, false), Trace(true, true)), 20);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayedField, ::testing::Values(1u, 7u, 2024u));

INSTANTIATE_TEST_SUITE_P(Seeds, RandomField, ::testing::Values(1u, 7u, 2024u));

TEST(BrickBroadPhase, LargerBallsAndRemovedBricksAreHandedBack)
{
    LogCapture log;
    Game game(nullptr);
    {
        WorkingFolder here(VORLIX_SOURCE_DIR);
        game.description.Load("data/gamedescription.game");
    }
    Matrix4 at;
    at.SetIdentity();
    at.m[12] = 30.0f;
    at.m[13] = 50.0f;
    game.AddBrick(0, 0, at, "", 0);
    game.ResetGroupTransforms();
    BrickBroadPhase grid;
    EXPECT_FALSE(grid.IsOpen());
    grid.Build(game.bricks, 1.4f);
    Ball ball;
    ball.previousPosition = Vector3(30.0f, 46.0f, 0.0f);
    ball.position = Vector3(30.0f, 48.0f, 0.0f);
    std::vector<Brick*> out;
    ASSERT_TRUE(grid.Query(ball, out));
    EXPECT_EQ(out, game.bricks.size() ? std::vector<Brick*>{game.bricks.front()} : std::vector<Brick*>{});
    // Far away: nothing to test.
    ball.previousPosition = Vector3(5.0f, 5.0f, 0.0f);
    ball.position = Vector3(6.0f, 6.0f, 0.0f);
    ASSERT_TRUE(grid.Query(ball, out));
    EXPECT_TRUE(out.empty());
    // A ball larger than the grid was built for goes to the plain scan.
    ball.size = 2.0f;
    EXPECT_FALSE(grid.Query(ball, out));
    ball.size = 1.0f;
    ball.previousPosition = Vector3(30.0f, 46.0f, 0.0f);
    ball.position = Vector3(30.0f, 48.0f, 0.0f);
    grid.Remove(game.bricks.front());
    ASSERT_TRUE(grid.Query(ball, out));
    EXPECT_TRUE(out.empty());
    // A ball position that is not a number is not served.
    ball.position.x = std::nanf("");
    EXPECT_FALSE(grid.Query(ball, out));
    grid.Invalidate();
    EXPECT_FALSE(grid.Query(ball, out));
}

} // namespace
