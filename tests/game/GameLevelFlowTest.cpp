#include "LevelFlowFixture.h"

#include "core/Random.h"
#include "core/XMLNode.h"
#include "game/Brick.h"
#include "game/DropItem.h"
#include "game/PowerUpFactory.h"
#include "game/Projectile.h"

#include <cmath>
#include <ostream>

namespace {

using testing_support::ReadWholeFile;

class LevelFlow : public LevelFlowFixture {
protected:
    LevelFlow()
    {
        WriteLevel("data/levels/one.lvl", {{kPlain, 20, 50}, {kSteel, 30, 50}, {kGlass, 40, 50}});
        WriteLevel("data/levels/two.lvl", {{kPlain, 30, 60}}, 40.0f);
        WriteLevel("data/levels/empty.lvl", {});
        WriteList({{"data/levels/one.lvl", "data/plain.game"},
                   {"data/levels/two.lvl", ""},
                   {"data/levels/empty.lvl", "data/other.game"}});
        CreateModel();
        model->AddProfile("Alpha");
    }
};

TEST_F(LevelFlow, LoadingALevelStartsFromEmptyPoolsWithOneBallOnThePad)
{
    Game* game = StartGame("data/levels/one.lvl");
    ASSERT_NE(game, nullptr);
    const std::vector<std::string> lines = log.Lines();
    const auto load = std::find(lines.begin(), lines.end(), "Game::LoadLevel : data/levels/one.lvl");
    ASSERT_NE(load, lines.end());
    ASSERT_GE(lines.end() - load, 3);
    EXPECT_EQ(load[1], "ModelObject::LogStats() - Ball : total objects: 256, Dead objects 256, Live objects 0");
    EXPECT_EQ(load[2], "ModelObject::LogStats() - Brick : total objects: 2048, Dead objects 2048, Live objects 0");
    EXPECT_EQ(game->bricks.size(), 3u);
    EXPECT_EQ(game->pad.waiting.size(), 1u);
    EXPECT_EQ(Ball::FreeCount(), BALL_POOL_SIZE - 1);
    EXPECT_EQ(game->ballSpeed, 30.0f);
    EXPECT_EQ(game->description.fileName, "data/plain.game");
    EXPECT_EQ(recorder.calls.front(), "InitLevel data/levels/one.lvl");
}

// Losing the last ball costs a life only for a ball that is really given;
// with no life left the game is over.
TEST_F(LevelFlow, LostLastBall)
{
    Game* game = StartGame("data/levels/one.lvl");
    ASSERT_NE(game, nullptr);
    game->pad.Reset(); // the pad's ball is gone, none in play
    game->lives = 1;
    game->ballSpeed = game->normalBallSpeed = 80.0f;
    game->ChangeGameState(0.01f);
    EXPECT_EQ(game->lives, 0);
    // The ball given is read below.
    ASSERT_EQ(game->pad.waiting.size(), 1u);
    EXPECT_EQ(game->ballSpeed, 30.0f);
    EXPECT_EQ(game->normalBallSpeed, 30.0f);
    EXPECT_FALSE(game->noBallLost);
    EXPECT_EQ(Calls("BallCreated " + std::to_string(game->pad.waiting.front()->id)), 1);
    EXPECT_FALSE(game->gameOver);

    game->pad.Reset();
    game->ChangeGameState(0.01f);
    EXPECT_TRUE(game->gameOver);
    EXPECT_TRUE(game->paused);
    EXPECT_TRUE(game->pad.waiting.empty());
}

TEST_F(LevelFlow, AnEmptyBallPoolCostsNoLife)
{
    Game* game = StartGame("data/levels/one.lvl");
    ASSERT_NE(game, nullptr);
    game->pad.Reset();
    std::vector<Ball*> taken;
    while (Ball* ball = Ball::Create())
        taken.push_back(ball);
    game->ChangeGameState(0.01f);
    game->ChangeGameState(0.01f);
    EXPECT_EQ(game->lives, 2);
    EXPECT_EQ(log.Count("Game::ChangeGameState : Critical Error! No balls to create"), 2);
    for (Ball* ball : taken)
        Ball::GiveBack(ball);
    game->ChangeGameState(0.01f);
    EXPECT_EQ(game->lives, 1);
    EXPECT_EQ(game->pad.waiting.size(), 1u);
}

struct WeaponDropCase {
    int destructible;
    int secondsBeforeDrop; // whole seconds of play before the weapon falls
    friend std::ostream& operator<<(std::ostream& out, const WeaponDropCase& c)
    {
        return out << c.destructible << " bricks, " << c.secondsBeforeDrop << " s";
    }
};

class WeaponDrop : public LevelFlow, public ::testing::WithParamInterface<WeaponDropCase> {};

TEST_P(WeaponDrop, FallsFromTheTopCentreSoonerTheFewerBricksAreLeft)
{
    std::vector<BrickAt> bricks;
    for (int i = 0; i < GetParam().destructible; ++i)
        bricks.push_back({kPlain, 10.0f + 4.5f * float(i), 60.0f});
    bricks.push_back({kSteel, 30, 40});
    WriteLevel("data/levels/few.lvl", bricks);
    Game* game = StartGame("data/levels/few.lvl");
    ASSERT_NE(game, nullptr);
    PutBallInPlay(*game);
    Random::Program().Restart(1); // first draw 41: 41 % 3 = 2, the flame thrower
    for (int s = 0; s < GetParam().secondsBeforeDrop; ++s)
        game->ChangeGameState(1.0f);
    EXPECT_EQ(Calls("SpawnPowerUp"), 0);
    game->ChangeGameState(1.0f);
    ASSERT_EQ(Calls("SpawnPowerUp"), 1);
    EXPECT_NE(std::find(recorder.calls.begin(), recorder.calls.end(),
                        "SpawnPowerUp " + std::to_string(game->items.front()->id) + " 21"),
              recorder.calls.end());
    EXPECT_FLOAT_EQ(game->items.front()->position.x, 31.25f);
    EXPECT_FLOAT_EQ(game->items.front()->position.y, 75.0f);
    EXPECT_EQ(game->weaponDropTimer, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Bricks, WeaponDrop,
                         ::testing::Values(WeaponDropCase{4, 20}, WeaponDropCase{1, 5}, WeaponDropCase{10, 50}));

TEST_F(LevelFlow, NoWeaponFallsWhileThePadIsArmedOrNoBallIsInPlay)
{
    WriteLevel("data/levels/few.lvl", {{kPlain, 30, 60}});
    Game* game = StartGame("data/levels/few.lvl");
    ASSERT_NE(game, nullptr);
    for (int s = 0; s < 10; ++s)
        game->ChangeGameState(1.0f); // the ball waits on the pad
    PutBallInPlay(*game);
    game->pad.SetWeapon(3, PAD_WEAPON_GUN, 0.5f);
    for (int s = 0; s < 10; ++s)
        game->ChangeGameState(1.0f);
    EXPECT_EQ(Calls("SpawnPowerUp"), 0);
}

struct LevelEndCase {
    int bricksLeft;
    float step;
    friend std::ostream& operator<<(std::ostream& out, const LevelEndCase& c)
    {
        return out << c.bricksLeft << " bricks, every " << c.step << " s";
    }
};

class LevelEndPhase : public LevelFlow, public ::testing::WithParamInterface<LevelEndCase> {};

TEST_P(LevelEndPhase, LastBricksDieOneAfterTheOtherAndBallsCount)
{
    std::vector<BrickAt> bricks;
    for (int i = 0; i < GetParam().bricksLeft; ++i)
        bricks.push_back({i % 2 ? kGlass : kSteel, 8.0f + 4.5f * float(i), 60.0f});
    WriteLevel("data/levels/left.lvl", bricks);
    Game* game = StartGame("data/levels/left.lvl");
    ASSERT_NE(game, nullptr);
    PutBallInPlay(*game);
    Ball* second = Ball::Create();
    game->balls.push_back(second);
    game->ChangeGameState(0.01f);
    ASSERT_TRUE(game->levelEnd);
    int k = 1;
    for (const Brick* brick : game->bricks) {
        EXPECT_TRUE(brick->dying);
        EXPECT_NEAR(brick->deathTimer, float(k) * GetParam().step, 1e-5f);
        EXPECT_EQ(brick->points, 0);
        ++k;
    }
    EXPECT_NEAR(game->balls.front()->dyingTime, 0.5f, 1e-6f);
    EXPECT_NEAR(game->balls.back()->dyingTime, 1.0f, 1e-6f);
    EXPECT_EQ(game->counters.Get(1), 2);
    EXPECT_EQ(game->counters.Get(3), 1);
    // The phase starts once.
    game->ChangeGameState(0.01f);
    EXPECT_EQ(game->counters.Get(1), 2);
    EXPECT_EQ(game->counters.Get(3), 1);
}

INSTANTIATE_TEST_SUITE_P(Bricks, LevelEndPhase,
                         ::testing::Values(LevelEndCase{10, 0.2f}, LevelEndCase{3, 0.3f}, LevelEndCase{4, 0.5f}));

// Once bricks and balls are gone and the player continued: the bonus, the
// log line, the next level with its description, and the level reached.
TEST_F(LevelFlow, FinishedLevelAddsTheBonusAndLoadsTheNext)
{
    Game* game = StartGame("data/levels/two.lvl");
    ASSERT_NE(game, nullptr);
    game->score = 42;
    game->counters.counters[0] = 6;
    game->counters.counters[2] = 1;
    game->counters.counters[3] = 1;
    game->counters.counters[4] = 3;
    Brick::ReleaseList(game->bricks);
    game->levelEnd = true;
    game->ChangeGameState(0.01f);
    EXPECT_EQ(model->GetCurrentProfile()->level, 2) << "the level after two.lvl is reached";
    EXPECT_EQ(log.Count("Ended Level"), 0) << "waits for the continue";

    game->levelEnd = false;
    game->levelTime = 12.34f;
    game->ChangeGameState(0.01f);
    EXPECT_EQ(log.Count("Ended Level 'data/levels/two.lvl' in 12.3 sek"), 1);
    EXPECT_EQ(game->score, 42 + 600 + 250 + 10000 + 300);
    EXPECT_EQ(game->counters.GetBonus(), 0);
    EXPECT_EQ(game->level.levelFile, "data/levels/empty.lvl");
    EXPECT_EQ(game->description.fileName, "data/other.game");
    EXPECT_EQ(game->levelStartScore, game->score);
    EXPECT_FALSE(game->levelEnd);
    EXPECT_FALSE(game->gameOver);

    // The empty level goes straight on to the first, back on the first
    // description; the level reached never goes down.
    game->ChangeGameState(0.01f);
    EXPECT_EQ(game->level.levelFile, "data/levels/one.lvl");
    EXPECT_EQ(game->description.fileName, "data/plain.game");
    EXPECT_EQ(model->GetCurrentProfile()->level, 2);
    EXPECT_EQ(log.Count("Ended Level 'data/levels/empty.lvl'"), 1);
}

// A list in which no level has a brick to destroy ends the game after one
// round instead of loading a level every frame.
TEST_F(LevelFlow, ListWithoutAnyBrickToDestroyEndsTheGame)
{
    WriteLevel("data/levels/steel.lvl", {{kSteel, 30, 50}});
    WriteList({{"data/levels/empty.lvl", "data/plain.game"},
               {"data/levels/steel.lvl", ""},
               {"data/levels/missing.lvl", ""}});
    CreateModel();
    Game* game = StartGame("data/levels/empty.lvl");
    ASSERT_NE(game, nullptr);
    for (int frame = 0; frame < 200; ++frame) {
        game->SetInputFlags(GAME_INPUT_LAUNCH | GAME_INPUT_CONTINUE);
        game->Update(1.0f / 60.0f);
    }
    EXPECT_TRUE(game->gameOver);
    EXPECT_EQ(log.Count("Game::LoadLevel : data/levels/"), 3);
    EXPECT_EQ(log.Count("Game::LoadLevel : Unable to read level data/levels/missing.lvl"), 1);
    EXPECT_EQ(log.Count("Game::ChangeGameState : No level of the list has a brick to destroy, the game ends after "
                        "'data/levels/missing.lvl'"),
              1);
}

TEST_F(LevelFlow, OnePlayableLevelKeepsTheListGoing)
{
    WriteList({{"data/levels/empty.lvl", "data/plain.game"},
               {"data/levels/missing.lvl", ""},
               {"data/levels/two.lvl", ""}});
    CreateModel();
    Game* game = StartGame("data/levels/empty.lvl");
    ASSERT_NE(game, nullptr);
    game->Update(0.01f);
    game->Update(0.01f);
    EXPECT_EQ(game->level.levelFile, "data/levels/two.lvl");
    EXPECT_FALSE(game->gameOver);
    // two.lvl is finished by hand: the round starts again at the empty level.
    Brick::ReleaseList(game->bricks);
    for (int frame = 0; frame < 4; ++frame)
        game->Update(0.01f);
    EXPECT_FALSE(game->gameOver);
    EXPECT_EQ(log.Count("Game::LoadLevel : data/levels/two.lvl"), 2);
}

// Without entries in the list the finished level follows itself (there is
// no position to take modulo an empty list).
TEST_F(LevelFlow, EmptyLevelListReplaysTheLevel)
{
    WriteList({});
    CreateModel();
    std::unique_ptr<Game> game = Game::Create("data/plain.game", "data/levels/two.lvl", model.get());
    ASSERT_NE(game, nullptr);
    Brick::ReleaseList(game->bricks);
    game->ChangeGameState(0.01f);
    EXPECT_EQ(game->level.levelFile, "data/levels/two.lvl");
    EXPECT_EQ(game->bricks.size(), 1u);
    EXPECT_EQ(game->description.fileName, "data/plain.game");
    EXPECT_EQ(log.Count("Game::ChangeGameState : No level list, 'data/levels/two.lvl' starts again"), 1);
    game.reset();

    // An empty level with no list to go on to ends at once.
    game = Game::Create("data/plain.game", "data/levels/empty.lvl", nullptr);
    ASSERT_NE(game, nullptr);
    game->ChangeGameState(0.01f);
    EXPECT_TRUE(game->gameOver);
    EXPECT_EQ(log.Count("Game::LoadLevel : data/levels/empty.lvl"), 1);
}

TEST_F(LevelFlow, ResetLeavesNothingOfTheOldRun)
{
    Game* game = StartGame("data/levels/one.lvl");
    ASSERT_NE(game, nullptr);
    game->score = 500;
    game->lives = 1;
    game->LoadLevel("data/levels/two.lvl");
    ASSERT_EQ(game->levelStartScore, 500);
    PutBallInPlay(*game);
    const int inPlay = game->balls.front()->id;
    Ball* waiting = Ball::Create();
    ASSERT_TRUE(game->pad.AttachBall(waiting));
    const int onPad = waiting->id;
    game->SpawnPowerUp(0, POWER_EXTRA_LIFE, Vector3(30, 40, 0));
    game->Fire(0, PAD_WEAPON_GUN, Vector3(30, 10, 0));
    ASSERT_EQ(game->items.size(), 1u);
    const int item = game->items.front()->id;
    const size_t shots = game->projectiles.size();
    recorder.calls.clear();

    model->ResetGame();
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(game->lives, 2);
    EXPECT_EQ(game->levelStartScore, 0);
    EXPECT_EQ(game->levelStartLives, 2);
    EXPECT_TRUE(game->balls.empty());
    EXPECT_TRUE(game->items.empty());
    EXPECT_TRUE(game->projectiles.empty());
    EXPECT_EQ(game->pad.waiting.size(), 1u);
    EXPECT_EQ(Calls("BallRemoved " + std::to_string(inPlay)), 1);
    EXPECT_EQ(Calls("BallRemoved " + std::to_string(onPad)), 1) << "the pad's balls are announced too";
    EXPECT_EQ(Calls("RemovePowerUp " + std::to_string(item)), 1);
    EXPECT_EQ(Calls("ProjectileRemoved"), int(shots));
    EXPECT_EQ(Calls("BallCreated " + std::to_string(game->pad.waiting.front()->id)), 1);
    EXPECT_EQ(Ball::FreeCount(), BALL_POOL_SIZE - 1);
    EXPECT_EQ(DropItem::FreeCount(), DROP_ITEM_POOL_SIZE);
    EXPECT_EQ(Projectile::FreeCount(), PROJECTILE_POOL_SIZE);

    game->SaveToModel();
    EXPECT_EQ(model->highscoreTable.startScore, 0);
    EXPECT_EQ(model->highscoreTable.startLifes, 2);
}

// The saved game is the level's start: a game quit and continued starts
// its level again with the lives and score it began with, so what was
// earned, lost or caught in it counts once, however often it is quit and
// continued.
TEST_F(LevelFlow, SavedGameGoesThroughTheHighScoreFile)
{
    Game* game = StartGame("data/levels/one.lvl");
    ASSERT_NE(game, nullptr);
    game->score = 1234;
    game->lives = 3;
    game->difficulty = 1.5f;
    game->LoadLevel("data/levels/two.lvl");
    // Mid-level: points earned, and a life lost, then one caught twice.
    const int livesThen[] = {2, 5};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        game->score += 4000;
        game->lives = livesThen[round];
        game->SaveToModel();
        ASSERT_TRUE(model->highscoreTable.Save());
        const std::string file = ReadWholeFile(user / "Kestrine/Vorlix/data/highscore.score");
        EXPECT_NE(file.find("lastLevel=\"data/levels/two.lvl\""), std::string::npos) << file;
        EXPECT_NE(file.find("startScore=1234.0000"), std::string::npos) << file;
        EXPECT_NE(file.find("startLifes=3.0000"), std::string::npos) << file;
        EXPECT_NE(file.find("difficulty=1.5000"), std::string::npos) << file;

        // Quit to the menu: the program ends, a new one continues.
        model.reset();
        CreateModel();
        game = StartGame(model->highscoreTable.lastLevel.Std());
        ASSERT_NE(game, nullptr);
        game->RestoreFromModel();
        EXPECT_EQ(game->score, 1234);
        EXPECT_EQ(game->lives, 3);
        EXPECT_EQ(game->difficulty, 1.5f);
        EXPECT_EQ(game->levelStartScore, 1234);
        EXPECT_EQ(game->levelStartLives, 3);
        EXPECT_EQ(game->bricks.size(), 1u) << "the level starts again with all its bricks";
    }
    // Left to be continued, it is in no hall of fame.
    EXPECT_TRUE(model->highscoreTable.entries.empty());
}

struct HallOfFameCase {
    const char* profile; // null for none
    int score;
    const char* expectedAlias; // null when nothing is entered
    friend std::ostream& operator<<(std::ostream& out, const HallOfFameCase& c)
    {
        return out << (c.profile ? "profile " : "no profile ") << c.score;
    }
};

class HallOfFame : public LevelFlow, public ::testing::WithParamInterface<HallOfFameCase> {};

// Every game destroyed with a positive score enters the hall of fame, under
// the current profile's name or, with no profile, under "Player X".
TEST_P(HallOfFame, DestroyedGameEntersItsScore)
{
    if (!GetParam().profile)
        model->profiles.clear();
    else
        model->RenameProfile(model->GetCurrentProfile(), GetParam().profile);
    Game* game = StartGame("data/levels/one.lvl");
    ASSERT_NE(game, nullptr);
    game->score = GetParam().score;
    model->CreateGame("data/levels/two.lvl"); // the old game goes
    const std::string path = user / "Kestrine/Vorlix/data/highscore.score";
    if (!GetParam().expectedAlias) {
        EXPECT_TRUE(model->highscoreTable.entries.empty());
        EXPECT_FALSE(testing_support::FileExists(path));
        return;
    }
    ASSERT_EQ(model->highscoreTable.entries.size(), 1u);
    EXPECT_EQ(model->highscoreTable.entries.front().alias, GetParam().expectedAlias);
    EXPECT_EQ(model->highscoreTable.entries.front().totalScore, unsigned(GetParam().score));
    // Saved at once, and read back whole (quotes and brackets included).
    HighscoreTable reread;
    ASSERT_TRUE(reread.Load());
    ASSERT_EQ(reread.entries.size(), 1u);
    EXPECT_EQ(reread.entries.front().alias, GetParam().expectedAlias);
}

INSTANTIATE_TEST_SUITE_P(Names, HallOfFame,
                         ::testing::Values(HallOfFameCase{"Alpha", 250, "Alpha"},
                                           HallOfFameCase{nullptr, 250, "Player X"},
                                           HallOfFameCase{"J \"<b>\" &", 7, "J \"<b>\" &"},
                                           HallOfFameCase{"Alpha", 0, nullptr}));

// A game left to be continued (saved, then destroyed before it is over)
// enters no score; the continued game enters the whole score once, when it
// is over and goes, and the saved game ends with it.
TEST_F(LevelFlow, AGameSavedToContinueEntersTheHallOfFameOnceWhenItEnds)
{
    Game* game = StartGame("data/levels/one.lvl");
    ASSERT_NE(game, nullptr);
    game->score = 300;
    game->levelStartScore = 300;
    game->SaveToModel();
    model->CreateGame("data/levels/two.lvl"); // left, as a window close leaves it
    EXPECT_TRUE(model->highscoreTable.entries.empty());

    game = StartGame(model->highscoreTable.lastLevel.Std());
    ASSERT_NE(game, nullptr);
    game->RestoreFromModel();
    EXPECT_EQ(game->score, 300);
    game->score += 50;
    game->gameOver = true; // the last ball lost
    model->CreateGame("data/levels/two.lvl");
    ASSERT_EQ(model->highscoreTable.entries.size(), 1u);
    EXPECT_EQ(model->highscoreTable.entries.front().totalScore, 350u);
    // Over, it can no longer be continued.
    EXPECT_TRUE(model->highscoreTable.lastLevel.empty());

    // Saved, then played on until it is over: that end enters it.
    game = StartGame("data/levels/one.lvl");
    ASSERT_NE(game, nullptr);
    game->score = 20;
    game->SaveToModel();
    game->gameOver = true;
    model->CreateGame("data/levels/two.lvl");
    EXPECT_EQ(model->highscoreTable.entries.size(), 2u);
}

struct CreateFailureCase {
    const char* description;
    const char* level;
    const char* logLine;
    friend std::ostream& operator<<(std::ostream& out, const CreateFailureCase& c)
    {
        return out << "'" << c.description << "' '" << c.level << "'";
    }
};

class CreateFailure : public LevelFlow, public ::testing::WithParamInterface<CreateFailureCase> {};

// Game::Create gives no game for an empty description or an unreadable
// level, so the model's failure line is reached.
TEST_P(CreateFailure, GivesNoGame)
{
    testing_support::WriteWholeFile(work / "data/levels/broken.lvl", "<xml><level normalspeed=30 <bricks>");
    testing_support::WriteWholeFile(work / "data/none.game", "<xml><game dropItemSpeed=15 ></game></xml>");
    const std::unique_ptr<Game> game = Game::Create(GetParam().description, GetParam().level, model.get());
    EXPECT_EQ(game, nullptr);
    EXPECT_EQ(log.Count(GetParam().logLine), 1) << GetParam().logLine;
    EXPECT_EQ(Ball::FreeCount(), BALL_POOL_SIZE);
    EXPECT_EQ(Brick::FreeCount(), BRICK_POOL_SIZE);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CreateFailure,
    ::testing::Values(
        CreateFailureCase{"", "data/levels/one.lvl", "Game::Create : No brick types in game description ''"},
        CreateFailureCase{"data/none.game", "data/levels/one.lvl",
                          "Game::Create : No brick types in game description 'data/none.game'"},
        CreateFailureCase{"data/missing.game", "data/levels/one.lvl",
                          "Game::Create : No brick types in game description 'data/missing.game'"},
        CreateFailureCase{"../data/plain.game", "data/levels/one.lvl", "Game::LoadDescription : Refused file name"},
        CreateFailureCase{"data/plain.game", "data/levels/missing.lvl",
                          "Game::Create : Unable to read level 'data/levels/missing.lvl'"},
        CreateFailureCase{"data/plain.game", "data/levels/broken.lvl",
                          "Game::LoadLevel : Unable to read level data/levels/broken.lvl"}));

TEST_F(LevelFlow, ModelReportsAGameThatCannotBeCreated)
{
    ASSERT_NE(StartGame("data/levels/one.lvl"), nullptr);
    EXPECT_EQ(model->CreateGame("data/levels/missing.lvl"), nullptr);
    EXPECT_EQ(model->GetGame(), nullptr);
    EXPECT_EQ(log.Count("Model::CreateGame : Unable to create level: data/levels/missing.lvl"), 1);
    EXPECT_FALSE(model->AttachToGame(&recorder));
    EXPECT_EQ(Ball::FreeCount(), BALL_POOL_SIZE);
}

} // namespace
