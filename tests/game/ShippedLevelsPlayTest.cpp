// Every level of the shipped level list, on each difficulty the menu offers,
// is played headless by the autopilot (a pad that follows the ball and
// launches at once, with no help) from the data as shipped, and must be
// finished within a bound of game time, without losing the game and without
// a ball that goes round in a loop: a ball that touches neither the pad nor
// a brick that has to go for longer than the loop bound counts as stuck.
// A second player takes the ball anywhere on the pad, as a person does,
// aiming at nothing, and catches what falls and fires it: it too must finish
// every level, and never go a minute of game time without a brick that has
// to go being hit by a ball or broken.
#include "Autopilot.h"
#include "LogCapture.h"
#include "ShippedPlay.h"
#include "WorkingFolder.h"
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/Game.h"
#include "game/LevelList.h"
#include "game/Model.h"
#include "game/QuietGameListener.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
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

// The longest a level may keep a player who takes the ball anywhere on the
// pad without a brick hit; a brick that only a lucky bounce reaches keeps
// the ball circling far longer.
constexpr float kHitBound = 60.0f;
// The bound of the spread player's whole level.
constexpr float kSpreadLevelBound = 900.0f;
// The shifts of the spread player's sequence of hit points.
const float kSpreadPhases[] = {0.0f, 0.17f, 0.33f, 0.5f, 0.67f, 0.83f};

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
        for (float difficulty : kShippedDifficulties)
            cases.push_back({level, difficulty});
    return cases;
}

// Hears when each ball last touched the pad or a brick that has to go.
class LoopWatch : public QuietGameListener {
public:
    explicit LoopWatch(const Game& game) : m_game(game) {}

    int padHits = 0;
    float longestIdle = 0.0f;
    std::string idleWhere;
    // The longest time no brick that has to go was hit by a ball or went,
    // and when it ended.
    float longestWithoutHit = 0.0f;
    float withoutHitEnd = 0.0f;

