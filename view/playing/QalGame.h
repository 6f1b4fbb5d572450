#pragma once
#include "game/GameListener.h"
#include "gui/GuiInputDispatcher.h"
#include "view/ApplicationView.h"

class Game;
class InputState;
class PlayerSettings;
class RenderList;

// The playing view: shows one running game with its HUD and dialogs and
// turns the player's keyboard and mouse into commands for it. Attached to
// the game as a listener, it makes and drops the visuals of the game's
// entities and starts the effects of what happens to them.
class QalGame final : public GameListener, public GuiInputDispatcher {
public:
    // Commands go to `commandTarget` (the game itself); `settings` are read
    // every frame. Null when the view cannot be built.
    static QalGame* Create(GameListener* commandTarget, Game* game, const PlayerSettings* settings);
    ~QalGame() override;
    QalGame(const QalGame&) = delete;
    QalGame& operator=(const QalGame&) = delete;

    // The mask without the mouse and keyboard bits this view consumed.
    unsigned char HandleInput(unsigned char mask, InputState& input) override;
    // One frame of update and drawing; `menuHidden` is not used.
    void Update(float frameTime, RenderList& renderList, bool menuHidden);
    void SetVolumes(float music, float effects, float master);

    // Written by the application view before HandleInput every frame.
    void SetFrameTime(float frameTime) { m_frameTime = frameTime; }
    // Set once the player acknowledged a game over.
    bool IsLeaveRequested() const { return m_leaveRequest; }

    // The level-start countdown, skip-input-once flag and phase, carried
    // across a rebuild of the application view.
    LevelStartPhase GetLevelStartPhase() const;
    void SetLevelStartPhase(const LevelStartPhase& phase);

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

private:
    QalGame(GameListener* commandTarget, Game* game, const PlayerSettings* settings);

    GameListener* m_commandTarget = nullptr;
    Game* m_game = nullptr;
    const PlayerSettings* m_settings = nullptr;
    bool m_leaveRequest = false;
    float m_frameTime = 0.0f;
    float m_countdown = 0.0f;
    bool m_skipInputOnce = false;
    int m_phase = 0;
};
