#pragma once
#include "core/Matrix4.h"
#include "core/String.h"
#include "core/Vector3.h"
#include "game/BallContact.h"
#include "game/BrickBroadPhase.h"
#include "game/DestructibleTally.h"
#include "game/Droid.h"
#include "game/GameDescription.h"
#include "game/GameListener.h"
#include "game/GameListenerSlots.h"
#include "game/Level.h"
#include "game/Pad.h"
#include "game/ScoreCounters.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class Ball;
class LevelList;
class Brick;
class DropItem;
class Model;
class Projectile;

// Input bits of SetInputFlags; each acts once, in the next Update.
constexpr int GAME_INPUT_LAUNCH = 0x01;
constexpr int GAME_INPUT_GRAVITY = 0x02;
constexpr int GAME_INPUT_PAUSE = 0x04;
constexpr int GAME_INPUT_CONTINUE = 0x08;
constexpr int GAME_INPUT_FIRE = 0x10;

// A ball bounces at most this many times in one frame.
constexpr int GAME_MAX_BALL_PASSES = 5;

// One running game on one level: the rules, the live entities, the pad, the
// droid, the score, the lives and the timers. Views command it through the
// GameListener operations and hear its events through the same operations on
// the listeners attached to it. The presentation and the power-ups read and
// change the members directly.
class Game : public GameListener {
public:
    explicit Game(Model* owner);
    // Gives every entity back to its pool, sets gameOver, records the score
    // (unless the game was left to be continued) and logs the pool
    // statistics.
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- Level flow, lives and scoring (see GameLevelFlow.cpp) ---
    // A new game with that description and level.
    static std::unique_ptr<Game> Create(const String& descriptionFile, String levelFile, Model* owner);
    void LoadDescription(String file);
    void LoadLevel(const String& levelFile);
    void Reset();
    // Every ball in play, brick, drop item and projectile back to its pool.
    void ReleaseAll();
    // The per-frame rules: lost balls, weapon drops, the level end.
    void ChangeGameState(float dt);
    // Takes the saved game's lives, score and difficulty; marks the game
    // savedToContinue.
    void RestoreFromModel();
    // Writes the saved game into the model's table: the level, and the
    // lives and score as that level began, with which it starts again when
    // the game is continued. Marks the game savedToContinue.
    void SaveToModel();
    void RecordHighScore();

    // --- The frame ---
    void Update(float dt);
    // Moves every projectile by dt x timeScale; finished ones raise
    // ProjectileRemoved and go back to their pool.
    void UpdateProjectiles(float dt);

    // --- GameListener commands ---
    void MovePad(float dx) override;
    void SetInputFlags(int flags) override;
    void InitLevel(String levelFile) override;
    bool AddBrick(int brickId, int brickType, Matrix4 transform, String dropItem, int group) override;
    bool MoveBrick(int brickId, Matrix4 transform) override;
    bool RemoveBrick(int brickId) override;
    bool BallHitBrick(int brickId, int ballId) override;
    bool BallHitWall(int ballId) override;
    bool BallHitPad(int ballId, bool byDroid) override;
    bool BallCreated(int ballId) override;
    bool BallRemoved(int ballId) override;
    bool Explode(Vector3 center, float radius, float hitDelay) override;
    bool Fire(int projectileId, int weaponType, Vector3 position) override;
    bool ProjectileRemoved(int projectileId) override;
    bool ItemCaught(int powerId) override;
    bool BallLost(int ballId) override;
    bool SpawnPowerUp(int itemId, int powerId, Vector3 position) override;
    bool RemovePowerUp(int itemId) override;
    void SetAnimationTime(float time) override;
    void ResetBrickTransforms() override;
    void ResetGroupTransforms() override;
    void AdvanceAnimation(float dt) override;
    bool SetTexts(std::vector<LevelText>& texts) override;
    void SaveLevel(String fileName) override;

    // The listener's slot index; GAME_MAX_PLAYERS when both slots hold
    // others. A newly stored listener receives InitLevel at once.
    virtual uint8_t AttachListener(GameListener* listener);
    virtual bool DetachListener(GameListener* listener);

    // --- Queries and setters of the presentation and the power-ups ---
    float GetBallSpeed() const { return ballSpeed; }
    float GetNormalBallSpeed() const { return normalBallSpeed; }
    // Below 10 gives 10.
    void SetBallSpeed(float speed, float duration);
    float GetCrazyBallTime() const;
    // Above 10 gives 10.
    void SetCrazyBallTime(float t);
    // Scales above 0 only; lasts 20 seconds.
    void SetTimeScale(float scale);
    float GetDroidTime() const;
    // Above 20 gives 20.
    void SetDroidTime(float t);
    // The first ball (in play, magnet-held, waiting) whose size factor is
    // not 1; 1 when there is none.
    float GetBallSize() const;
    // The same order: the first size-effect time above 0; 0 when none.
    float GetBallSizeTimeLeft() const;
    // Adapts a random drop to the situation of the game; 0 means no drop.
    int FilterDrop(int id) const;

    Model* GetOwner() const { return owner; }
    const GameListenerSlots& GetListeners() const { return listeners; }

