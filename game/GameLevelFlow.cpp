// The Game's level flow: creating a game, loading a level, losing balls and
// lives, the weapon drops near the end, the level-end phase with its bonus,
// the change to the next level, the saved game and the hall of fame.
#include "game/Game.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "core/Random.h"
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/DropItem.h"
#include "game/Model.h"
#include "game/PowerUpFactory.h"
#include "game/Projectile.h"

namespace {

// The views hear of the balls on the pad before Pad::Reset gives them back
// without a word.
void AnnounceBallsOnPad(Game& game)
{
    for (const MagnetHold& hold : game.pad.magnetHeld)
        game.BallRemoved(hold.ball->id);
    for (const Ball* ball : game.pad.waiting)
        game.BallRemoved(ball->id);
}

// Game::LoadLevel; false when the level file could not be read.
bool LoadLevelSteps(Game& game, const String& levelFile)
{
    Log::Printf("Game::LoadLevel : %s", levelFile.c_str());
    game.levelStartScore = game.score;
    game.levelStartLives = game.lives;
    game.barrierCount = 0;
    game.ReleaseAll();
    Ball::LogStats("Ball");
    Brick::LogStats("Brick");
    const bool loaded = game.level.Load(levelFile, &game);
    if (!loaded)
        Log::Printf("Game::LoadLevel : Unable to read level %s", levelFile.c_str());
    if (DestructibleTally::Count(game.bricks) > 0)
        game.levelsWithoutBricks = 0;
    else
        ++game.levelsWithoutBricks;
    if (Ball::FreeCount() > 0) {
        Ball* ball = Ball::Create();
        if (!game.pad.AttachBall(ball))
            Ball::GiveBack(ball);
    } else {
        Log::Write("Game::LoadLevel : Critical Error! No balls to create!");
    }
    game.ResetGroupTransforms();
    game.listeners.ToEvery([&](GameListener& l) { l.InitLevel(levelFile); });
    game.ballSpeed = game.normalBallSpeed = game.level.normalspeed;
    game.speedPowerTime = 0.0f;
    game.noBallLost = true;
    game.levelTime = 0.0f;
    return loaded;
}

} // namespace

Game::~Game()
{
    Ball::ReleaseList(balls);
    Brick::ReleaseList(bricks);
    DropItem::ReleaseList(items);
    Projectile::ReleaseList(projectiles);
    // A game left to be continued enters its score once, when it ends; its
    // saved game then ends with it, so that it cannot be continued (and
    // entered) a second time.
    const bool leftToContinue = savedToContinue && !gameOver;
    if (savedToContinue && gameOver && owner)
        owner->highscoreTable.lastLevel.clear();
    gameOver = true;
    if (!leftToContinue)
        RecordHighScore();
    Ball::LogStats("Ball");
    Brick::LogStats("Brick");
}

std::unique_ptr<Game> Game::Create(const String& descriptionFile, String levelFile, Model* owner)
{
    auto game = std::make_unique<Game>(owner);
    game->LoadDescription(descriptionFile);
    // Without brick types no level can be played: every brick would take
    // the fallback type.
    if (game->description.brickTypes.empty()) {
        Log::Printf("Game::Create : No brick types in game description '%s'", descriptionFile.c_str());
        return nullptr;
    }
    if (!LoadLevelSteps(*game, levelFile)) {
        Log::Printf("Game::Create : Unable to read level '%s'", levelFile.c_str());
        return nullptr;
    }
    return game;
}

void Game::LoadDescription(String file)
{
    // A refused or empty name keeps the description in force rather than
    // emptying it under the running game.
    if (file.empty() || !CheckDataPath(file, "Game::LoadDescription"))
        return;
    description.Load(file);
}

void Game::LoadLevel(const String& levelFile)
{
    LoadLevelSteps(*this, levelFile);
}

void Game::Reset()
{
    counters.Clear();
    score = 0;
    lives = 2;
    // A saved game taken after a reset must not start from the old score.
    levelStartScore = 0;
    levelStartLives = 2;
    crazyBallTime = 0.0f;
    timeScaleTime = 0.0f;
    // Nothing of the old run stays in play; the views hear each removal.
    while (!balls.empty()) {
        Ball* ball = balls.front();
        BallRemoved(ball->id);
        balls.pop_front();
        Ball::GiveBack(ball);
    }
    const std::list<DropItem*> falling = items;
    for (const DropItem* item : falling)
        RemovePowerUp(item->id);
    DropItem::ReleaseList(items);
    while (!projectiles.empty()) {
        Projectile* projectile = projectiles.front();
        ProjectileRemoved(projectile->id);
        projectiles.pop_front();
        Projectile::GiveBack(projectile);
    }
    AnnounceBallsOnPad(*this);
    pad.Reset();
    if (Ball::FreeCount() == 0) {
        Log::Write("Game::Reset : Critical Error! No balls to create!");
        return;
    }
    Ball* ball = Ball::Create();
    ball->SetPosition(pad.position);
    if (!pad.AttachBall(ball)) {
        Ball::GiveBack(ball);
        return;
    }
    BallCreated(ball->id);
    SetAnimationTime(0.0f);
}

void Game::ReleaseAll()
{
    Ball::ReleaseList(balls);
    Brick::ReleaseList(bricks);
    destructibles.Recount(bricks, description);
    DropItem::ReleaseList(items);
    Projectile::ReleaseList(projectiles);
    levelEnd = false;
    gameOver = false;
    PowerUpFactory::TimeSinceDrop() = 3.0f;
    pad.Reset();
    crazyBallTime = 0.0f;
    timeScaleTime = 0.0f;
    droidTime = 0.0f;
}

