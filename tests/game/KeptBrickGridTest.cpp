#include "game/Ball.h"
#include "game/Brick.h"
#include "game/BrickBroadPhase.h"
#include "game/Game.h"

#include "BrickPool.h"
#include "LogCapture.h"
#include "RandomPlacement.h"
#include "WorkingFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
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

} // namespace
