// Plays a list of four shipped levels (two descriptions, an animated and an
// empty level among them) from the first through each one back to the first,
// headless, with a fixed frame time and a deterministic player, and
// checks what the run leaves: the log, the scores and bonuses, the profile,
// the saved game and the hall of fame in a temporary per-user folder.
#include "Autopilot.h"
#include "LogCapture.h"
#include "WorkingFolder.h"
#include "core/Random.h"
#include "core/XMLNode.h"
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/DropItem.h"
#include "game/EntityPools.h"
#include "game/Game.h"
#include "game/Model.h"
#include "game/PowerUpFactory.h"
#include "game/Projectile.h"
#include "game/QuietGameListener.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadWholeFile;

constexpr float kFrame = 1.0f / 60.0f;
// No level of the data set takes a minute and a half of play.
constexpr int kFramesPerLevel = 90 * 60;

const char* const kLevels[] = {"data/levels/level01.lvl", "data/levels/level02.lvl", "data/levels/level03.lvl",
                               "data/levels/level04.lvl"};

// What one level brought, seen through the game's events.
struct LevelRecord {
    std::string file;
    int startScore = 0;
    int startLives = 0;
    int scoredBricks = 0;
    int brickScore = 0;
    int powerScore = 0;
    int itemsCaught = 0;
    int ballsLost = 0;
    int padHits = 0;
    // Taken in the frame the level ended, before its bonus was added.
    int counters[ScoreCounters::COUNT] = {};
    int endScore = 0;
    int scoreAfterBonus = 0;
    std::string description;
};

// Listens to the game like a view would and keeps the books of each level;
// at every level start it checks that the pools hold exactly the new level.
class Referee : public QuietGameListener {
public:
    Game* game = nullptr;
    std::vector<LevelRecord> levels;
    std::vector<std::string> problems;

    void InitLevel(String levelFile) override
    {
        LevelRecord record;
        record.file = levelFile.Std();
        record.startScore = game->score;
        record.startLives = game->lives;
        record.description = game->description.fileName.Std();
        levels.push_back(record);
        Expect(Ball::FreeCount() == BALL_POOL_SIZE - 1, "one ball, waiting on the pad");
        Expect(game->balls.empty() && game->pad.waiting.size() == 1, "the ball waits on the pad");
        Expect(Brick::FreeCount() == BRICK_POOL_SIZE - int(game->bricks.size()), "only the level's bricks live");
        Expect(DropItem::FreeCount() == DROP_ITEM_POOL_SIZE && game->items.empty(), "no drop item lives");
        Expect(Projectile::FreeCount() == PROJECTILE_POOL_SIZE && game->projectiles.empty(), "no projectile lives");
    }
    bool RemoveBrick(int brickId) override
    {
        if (!game->levelEnd && !levels.empty()) {
            const Brick* brick = Brick::Get(brickId);
            ++levels.back().scoredBricks;
            levels.back().brickScore += int(unsigned(brick->points) / 100u);
        }
        return true;
    }
    bool BallHitPad(int, bool byDroid) override
    {
        if (!byDroid)
            ++levels.back().padHits;
        ++padHitsInRun;
        return true;
    }
    bool ItemCaught(int powerId) override
    {
        LevelRecord& level = levels.back();
        ++level.itemsCaught;
        // The powers that add to the score directly.
        if (powerId == POWER_BONUS_SCORE)
            level.powerScore += 10000;
        else if (powerId == POWER_SCORE_20000)
            level.powerScore += 20000;
        else if (powerId == POWER_SCORE_50000)
            level.powerScore += 50000;
        return true;
    }
    bool BallLost(int) override
    {
        ++levels.back().ballsLost;
        return true;
    }

    int padHitsInRun = 0;

private:
    void Expect(bool ok, const char* what)
    {
        if (!ok)
            problems.push_back(levels.back().file + ": " + what);
    }
};

class Playthrough : public ::testing::Test {
protected:
    Playthrough()
    {
        // The game's data as shipped, in a working folder of the test's own.
        const fs::path source = fs::path(VORLIX_SOURCE_DIR) / "data";
        const fs::path target = fs::path(work.Path()) / "data";
        fs::create_directories(target);
        for (const char* file : {"gamedescription.game", "gamedescription2.game"})
            fs::copy_file(source / file, target / file);
        testing_support::WriteWholeFile(
            (target / "Levels.xml").string(),
            "<xml><level_list><levels>"
            "<level game=\"data/gamedescription.game\" name=\"data/levels/level01.lvl\" pack=\"Foundations\" />"
            "<level game=\"\" name=\"data/levels/level02.lvl\" pack=\"\" />"
            "<level game=\"data/gamedescription2.game\" name=\"data/levels/level03.lvl\" pack=\"Ironworks\" />"
            "<level game=\"\" name=\"data/levels/level04.lvl\" pack=\"\" />"
            "</levels></level_list></xml>");
        fs::copy(source / "levels", target / "levels", fs::copy_options::recursive);
        fs::copy(source / "models", target / "models", fs::copy_options::recursive);
        Random::Program().Restart(1);
    }

