#include "game/Ball.h"
#include "game/Brick.h"
#include "game/BrickBroadPhase.h"
#include "game/DestructibleTally.h"
#include "game/Game.h"
#include "game/PowerUpFactory.h"

#include "core/Random.h"

#include "LogCapture.h"
#include "RandomPlacement.h"
#include "RecordingListener.h"
#include "WorkingFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A field of the shipped brick types in twelve slightly shifted groups,
// moved frame by frame as the game moves them, and a grid kept over it.
class Field {
public:
    explicit Field(unsigned seed) : random(seed)
    {
        game.description.Load("data/gamedescription.game");
    }

    void Fill(int count)
    {
        std::uniform_int_distribution<int> type(0, 7), group(0, 11);
        for (int i = 0; i < count; ++i)
            game.AddBrick(0, type(random), RandomPlacement(random, 0.3f, 0.3f), "", group(random));
        game.ResetGroupTransforms();
        std::uniform_real_distribution<float> shift(-1.5f, 1.5f);
        for (BrickGroup& g : game.level.groups) {
            g.GetMatrix().m[12] = shift(random);
            g.GetMatrix().m[13] = shift(random);
        }
    }
    // The bricks follow their groups, as in a frame of the game.
    void Frame()
    {
        for (Brick* brick : game.bricks)
            brick->Update(game.level.groups[size_t(brick->group)].GetMatrix(), 1.0f / 60.0f);
    }
    Brick* BrickAt(size_t place)
    {
        auto it = game.bricks.begin();
        std::advance(it, place % game.bricks.size());
        return *it;
    }
    // Takes the brick out of the list and gives it back to the pool.
    void TakeOut(Brick* brick, bool tellGrid)
    {
        if (tellGrid)
            grid.Remove(brick);
        game.bricks.remove(brick);
        Brick::GiveBack(brick);
    }
    // A brick appended where the brick at that place stands.
    void AppendBeside(size_t place)
    {
        const Brick* model = BrickAt(place);
        game.AddBrick(0, model->typeId, model->initial, "", model->group);
        game.bricks.back()->local = model->local;
        touched.push_back(game.bricks.back());
    }
    void Turn(Brick* brick, float angle)
    {
        float* m = brick->local.m;
        const float c = std::cos(angle), s = std::sin(angle);
        for (int row = 0; row < 3; ++row) {
            const float a = m[row], b = m[4 + row];
            m[row] = c * a + s * b;
            m[4 + row] = c * b - s * a;
        }
    }

    LogCapture log;
    // The brick types' collision models are read from the game's data.
    WorkingFolder here{VORLIX_SOURCE_DIR};
    std::mt19937 random;
    Game game{nullptr};
    BrickBroadPhase grid;
    float radius = 1.4f;
    // Bricks a change moved or added, and places a brick left.
    std::vector<Brick*> touched;
    std::vector<Vector3> vacated;
};

// What a change between two frames may leave of the grid.
enum class Build { Kept, Afresh, Either };

struct GridChange {
    const char* name;
    void (*apply)(Field&);
    Build build;
};

void Nothing(Field&) {}

void OneGroupMoves(Field& f)
{
    f.game.level.groups[3].GetMatrix().m[12] += 0.7f;
    f.game.level.groups[3].GetMatrix().m[13] -= 0.4f;
    for (Brick* brick : f.game.bricks)
        if (brick->group == 3)
            f.touched.push_back(brick);
}

void EveryGroupMoves(Field& f)
{
    for (BrickGroup& g : f.game.level.groups)
        g.GetMatrix().m[12] += 0.9f;
    f.touched.assign(f.game.bricks.begin(), f.game.bricks.end());
}

void BricksTurnWhereTheyStand(Field& f)
{
    for (size_t place = 5; place < 600; place += 61) {
        f.Turn(f.BrickAt(place), 1.1f);
        f.touched.push_back(f.BrickAt(place));
    }
}

void LeaveUnannounced(Field& f, bool tellGrid)
{
    for (size_t place = 17; place < 400; place += 47) {
        Brick* brick = f.BrickAt(place);
        f.vacated.push_back(brick->centre);
        f.TakeOut(brick, tellGrid);
    }
}

