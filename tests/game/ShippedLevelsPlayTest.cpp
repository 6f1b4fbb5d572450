// Every level of the shipped level list, on each difficulty the menu offers,
// is played headless by the autopilot (a pad that follows the ball and
// launches at once, with no help) from the data as shipped, and must be
// finished within a bound of game time, without losing the game and without
// a ball that goes round in a loop: a ball that touches neither the pad nor
// a brick that has to go for longer than the loop bound counts as stuck.
#include "Autopilot.h"
#include "LogCapture.h"
#include "WorkingFolder.h"
#include "core/Random.h"
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/Game.h"
#include "game/Model.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// No shipped level takes the autopilot longer than this.
constexpr float kLevelBound = 480.0f;
// A ball away from the pad and from every brick it can break this long is
// going round in a loop.
constexpr float kLoopBound = 40.0f;

const float kDifficulties[] = {0.75f, 1.0f, 1.5f};

// The level names of the shipped list, in playing order.
std::vector<std::string> ShippedLevels()
{
    const std::string list = testing_support::ReadWholeFile(std::string(VORLIX_SOURCE_DIR) + "/data/Levels.xml");
    std::vector<std::string> names;
    const std::string key = "name=\"";
    for (size_t at = list.find(key); at != std::string::npos; at = list.find(key, at + 1)) {
        const size_t start = at + key.size();
        names.push_back(list.substr(start, list.find('"', start) - start));
    }
    return names;
}

struct Case {
    std::string level;
    float difficulty;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.level << " at difficulty " << c.difficulty;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const std::string& level : ShippedLevels())
        for (float difficulty : kDifficulties)
            cases.push_back({level, difficulty});
    return cases;
}

// Hears when each ball last touched the pad or a brick that has to go.
class LoopWatch : public GameListener {
public:
    explicit LoopWatch(const Game& game) : m_game(game) {}

    int padHits = 0;
    float longestIdle = 0.0f;
    std::string idleWhere;

    // After each frame: the longest time a ball in play went untouched.
    void Check()
    {
        for (const Ball* ball : m_game.balls) {
            if (ball->dying)
                continue;
            auto found = m_lastTouch.find(ball->id);
            if (found == m_lastTouch.end()) {
                m_lastTouch[ball->id] = m_game.levelTime;
                continue;
            }
            const float idle = m_game.levelTime - found->second;
            if (idle > longestIdle) {
                longestIdle = idle;
                std::ostringstream where;
                where << "ball at " << ball->position.x << " " << ball->position.y << " moving "
                      << ball->velocity.x << " " << ball->velocity.y << " at " << m_game.levelTime << " s";
                idleWhere = where.str();
            }
        }
    }

    void MovePad(float) override {}
    void SetInputFlags(int) override {}
    void InitLevel(String) override {}
    bool AddBrick(int, int, Matrix4, String, int) override { return true; }
    bool MoveBrick(int, Matrix4) override { return true; }
    bool RemoveBrick(int) override { return true; }
    bool BallHitBrick(int brickId, int ballId) override
    {
        if (const Brick* brick = Brick::Get(brickId); brick && MustBeDestroyed(*brick))
            Touch(ballId);
        return true;
    }
    bool BallHitWall(int) override { return true; }
    bool BallHitPad(int ballId, bool) override
    {
        ++padHits;
        Touch(ballId);
        return true;
    }
    bool BallCreated(int ballId) override
    {
        Touch(ballId);
        return true;
    }
    bool BallRemoved(int ballId) override
    {
        m_lastTouch.erase(ballId);
        return true;
    }
    bool Explode(Vector3, float, float) override { return true; }
    bool Fire(int, int, Vector3) override { return true; }
    bool ProjectileRemoved(int) override { return true; }
    bool ItemCaught(int) override { return true; }
    bool BallLost(int ballId) override
    {
        m_lastTouch.erase(ballId);
        return true;
    }
    bool SpawnPowerUp(int, int, Vector3) override { return true; }
    bool RemovePowerUp(int) override { return true; }
    void SetAnimationTime(float) override {}
    void ResetBrickTransforms() override {}
    void ResetGroupTransforms() override {}
    void AdvanceAnimation(float) override {}
    bool SetTexts(std::vector<LevelText>&) override { return true; }

private:
    void Touch(int ballId) { m_lastTouch[ballId] = m_game.levelTime; }

    const Game& m_game;
    std::map<int, float> m_lastTouch;
};

class ShippedLevelPlay : public ::testing::TestWithParam<Case> {
protected:
    LogCapture log;
    testing_support::TempFolder user{true};
    WorkingFolder here{VORLIX_SOURCE_DIR};
};

TEST_P(ShippedLevelPlay, TheAutopilotFinishesIt)
{
    const Case& c = GetParam();
    Random::Program().Restart(1);
    std::unique_ptr<Model> model(Model::Create());
    model->AddProfile("Autopilot");
    Game* game = model->CreateGame(c.level.c_str());
    ASSERT_NE(game, nullptr);
    game->difficulty = c.difficulty;
    LoopWatch watch(*game);
    ASSERT_TRUE(model->AttachToGame(&watch));
    Autopilot pilot(false);
    while (!game->levelEnd && !game->gameOver && game->levelTime < kLevelBound &&
           watch.longestIdle <= kLoopBound) {
        pilot.Drive(*game, watch.padHits);
        model->Update(kFrame);
        watch.Check();
    }
    int left = 0;
    std::ostringstream where;
    for (const Brick* brick : game->bricks)
        if (MustBeDestroyed(*brick) && !brick->dying) {
            ++left;
            where << " type " << brick->typeId << " group " << brick->group << " at " << brick->centre.x << " "
                  << brick->centre.y << ";";
        }
    EXPECT_TRUE(game->levelEnd) << left << " bricks left after " << game->levelTime << " s:" << where.str();
    EXPECT_FALSE(game->gameOver) << "every ball lost after " << game->levelTime << " s, " << left << " bricks left";
    EXPECT_LE(watch.longestIdle, kLoopBound) << watch.idleWhere;
    // The level loaded once and cleanly.
    for (const std::string& line : log.Lines())
        EXPECT_TRUE(line == "Game::LoadLevel : " + c.level || line.rfind("ModelObject::LogStats() - ", 0) == 0)
            << "log line: " << line;
    RecordProperty("seconds", std::to_string(game->levelTime));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelPlay, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.level;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    const float d = info.param.difficulty;
    return name + (d < 1.0f ? "_easy" : (d > 1.0f ? "_hard" : "_medium"));
});

} // namespace