    // Starts the first level with one profile and the referee attached.
    void Start()
    {
        model = Model::Create();
        model->AddProfile("Tester");
        game = model->CreateGame(kLevels[0]);
        ASSERT_NE(game, nullptr);
        referee.game = game;
        ASSERT_TRUE(model->AttachToGame(&referee));
    }

    // Runs frames until the level count reaches `levels` or the game is
    // over; false when a level takes too long.
    bool PlayUntil(std::size_t levels)
    {
        std::size_t seen = referee.levels.size();
        int framesOnLevel = 0;
        while (referee.levels.size() < levels && !game->gameOver) {
            driver.Drive(*game, referee.padHitsInRun);
            // The level's books as they stand before the frame (the list may
            // grow during it).
            const std::size_t current = referee.levels.size() - 1;
            for (int i = 0; i < ScoreCounters::COUNT; ++i)
                referee.levels[current].counters[i] = game->counters.Get(i);
            referee.levels[current].endScore = game->score;
            model->Update(kFrame);
            if (referee.levels.size() != seen) {
                seen = referee.levels.size();
                framesOnLevel = 0;
                referee.levels[current].scoreAfterBonus = referee.levels.back().startScore;
                levelsReached.push_back(model->GetCurrentProfile()->level);
            } else if (++framesOnLevel > kFramesPerLevel) {
                ADD_FAILURE() << "stuck on " << referee.levels[current].file << " with " << game->bricks.size()
                              << " bricks";
                return false;
            }
        }
        return true;
    }

    // Lines of the log that start with the text.
    std::vector<std::string> LinesStarting(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : log.Lines())
            if (line.rfind(text, 0) == 0)
                found.push_back(line);
        return found;
    }

    // The bonus and score books of a finished level.
    static void CheckFinishedLevel(const LevelRecord& level)
    {
        SCOPED_TRACE(level.file);
        const int* c = level.counters;
        EXPECT_EQ(c[0], level.scoredBricks);
        EXPECT_EQ(c[2], level.itemsCaught);
        EXPECT_EQ(c[3], level.ballsLost == 0 ? 1 : 0);
        EXPECT_GE(c[4], level.padHits);
        const int bonus = 100 * c[0] + 1000 * c[1] + 250 * c[2] + 10000 * c[3] + 100 * c[4];
        EXPECT_EQ(level.scoreAfterBonus, level.endScore + bonus);
        EXPECT_EQ(level.endScore, level.startScore + level.brickScore + level.powerScore);
    }

    LogCapture log;
    testing_support::TempFolder user{true};
    testing_support::TempFolder work;
    WorkingFolder here{work.Path()};
    Referee referee;
    Autopilot driver{true};
    std::unique_ptr<Model> model;
    Game* game = nullptr;
    std::vector<int> levelsReached;

    ~Playthrough() override { model.reset(); }
};