void BricksLeaveTheList(Field& f) { LeaveUnannounced(f, false); }
void BricksAreRemovedFromTheGrid(Field& f) { LeaveUnannounced(f, true); }

void BricksAreAppended(Field& f)
{
    for (size_t place = 3; place < 600; place += 97)
        f.AppendBeside(place);
}

// Turns the brick pool's free list round until that brick comes first.
void TurnPoolTo(const Brick* brick)
{
    while (!Brick::FreeIds().empty() && Brick::FreeIds().front() != brick->id)
        Brick::GiveBack(ModelObject<Brick>::Create());
}

// The pool gives the same brick again, as another life in another place.
void BrickServesAgain(Field& f, bool tellGrid)
{
    Brick* brick = f.BrickAt(250);
    f.vacated.push_back(brick->centre);
    f.TakeOut(brick, tellGrid);
    TurnPoolTo(brick);
    f.AppendBeside(40);
    EXPECT_EQ(f.game.bricks.back(), brick);
}

void BrickServesAgainAnnounced(Field& f) { BrickServesAgain(f, true); }
void BrickServesAgainUnannounced(Field& f) { BrickServesAgain(f, false); }

void ListIsReordered(Field& f)
{
    f.game.bricks.splice(f.game.bricks.begin(), f.game.bricks, std::prev(f.game.bricks.end()));
    f.touched.push_back(f.game.bricks.front());
}

void BallGrows(Field& f) { f.radius = 2.2f; }
void BallShrinks(Field& f) { f.radius = 0.9f; }

void BrickLeavesTheCells(Field& f)
{
    Brick* brick = f.BrickAt(123);
    brick->local.m[12] = 140.0f;
    brick->local.m[13] = -30.0f;
    f.touched.push_back(brick);
}

void FieldIsMadeAgain(Field& f)
{
    Brick::ReleaseList(f.game.bricks);
    f.Fill(600);
    f.touched.assign(f.game.bricks.begin(), f.game.bricks.end());
}

// The earliest contact of the ball among the bricks, as the game's search
// keeps it.
struct Contact {
    const Brick* brick = nullptr;
    float time = 0.0f;
};
template <class Bricks>
Contact Earliest(Ball& ball, const Bricks& bricks)
{
    BallContact record;
    Contact found;
    for (Brick* brick : bricks)
        if (brick->Collide(&ball, record))
            found.brick = brick;
    found.time = record.time;
    return found;
}

class KeptGrid : public ::testing::TestWithParam<GridChange> {};