void Game::ChangeGameState(float dt)
{
    destructibleCount = destructibles.Current(bricks, description);
    if (!gameOver && destructibleCount > 0 && balls.empty() && !pad.HoldsBalls())
        ReplaceLastBall();
    DropWeaponsNearTheEnd(dt);
    if (destructibleCount == 0)
        EndLevel();
}

void Game::ReplaceLastBall()
{
    if (lives <= 0) {
        pad.Reset();
        gameOver = true;
        paused = true;
        levelEnd = false;
        levelTime = 0.0f;
        return;
    }
    ballSpeed = normalBallSpeed = level.normalspeed;
    speedPowerTime = 0.0f;
    pad.Reset();
    if (Ball::FreeCount() > 0) {
        // The life is taken only for a ball that is really given, so that
        // retrying on an empty pool cannot drain the lives.
        Ball* ball = Ball::Create();
        ball->SetPosition(pad.position);
        if (pad.AttachBall(ball)) {
            --lives;
            BallCreated(ball->id);
        } else {
            Ball::GiveBack(ball);
        }
    } else {
        Log::Write("Game::ChangeGameState : Critical Error! No balls to create");
    }
    noBallLost = false;
}

void Game::DropWeaponsNearTheEnd(float dt)
{
    // The sooner the fewer bricks are left.
    if (destructibleCount < 1 || destructibleCount > 10 || pad.ammunition > 0 || balls.empty())
        return;
    weaponDropTimer += dt;
    if (!levelEnd && weaponDropTimer > float(destructibleCount) * 5.0f) {
        static const int kWeapons[3] = {POWER_GUN_PAD, POWER_MINI_GUN, POWER_FLAME_THROWER};
        const int r = Random::Program().Next() % 3;
        SpawnPowerUp(0, kWeapons[r], Vector3(level.width * 0.5f, level.height, 0.0f));
        weaponDropTimer = 0.0f;
    }
}

void Game::EndLevel()
{
    weaponDropTimer = 0.0f;
    const String current = level.levelFile;
    const LevelList* list = owner && !owner->levelList.levels.empty() ? &owner->levelList : nullptr;
    // Without a level list (or with an empty one) the level follows itself.
    const String next = list ? list->GetNextLevel(current) : current;
    if (owner)
        owner->SetLevelReached(next);

    if (bricks.empty() && balls.empty()) {
        if (!levelEnd)
            GoToNextLevel(list, current, next);
        // else it waits for the player's continue
        return;
    }
    if (!levelEnd)
        StartLevelEndPhase();
}

void Game::GoToNextLevel(const LevelList* list, const String& current, const String& next)
{
    Log::Printf("Ended Level '%s' in %3.1f sek", current.c_str(), levelTime);
    score += counters.GetBonus();
    counters.Clear();
    // A list in which no level has a brick to destroy would load a level
    // every frame for ever; once every level of it came up empty in a row,
    // the game ends instead.
    const int listLength = list ? int(list->levels.size()) : 1;
    if (levelsWithoutBricks >= listLength) {
        Log::Printf("Game::ChangeGameState : No level of the list has a brick to destroy, the game ends after '%s'",
                    current.c_str());
        AnnounceBallsOnPad(*this);
        pad.Reset();
        gameOver = true;
        paused = true;
        levelEnd = false;
        return;
    }
    if (!list)
        Log::Printf("Game::ChangeGameState : No level list, '%s' starts again", current.c_str());
    else
        LoadDescription(list->GetNextGame(current));
    LoadLevel(next);
    gameOver = false;
    levelEnd = false;
    noBallLost = true;
}

void Game::StartLevelEndPhase()
{
    // The last bricks vanish one after the other within about two seconds
    // and score nothing; the balls die within a second.
    const int n = int(bricks.size());
    const float step = n > 3 ? 2.0f / float(n) : 0.3f;
    int k = 1;
    for (Brick* brick : bricks) {
        brick->StartDeath(float(k) * step);
        brick->points = 0;
        ++k;
    }
    const int m = int(balls.size());
    k = 1;
    for (Ball* ball : balls) {
        ball->StartDying(float(k) / float(m));
        counters.Increment(1);
        ++k;
    }
    levelEnd = true;
    if (noBallLost)
        counters.Increment(3);
}

void Game::RestoreFromModel()
{
    if (!owner)
        return;
    const HighscoreTable& saved = owner->highscoreTable;
    lives = saved.startLifes;
    score = saved.startScore;
    difficulty = saved.difficulty;
    levelStartLives = lives;
    levelStartScore = score;
    // The saved game goes on in this one.
    savedToContinue = true;
}

void Game::SaveToModel()
{
    if (!owner)
        return;
    HighscoreTable& saved = owner->highscoreTable;
    // As the level began: the level starts again when the game is
    // continued, so what was earned or caught in it is earned again, never
    // kept twice.
    saved.startLifes = levelStartLives;
    saved.startScore = levelStartScore;
    saved.difficulty = difficulty;
    saved.lastLevel = level.levelFile;
    savedToContinue = true;
}

void Game::RecordHighScore()
{
    if (!gameOver || score < 1 || !owner)
        return;
    owner->EnterHighScore(score);
}