TEST_F(Playthrough, EveryLevelAndBackToTheFirst)
{
    Start();
    ASSERT_TRUE(PlayUntil(3));
    // The menu's "save progress" at the start of the third level.
    game->SaveToModel();
    ASSERT_TRUE(model->highscoreTable.Save());
    const int thirdStartScore = game->score;
    const int thirdStartLives = game->lives;
    ASSERT_TRUE(PlayUntil(5));
    ASSERT_FALSE(game->gameOver) << "the player lost every ball";
    ASSERT_TRUE(referee.problems.empty()) << referee.problems.front();

    // Level loads and ends, in order.
    ASSERT_EQ(referee.levels.size(), 5u);
    std::vector<std::string> loads, ends;
    for (const std::string& line : LinesStarting("Game::LoadLevel : "))
        loads.push_back(line);
    for (const std::string& line : LinesStarting("Ended Level "))
        ends.push_back(line.substr(0, line.find(" in ")));
    EXPECT_EQ(loads, (std::vector<std::string>{"Game::LoadLevel : data/levels/level01.lvl",
                                               "Game::LoadLevel : data/levels/level02.lvl",
                                               "Game::LoadLevel : data/levels/level03.lvl",
                                               "Game::LoadLevel : data/levels/level04.lvl",
                                               "Game::LoadLevel : data/levels/level01.lvl"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Ended Level 'data/levels/level01.lvl'",
                                              "Ended Level 'data/levels/level02.lvl'",
                                              "Ended Level 'data/levels/level03.lvl'",
                                              "Ended Level 'data/levels/level04.lvl'"}));
    // Every load starts from empty pools.
    const std::vector<std::string> balls = LinesStarting("ModelObject::LogStats() - Ball");
    const std::vector<std::string> bricks = LinesStarting("ModelObject::LogStats() - Brick");
    ASSERT_EQ(balls.size(), 5u);
    ASSERT_EQ(bricks.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(balls[i], "ModelObject::LogStats() - Ball : total objects: 256, Dead objects 256, Live objects 0");
        EXPECT_EQ(bricks[i],
                  "ModelObject::LogStats() - Brick : total objects: 2048, Dead objects 2048, Live objects 0");
    }
    EXPECT_EQ(LinesStarting("GameDescription::GetBrickID").size(), 0u);

    // The third level switches the description, the first switches it back.
    EXPECT_EQ(referee.levels[0].description, "data/gamedescription.game");
    EXPECT_EQ(referee.levels[1].description, "data/gamedescription.game");
    EXPECT_EQ(referee.levels[2].description, "data/gamedescription2.game");
    EXPECT_EQ(referee.levels[3].description, "data/gamedescription2.game");
    EXPECT_EQ(referee.levels[4].description, "data/gamedescription.game");

    // Scores and bonuses of every finished level; the empty level scores its
    // bonus only (the clean level, and the ball launched into it).
    for (std::size_t i = 0; i < 4; ++i)
        CheckFinishedLevel(referee.levels[i]);
    EXPECT_GT(referee.levels[0].scoredBricks, 30);
    const LevelRecord& empty = referee.levels[3];
    EXPECT_EQ(empty.counters[0], 0);
    EXPECT_EQ(empty.counters[2], 0);
    EXPECT_EQ(empty.counters[3], 1);
    EXPECT_EQ(empty.scoreAfterBonus, empty.startScore + 10000 + 1000 * empty.counters[1] + 100 * empty.counters[4]);

    // The profile reached the index of the level after each finished one,
    // and never goes back when the list starts again.
    EXPECT_EQ(levelsReached, (std::vector<int>{1, 2, 3, 3}));

    // The saved game, read back from the per-user file.
    {
        HighscoreTable saved;
        ASSERT_TRUE(saved.Load());
        EXPECT_EQ(saved.lastLevel, "data/levels/level03.lvl");
        EXPECT_EQ(saved.startScore, thirdStartScore);
        EXPECT_EQ(saved.startLifes, thirdStartLives);
        EXPECT_EQ(saved.difficulty, 1.0f);
    }

    // Leaving the game, which is kept to be continued, enters no score into
    // the hall of fame (the continued game enters its own when it ends), and
    // the model saves the profile and the saved game at shutdown.
    ASSERT_GT(game->score, 0);
    model.reset();
    HighscoreTable fame;
    ASSERT_TRUE(fame.Load());
    EXPECT_TRUE(fame.entries.empty());
    EXPECT_EQ(fame.lastLevel, "data/levels/level03.lvl");
    const std::string profiles = ReadWholeFile(user / "Kestrine/Vorlix/data/model.xml");
    EXPECT_NE(profiles.find("<profile level=3.0000  name=\"Tester\" />"), std::string::npos) << profiles;
}

// Once the last playable level has started, every level file of the list is
// made unplayable (missing, indestructible bricks only, or empty): the game
// goes round the list once more and then ends with a log line instead of
// loading a level every frame.
TEST_F(Playthrough, ListWithoutPlayableLevelEndsTheGame)
{
    Start();
    ASSERT_TRUE(PlayUntil(3));
    const fs::path levels = fs::path(work.Path()) / "data/levels";
    const std::string fresh = ReadWholeFile((levels / "level04.lvl").string());
    fs::remove(levels / "level01.lvl");
    const std::string steel = "<xml><level><bricks>"
                              "<brick type=2 x=30 y=50 z=0 r00=1 r11=1 r22=1 group=0 explode=0 dropitem=\"\" />"
                              "</bricks></level></xml>";
    testing_support::WriteWholeFile((levels / "level02.lvl").string(), steel);
    testing_support::WriteWholeFile((levels / "level03.lvl").string(), fresh);

    ASSERT_TRUE(PlayUntil(100));
    EXPECT_TRUE(game->gameOver);
    EXPECT_TRUE(game->paused);
    EXPECT_EQ(LinesStarting("Game::LoadLevel : data/levels/").size(), 7u);
    EXPECT_EQ(LinesStarting("Game::LoadLevel : Unable to read level data/levels/level01.lvl").size(), 1u);
    EXPECT_EQ(LinesStarting("Game::ChangeGameState : No level of the list has a brick to destroy, the game ends "
                            "after 'data/levels/level03.lvl'")
                  .size(),
              1u);
    // The game stays over: no more loads.
    for (int frame = 0; frame < 60; ++frame)
        model->Update(kFrame);
    EXPECT_EQ(LinesStarting("Game::LoadLevel : data/levels/").size(), 7u);
    const int finalScore = game->score;
    model.reset();
    HighscoreTable fame;
    ASSERT_TRUE(fame.Load());
    ASSERT_EQ(fame.entries.size(), 1u);
    EXPECT_EQ(fame.entries.front().totalScore, unsigned(finalScore));
}

} // namespace