// After any change the kept grid gives every ball step the contact of the
// plain scan, and its candidates are bricks of the list in list order: no
// brick that left, none missed.
TEST_P(KeptGrid, GivesThePlainScansContactsAfterTheChange)
{
    for (unsigned seed : {3u, 11u}) {
        Field f(seed);
        f.Fill(600);
        // The groups' shift moves the bricks in the first frame; in the
        // next they stop, and in the one after that still bricks are listed
        // by their exact boxes. From then on the grid stands.
        for (int frame = 0; frame < 4; ++frame) {
            f.Frame();
            f.grid.Update(f.game.bricks, f.radius);
        }
        const uint64_t builds = f.grid.BuildCount();
        f.Frame();
        f.grid.Update(f.game.bricks, f.radius);
        ASSERT_EQ(f.grid.BuildCount(), builds) << "a field standing still keeps its grid";

        GetParam().apply(f);
        f.Frame();
        f.grid.Update(f.game.bricks, f.radius);
        ASSERT_TRUE(f.grid.IsOpen());
        if (GetParam().build == Build::Kept) {
            EXPECT_EQ(f.grid.BuildCount(), builds) << "followed without building afresh";
        }
        if (GetParam().build == Build::Afresh) {
            EXPECT_EQ(f.grid.BuildCount(), builds + 1);
        }

        std::map<const Brick*, int> order;
        for (const Brick* brick : f.game.bricks)
            order[brick] = int(order.size());
        // Steps anywhere, and steps aimed at the bricks the change touched
        // and at the places bricks left: from outside toward the centre,
        // stopping short of it, and onto the corners of the new outlines
        // along their normals, so that a step may touch only the far ends
        // of a brick's new area.
        struct Step {
            Vector3 from, to;
            float size;
        };
        std::vector<Step> steps;
        std::uniform_real_distribution<float> x(-2.0f, 64.0f), y(0.0f, 78.0f), shift(-4.0f, 4.0f),
            size(0.4f, f.radius), angle(0.0f, 6.283f), away(0.5f, 4.0f), stop(0.0f, 1.2f);
        for (int i = 0; i < 800; ++i) {
            const Vector3 from(x(f.random), y(f.random), 0.0f);
            steps.push_back({from, from + Vector3(shift(f.random), shift(f.random), 0.0f), size(f.random)});
        }
        const size_t aimed = steps.size();
        auto aimAt = [&](const Vector3& centre, float reach) {
            for (int i = 0; i < 30; ++i) {
                const float a = angle(f.random), b = size(f.random);
                const Vector3 out(std::cos(a), std::sin(a), 0.0f);
                const Vector3 to = centre + out * (stop(f.random) * (reach + b));
                steps.push_back({to + out * away(f.random), to, b});
            }
        };
        // A sample of them where a change touched many.
        const size_t every = f.touched.size() / 40 + 1;
        for (size_t t = 0; t < f.touched.size(); t += every) {
            const Brick* brick = f.touched[t];
            aimAt(brick->centre, brick->radius);
            for (const CollisionLine& line : brick->Outline())
                for (const float b : {f.radius, 0.5f * f.radius}) {
                    const Vector3 to = line.point + line.Normal() * (0.9f * b);
                    steps.push_back({to + line.Normal() * away(f.random), to, b});
                }
        }
        for (const Vector3& place : f.vacated)
            aimAt(place, 2.0f);

        Ball ball;
        std::vector<Brick*> candidates;
        int aimedHits = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            ball.size = steps[i].size;
            ball.previousPosition = steps[i].from;
            ball.position = steps[i].to;
            ball.velocity = (steps[i].to - steps[i].from) * 60.0f;
            ASSERT_TRUE(f.grid.Query(ball, candidates));
            for (size_t k = 0; k < candidates.size(); ++k) {
                ASSERT_EQ(order.count(candidates[k]), 1u) << "a candidate that is not in the list";
                if (k > 0) {
                    ASSERT_LT(order[candidates[k - 1]], order[candidates[k]]);
                }
            }
            for (Brick* brick : f.game.bricks) {
                BallContact alone;
                if (brick->Collide(&ball, alone)) {
                    ASSERT_NE(std::find(candidates.begin(), candidates.end(), brick), candidates.end())
                        << "seed " << seed << " step " << i << " misses brick " << order[brick];
                    aimedHits += i >= aimed ? 1 : 0;
                }
            }
            const Contact plain = Earliest(ball, f.game.bricks);
            const Contact narrowed = Earliest(ball, candidates);
            ASSERT_EQ(narrowed.brick, plain.brick) << "seed " << seed << " step " << i;
            ASSERT_EQ(std::memcmp(&narrowed.time, &plain.time, sizeof(float)), 0);
        }
        if (steps.size() > aimed) {
            EXPECT_GT(aimedHits, 0) << "the aimed steps reach the bricks they aim at";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptGrid,
    ::testing::Values(GridChange{"Nothing", Nothing, Build::Kept},
                      GridChange{"OneGroupMoves", OneGroupMoves, Build::Kept},
                      GridChange{"EveryGroupMoves", EveryGroupMoves, Build::Either},
                      GridChange{"BricksTurnWhereTheyStand", BricksTurnWhereTheyStand, Build::Kept},
                      GridChange{"BricksLeaveTheList", BricksLeaveTheList, Build::Kept},
                      GridChange{"BricksAreRemovedFromTheGrid", BricksAreRemovedFromTheGrid, Build::Kept},
                      GridChange{"BricksAreAppended", BricksAreAppended, Build::Kept},
                      GridChange{"BrickServesAgainAnnounced", BrickServesAgainAnnounced, Build::Kept},
                      GridChange{"BrickServesAgainUnannounced", BrickServesAgainUnannounced, Build::Either},
                      GridChange{"ListIsReordered", ListIsReordered, Build::Afresh},
                      GridChange{"BallGrows", BallGrows, Build::Afresh},
                      GridChange{"BallShrinks", BallShrinks, Build::Kept},
                      GridChange{"BrickLeavesTheCells", BrickLeavesTheCells, Build::Afresh},
                      GridChange{"FieldIsMadeAgain", FieldIsMadeAgain, Build::Either}),
    [](const ::testing::TestParamInfo<GridChange>& info) { return std::string(info.param.name); });

// A grid that is closed serves no query until it is brought up to date, and
// one that was forgotten builds afresh.
TEST(KeptGridState, ClosedAndForgottenGridsServeNothingUntilUpdated)
{
    Field f(5);
    f.Fill(50);
    f.Frame();
    Ball ball;
    ball.previousPosition = Vector3(30.0f, 40.0f, 0.0f);
    ball.position = Vector3(31.0f, 41.0f, 0.0f);
    std::vector<Brick*> out;
    EXPECT_FALSE(f.grid.Query(ball, out)) << "never built";
    f.grid.Update(f.game.bricks, 1.4f);
    EXPECT_TRUE(f.grid.Query(ball, out));
    f.grid.Close();
    EXPECT_FALSE(f.grid.IsOpen());
    EXPECT_FALSE(f.grid.Query(ball, out));
    f.grid.Update(f.game.bricks, 1.4f);
    EXPECT_TRUE(f.grid.Query(ball, out));
    const uint64_t builds = f.grid.BuildCount();
    f.grid.Invalidate();
    EXPECT_FALSE(f.grid.Query(ball, out));
    f.grid.Update(f.game.bricks, 1.4f);
    EXPECT_EQ(f.grid.BuildCount(), builds + 1);
    // A radius that is not a number serves nothing.
    f.grid.Invalidate();
    f.grid.Update(f.game.bricks, std::nanf(""));
    EXPECT_FALSE(f.grid.IsOpen());
}

// A grid built over no bricks has no cells: the first bricks to come build
// it afresh rather than join it, wherever they lie.
TEST(KeptGridState, AGridOfNoBricksIsBuiltAfreshForTheFirstOnes)
{
    Field f(9);
    f.grid.Update(f.game.bricks, 0.05f);
    ASSERT_TRUE(f.grid.IsOpen());
    const uint64_t builds = f.grid.BuildCount();
    // Small, and right at the empty grid's origin.
    Matrix4 at;
    at.SetIdentity();
    at.m[0] = at.m[5] = at.m[10] = 0.2f;
    at.m[12] = at.m[13] = 0.3f;
    f.game.AddBrick(0, 0, at, "", 0);
    f.game.ResetGroupTransforms();
    f.Frame();
    f.grid.Update(f.game.bricks, 0.05f);
    EXPECT_EQ(f.grid.BuildCount(), builds + 1);
    Ball ball;
    ball.size = 0.05f;
    ball.previousPosition = Vector3(0.3f, -2.0f, 0.0f);
    ball.position = Vector3(0.3f, 0.3f, 0.0f);
    ball.velocity = (ball.position - ball.previousPosition) * 60.0f;
    std::vector<Brick*> out;
    ASSERT_TRUE(f.grid.Query(ball, out));
    EXPECT_EQ(out, std::vector<Brick*>{f.game.bricks.front()});
}

// --- Whole games ---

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
        AnimationTree& tree = game.level.animationTree;
        tree.AddNode(0);
        AnimationKey a, b;
        a.m_time = b.m_time = 0.7f;
        a.qw = b.qw = 1.0f;
        a.x = -3.0f;
        b.x = 3.0f;
        b.y = 2.0f;
        const int moving = tree.AddNode(0);
        tree.nodes[size_t(moving)].animation.keys = {a, b};
        AnimationKey still, turned;
        still.m_time = turned.m_time = 0.9f;
        still.qw = 1.0f;
        turned.qz = std::sin(0.25f);
        turned.qw = std::cos(0.25f);
        const int turning = tree.AddNode(0);
        tree.nodes[size_t(turning)].animation.keys = {still, turned};
        if (motion == Motion::Few) {
            game.level.groups[2].animation = moving;
            game.level.groups[5].animation = turning;
            return;
        }
        for (int g = 0; g < 12; g += 2)
            game.level.groups[size_t(g)].animation = moving;
        game.level.groups[1].animation = turning;
        game.level.groups[5].animation = turning;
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