    // After each frame: the longest time a ball in play went untouched, and
    // the longest time without a hit.
    void Check()
    {
        // A brick that had to go went: by a ball, a shot or an explosion.
        if (m_game.destructibleCount < m_destructible)
            m_lastHit = m_game.levelTime;
        m_destructible = m_game.destructibleCount;
        const float withoutHit = m_game.levelTime - m_lastHit;
        if (withoutHit > longestWithoutHit) {
            longestWithoutHit = withoutHit;
            withoutHitEnd = m_game.levelTime;
        }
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

    bool BallHitBrick(int brickId, int ballId) override
    {
        if (const Brick* brick = Brick::Get(brickId); brick && MustBeDestroyed(*brick)) {
            Touch(ballId);
            m_lastHit = m_game.levelTime;
        }
        return true;
    }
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
    bool BallLost(int ballId) override
    {
        m_lastTouch.erase(ballId);
        return true;
    }

private:
    void Touch(int ballId) { m_lastTouch[ballId] = m_game.levelTime; }

    const Game& m_game;
    std::map<int, float> m_lastTouch;
    float m_lastHit = 0.0f;
    int m_destructible = 0;
};

// The bricks that still have to go, with their places.
std::string BricksLeft(const Game& game)
{
    int left = 0;
    std::ostringstream where;
    for (const Brick* brick : game.bricks)
        if (MustBeDestroyed(*brick) && !brick->dying) {
            ++left;
            where << " type " << brick->typeId << " group " << brick->group << " at " << brick->centre.x << " "
                  << brick->centre.y << ";";
        }
    return std::to_string(left) + " bricks left after " + std::to_string(game.levelTime) + " s:" + where.str();
}

class ShippedLevelPlay : public ::testing::TestWithParam<Case> {
protected:
    LogCapture log;
    testing_support::TempFolder user{true};
    WorkingFolder here{VORLIX_SOURCE_DIR};
};

TEST_P(ShippedLevelPlay, TheAutopilotFinishesIt)
{
    const Case& c = GetParam();
    ShippedStart start = StartShippedLevel("Autopilot", c.level, c.difficulty);
    ASSERT_NE(start.game, nullptr);
    Model* model = start.model.get();
    Game* game = start.game;
    LoopWatch watch(*game);
    ASSERT_TRUE(model->AttachToGame(&watch));
    Autopilot pilot(false);
    while (!game->levelEnd && !game->gameOver && game->levelTime < kLevelBound &&
           watch.longestIdle <= kLoopBound) {
        pilot.Drive(*game, watch.padHits);
        model->Update(kFrame);
        watch.Check();
    }
    EXPECT_TRUE(game->levelEnd) << BricksLeft(*game);
    EXPECT_FALSE(game->gameOver) << "every ball lost: " << BricksLeft(*game);
    EXPECT_LE(watch.longestIdle, kLoopBound) << watch.idleWhere;
    // The level loaded once and cleanly.
    for (const std::string& line : log.Lines())
        EXPECT_TRUE(line == "Game::LoadLevel : " + c.level || line.rfind("ModelObject::LogStats() - ", 0) == 0)
            << "log line: " << line;
    RecordProperty("seconds", std::to_string(game->levelTime));
}

TEST_P(ShippedLevelPlay, APlayerHittingAnywhereOnThePadKeepsBreakingBricks)
{
    const Case& c = GetParam();
    for (float phase : kSpreadPhases) {
        SCOPED_TRACE("hit points shifted by " + std::to_string(phase));
        ShippedStart start = StartShippedLevel("Spread", c.level, c.difficulty);
        ASSERT_NE(start.game, nullptr);
        Model* model = start.model.get();
        Game* game = start.game;
        LoopWatch watch(*game);
        ASSERT_TRUE(model->AttachToGame(&watch));
        Autopilot pilot = Autopilot::Spread(phase);
        while (!game->levelEnd && !game->gameOver && game->levelTime < kSpreadLevelBound &&
               watch.longestWithoutHit <= kHitBound) {
            pilot.Drive(*game, watch.padHits);
            model->Update(kFrame);
            watch.Check();
        }
        EXPECT_LE(watch.longestWithoutHit, kHitBound)
            << "no brick hit from " << watch.withoutHitEnd - watch.longestWithoutHit << " s: " << BricksLeft(*game);
        EXPECT_TRUE(game->levelEnd) << BricksLeft(*game);
        EXPECT_FALSE(game->gameOver) << "every ball lost: " << BricksLeft(*game);
    }
}

// What the campaign offers across its levels: every brick type of each
// description it plays with, and brick groups that move in at least half of
// the levels.
TEST(ShippedLevelList, UsesEveryBrickTypeAndMovesGroupsInHalfItsLevels)
{
    LogCapture log;
    WorkingFolder here(VORLIX_SOURCE_DIR);
    LevelList list;
    ASSERT_TRUE(list.Load("data/Levels.xml"));
    std::map<std::string, std::set<int>> used;
    std::map<std::string, int> offered;
    size_t moving = 0;
    for (const LevelEntry& entry : list.levels) {
        const String description = list.GetGameOf(entry.name);
        std::unique_ptr<Game> game(Game::Create(description, entry.name, nullptr));
        ASSERT_NE(game, nullptr) << entry.name.Std();
        offered[description.Std()] = game->description.GetBrickTypeCount();
        const std::vector<AnimationTreeNode>& nodes = game->level.animationTree.nodes;
        bool moves = false;
        for (const Brick* brick : game->bricks) {
            used[description.Std()].insert(brick->typeId);
            // The brick's group moves when a node on its way to the root
            // has more than one key.
            size_t node = size_t(game->level.groups[size_t(brick->group)].animation);
            for (size_t steps = 0; node < nodes.size() && steps <= nodes.size(); ++steps) {
                moves = moves || nodes[node].animation.keys.size() > 1;
                if (size_t(nodes[node].parent) == node)
                    break;
                node = size_t(nodes[node].parent);
            }
        }
        moving += moves ? 1 : 0;
    }
    for (const auto& [description, count] : offered)
        for (int type = 0; type < count; ++type)
            EXPECT_EQ(used[description].count(type), 1u) << description << " type " << type << " is in no level";
    EXPECT_GE(moving * 2, list.levels.size()) << moving << " of " << list.levels.size() << " levels move a group";
}

// The level intro shows the pack's name over the level's first two texts:
// every level has a title and a description line, both its own, no title
// repeats the pack's name and no line is longer than the dialog is wide.
TEST(ShippedLevelList, GivesEachLevelATitleAndADescriptionLineOfItsOwn)
{
    LogCapture log;
    WorkingFolder here(VORLIX_SOURCE_DIR);
    LevelList list;
    ASSERT_TRUE(list.Load("data/Levels.xml"));
    std::set<std::string> titles, descriptions;
    for (const LevelEntry& entry : list.levels) {
        SCOPED_TRACE(entry.name.Std());
        std::unique_ptr<Game> game(Game::Create(list.GetGameOf(entry.name), entry.name, nullptr));
        ASSERT_NE(game, nullptr);
        ASSERT_GE(game->level.texts.size(), 2u);
        const std::string title = game->level.texts[0].string.Std();
        const std::string description = game->level.texts[1].string.Std();
        EXPECT_FALSE(title.empty());
        EXPECT_FALSE(description.empty());
        EXPECT_NE(title, list.GetPackOf(entry.name).Std());
        EXPECT_NE(description, title);
        // The intro's lines hold about fifty characters in the smallest window.
        EXPECT_LE(description.size(), 48u) << description;
        EXPECT_TRUE(titles.insert(title).second) << "a second level is titled " << title;
        EXPECT_TRUE(descriptions.insert(description).second) << "a second level says " << description;
    }
}

// A brick that moves out of the field stays out of the ball's reach for
// that part of its way: every brick that has to go stays inside the field
// all along its group's animation (the longest lasts 12 seconds).
TEST(ShippedLevelList, KeepsEveryBrickInsideTheFieldAsItsGroupMoves)
{
    LogCapture log;
    WorkingFolder here(VORLIX_SOURCE_DIR);
    LevelList list;
    ASSERT_TRUE(list.Load("data/Levels.xml"));
    for (const LevelEntry& entry : list.levels) {
        SCOPED_TRACE(entry.name.Std());
        std::unique_ptr<Game> game(Game::Create(list.GetGameOf(entry.name), entry.name, nullptr));
        ASSERT_NE(game, nullptr);
        float highest = 0.0f, lowest = game->level.height, left = game->level.width, right = 0.0f;
        for (int frame = 0; frame < 25 * 60; ++frame) {
            game->Update(kFrame);
            for (const Brick* brick : game->bricks) {
                if (!MustBeDestroyed(*brick))
                    continue;
                highest = std::max(highest, brick->centre.y);
                lowest = std::min(lowest, brick->centre.y);
                left = std::min(left, brick->centre.x);
                right = std::max(right, brick->centre.x);
            }
        }
        EXPECT_LT(highest, game->level.height - 1.0f);
        EXPECT_GT(lowest, 10.0f);
        EXPECT_GT(left, 1.0f);
        EXPECT_LT(right, game->level.width - 1.0f);
    }
}

// The watch itself: a ball shut in a cage of steel goes round in it for
// ever, touching nothing it can break, and is caught.
TEST(LoopWatchSelf, ABallGoingRoundInALoopIsCaught)
{
    LogCapture log;
    testing_support::TempFolder work;
    WorkingFolder here(work.Path());
    std::filesystem::create_directories("data/levels");
    std::filesystem::copy_file(std::string(VORLIX_SOURCE_DIR) + "/data/gamedescription.game",
                               "data/gamedescription.game");
    std::string cage;
    for (float x : {26.0f, 31.0f, 36.0f})
        for (float y : {34.0f, 46.0f})
            cage += "<brick type=2 x=" + std::to_string(x) + " y=" + std::to_string(y) +
                    " z=0 r00=1 r11=1 r22=1 group=0 />";
    for (float x : {23.0f, 39.0f})
        for (float y : {36.0f, 40.0f, 44.0f})
            cage += "<brick type=2 x=" + std::to_string(x) + " y=" + std::to_string(y) +
                    " z=0 r01=1 r10=-1 r22=1 group=0 />";
    testing_support::WriteWholeFile("data/levels/loop.lvl",
                                    "<xml><level acceleration=0 gravity=0><bricks>" + cage +
                                        "<brick type=0 x=31 y=70 z=0 r00=1 r11=1 r22=1 group=0 />"
                                        "</bricks></level></xml>");
    std::unique_ptr<Game> game(Game::Create("data/gamedescription.game", "data/levels/loop.lvl", nullptr));
    ASSERT_NE(game, nullptr);
    LoopWatch watch(*game);
    game->listeners.Attach(&watch, "data/levels/loop.lvl");
    game->SetInputFlags(GAME_INPUT_LAUNCH);
    game->Update(kFrame);
    ASSERT_EQ(game->balls.size(), 1u);
    game->balls.front()->SetPosition(Vector3(31.0f, 40.0f, 0.0f));
    game->balls.front()->SetVelocity(Vector3(0.6f, 0.8f, 0.0f));
    for (float t = 0.0f; t < kLoopBound + 5.0f; t += kFrame) {
        game->Update(kFrame);
        watch.Check();
    }
    EXPECT_GT(watch.longestIdle, kLoopBound) << watch.idleWhere;
    game->listeners.Detach(&watch);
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