    // Members in their order, as the presentation and the power-ups use them.
    GameDescription description;
    Level level;
    // Balls in play (balls on the pad are in the pad's lists), live bricks,
    // falling drop items and flying projectiles. Not owned: pool objects.
    std::list<Ball*> balls;
    std::list<Brick*> bricks;
    std::list<DropItem*> items;
    std::list<Projectile*> projectiles;
    Pad pad;
    Droid droid;
    bool paused = false;
    bool gameOver = false;
    // Whether the last SaveLevel wrote its file, for the editor to show.
    bool levelSaved = false;
    // This game is the saved game (SaveToModel kept it, or RestoreFromModel
    // continues it): leaving it before it is over enters no score; when it
    // ends over, it enters its score and the saved game is cleared.
    bool savedToContinue = false;
    // The level-end phase.
    bool levelEnd = false;
    // The gravity beam pulls the balls in this frame.
    bool gravityPull = false;
    // Bounces the bottom barrier still gives.
    int barrierCount = 0;
    int lives = 2;
    int score = 0;
    ScoreCounters counters;
    // Seconds played on the current level.
    float levelTime = 0.0f;
    Model* owner = nullptr;
    GameListenerSlots listeners;
    uint8_t inputFlags = 0;
    // Live bricks that must be destroyed to finish the level.
    int destructibleCount = 0;
    bool noBallLost = true;
    float weaponDropTimer = 0.0f;
    float ballSpeed = 35.0f;
    // The ball speed without speed powers; grows without limit.
    float normalBallSpeed = 35.0f;
    float speedPowerTime = 0.0f;
    float difficulty = 1.0f;
    float crazyBallTime = 0.0f;
    float timeScale = 1.0f;
    float timeScaleTime = 0.0f;
    float droidTime = 0.0f;
    int levelStartLives = 2;
    int levelStartScore = 0;
    // Levels loaded one after the other in which no brick had to be
    // destroyed; a whole list of them ends the game.
    int levelsWithoutBricks = 0;

    // Tests compare the broad phase of the contact search with the plain
    // scan of every brick; on by default.
    void SetBroadPhase(bool enabled) { useBroadPhase = enabled; }
    // Likewise bricks that keep their bounds while they stand still with
    // bricks that rebuild them every frame; on by default.
    void SetOutlineCache(bool enabled) { useOutlineCache = enabled; }

private:
    // The steps of a frame, in their order.
    // Acts on the input bits of SetInputFlags and clears them.
    void TakeInput();
    // The level's clock, the time since the last drop and the pad.
    void AdvanceClocks(float dt);
    // The power-up timers and the level's animation.
    void RunTimersAndAnimation(float dt);
    // Bricks follow their groups; finished ones go to destroyedBricks.
    void MoveBricksWithGroups(float dt);
    // The level's acceleration while balls are in play.
    void AccelerateBalls(float dt);
    // A speed power that runs out gives back the normal speed.
    void RunOutSpeedPower(float dt);
    // Every ball in play starts its step as one of the moving balls.
    void BeginBallSteps(float dt);
    // Up to GAME_MAX_BALL_PASSES passes over the moving balls.
    void RunBallPasses(float dt);
    // Explosions, drops and score of the destroyed bricks; then removes them.
    void FinishDestroyedBricks();
    // Moves the drop items; finished and fallen ones are removed.
    void UpdateDropItems(float dt);

    // The per-frame rules, in their order.
    // The last ball is lost: a new one on the pad for a life, or the game
    // is over.
    void ReplaceLastBall();
    // Weapons fall near the end of a level.
    void DropWeaponsNearTheEnd(float dt);
    // No brick left to destroy: the next level once the field is empty,
    // else the level-end phase.
    void EndLevel();
    // Bonus, then the next level of the list (or the game ends when no level
    // of it has a brick to destroy).
    void GoToNextLevel(const LevelList* list, const String& current, const String& next);
    // The last bricks and balls go within seconds, scoring nothing.
    void StartLevelEndPhase();

    // One pass over the moving balls.
    void BallPass(std::vector<Ball*>& moving, float dt);
    // The gravity beam's pull on the ball, at the beam's energy cost.
    Vector3 GravityBeamForce(const Ball& ball, float dt);
    // A ball that fell below the field: lost and given back.
    void LoseBall(Ball* ball);
    // Walls, pad, droid and bricks in that order; barrier tells whether the
    // barrier holds the contact among the walls.
    Brick* SearchContact(Ball* ball, BallContact& contact, bool& barrier);
    // The bounce and its events; true when the pad's magnet took the ball.
    bool AnswerContact(Ball* ball, const BallContact& contact, bool barrier, Brick* brick);
    // The contact search of one ball; returns the brick that holds the
    // contact when the brick test won.
    Brick* FindContact(Ball* ball, BallContact& contact);
    bool CollideWalls(const Ball* ball, BallContact& contact) const;
    // Takes the brick out of `bricks`; false when it was not there.
    bool TakeOutBrick(Brick* brick);
    // World transform = group transform x local transform, for every brick.
    void PlaceBricksInGroups();
    const Matrix4& GroupTransformOf(const Brick* brick) const;

    bool useBroadPhase = true;
    bool useOutlineCache = true;
    BrickBroadPhase broadPhase;
    // Follows the bricks that join and leave `bricks` for destructibleCount.
    DestructibleTally destructibles;
    // Per-frame lists kept between frames so that their room is reused.
    std::vector<Ball*> movingBalls;
    std::vector<Brick*> destroyedBricks;
    std::vector<Brick*> candidates;
    std::vector<int> finishedItems;
};
