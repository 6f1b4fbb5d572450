// The cost of one game frame: a full field (every brick of the pool in the
// twelve groups and every ball of the pool in flight) and a typical level
// (about 150 bricks, 3 balls), each with the plain scan of the bricks per
// ball and per pass and with the grid that narrows it, and with all twelve
// groups moving, two of them (as in the shipped levels that move at all) or
// none.
#include "core/Log.h"
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/EntityPools.h"
#include "game/Game.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The brick types the benchmark plays with, written to a temporary folder so
// that the benchmark runs from anywhere: a box, a tough box, a round one.
class Scene {
public:
    Scene()
    {
        m_folder = std::filesystem::temp_directory_path() / ("vorlix-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_rules = (m_folder / "rules.game").string();
        std::FILE* file = std::fopen(m_rules.c_str(), "wb");
        if (file) {
            std::fputs("<xml>\n <game dropItemSpeed=15>\n  <brick_types>\n"
                       "   <brick name=\"plain\" width=2 height=1 depth=1 hp=1 points=1000 />\n"
                       "   <brick name=\"tough\" width=2 height=1 depth=1 hp=3 points=2500 />\n"
                       "   <brick name=\"orb\" width=1.5 height=1.5 depth=1.5 radius=1.5 isRound=1 points=1500 />\n"
                       "  </brick_types>\n </game>\n</xml>\n",
                       file);
            std::fclose(file);
        }
    }
    ~Scene()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    const std::string& Rules() const { return m_rules; }

private:
    std::filesystem::path m_folder;
    std::string m_rules;
};

const Scene& TheScene()
{
    static const Scene scene;
    return scene;
}

Matrix4 Placed(float x, float y, float scale)
{
    Matrix4 m;
    m.SetIdentity();
    m.m[0] = m.m[5] = m.m[10] = scale;
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

// A game whose balls stay in play: the barrier never runs out and the
// bricks never break, so every frame costs the same. No ball waits on the
// pad, so the whole ball pool can fly.
std::unique_ptr<Game> MakeGame(int columns, int rows, float scale, float left, float bottom, float dx, float dy,
                               int ballCount, bool grid, int movingGroups)
{
    auto game = std::make_unique<Game>(nullptr);
    game->description.Load(TheScene().Rules().c_str());
    game->SetBroadPhase(grid);
    game->barrierCount = 1 << 30;

    // Twelve groups, the first movingGroups each on its own node swaying left
    // and right, the others on the still root.
    AnimationTree& tree = game->level.animationTree;
    tree.AddNode(0);
    AnimationKey root;
    root.m_time = 1.0f;
    root.qw = 1.0f;
    tree.nodes[0].animation.keys = {root};
    for (int g = 0; g < 12; ++g) {
        const int node = tree.AddNode(0);
        AnimationKey a, b;
        a.m_time = b.m_time = 1.0f + 0.1f * float(g);
        a.qw = b.qw = 1.0f;
        a.x = -0.4f;
        b.x = 0.4f;
        tree.nodes[size_t(node)].animation.keys = {a, b};
        game->level.groups[size_t(g)].animation = g < movingGroups ? node : 0;
    }

    int n = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column, ++n)
            game->AddBrick(0, n % 3, Placed(left + dx * float(column), bottom + dy * float(row), scale), "", n % 12);
    for (Brick* brick : game->bricks)
        brick->hp = 1 << 30;
    game->ResetGroupTransforms();

    for (int i = 0; i < ballCount; ++i) {
        Ball* ball = Ball::Create();
        if (!ball)
            break;
        const float a = 0.3f + 2.5f * float(i) / float(ballCount);
        ball->SetPosition(Vector3(4.0f + 54.0f * float(i % 64) / 64.0f, 8.0f + 0.9f * float(i / 64), 0.0f));
        ball->SetVelocity(Vector3(std::cos(a), std::sin(a), 0.0f));
        game->balls.push_back(ball);
    }
    // Let the balls get in among the bricks before measuring.
    for (int frame = 0; frame < 60; ++frame)
        game->Update(1.0f / 60.0f);
    return game;
}

void Run(benchmark::State& state, Game& game)
{
    for (auto _ : state) {
        game.Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["bricks"] = double(game.bricks.size());
    state.counters["balls"] = double(game.balls.size());
}

// 2048 bricks scaled to a quarter: 64 columns by 32 rows over the field.
void BM_FullField(benchmark::State& state)
{
    auto game = MakeGame(64, 32, 0.22f, 3.0f, 28.0f, 0.89f, 1.3f, 256, state.range(0) != 0, int(state.range(1)));
    Run(state, *game);
}

// 150 bricks in the usual size, 3 balls.
void BM_TypicalLevel(benchmark::State& state)
{
    auto game = MakeGame(15, 10, 0.75f, 5.0f, 40.0f, 3.75f, 2.4f, 3, state.range(0) != 0, int(state.range(1)));
    Run(state, *game);
}

BENCHMARK(BM_FullField)
    ->ArgNames({"grid", "moving"})
    ->ArgsProduct({{0, 1}, {12, 2, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypicalLevel)
    ->ArgNames({"grid", "moving"})
    ->ArgsProduct({{0, 1}, {12, 2, 0}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
