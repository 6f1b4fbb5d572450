#pragma once
#include "game/EntityPools.h"
#include "game/GameListener.h"
#include "gui/GuiInputDispatcher.h"
#include "scene/ModelRef.h"
#include "scene/TextObject.h"
#include "sound/MusicFader.h"
#include "sound/SoundBuffers.h"
#include "view/playing/GameHud.h"
#include "view/playing/LevelStartPhase.h"
#include "view/playing/PlayControls.h"
#include "view/playing/VisualList.h"
#include "view/visuals/BallVisual.h"
#include "view/visuals/BrickVisual.h"
#include "view/visuals/DropVisual.h"
#include "view/visuals/DroidVisual.h"
#include "view/visuals/QalProjectile.h"
#include "view/visuals/Theme.h"

#include <functional>
#include <memory>

class EffectTypeList;
class EndLevelDialog;
class FileLoadListener;
class Game;
class GameGuiDrawer;
class GameOverDialog;
class GridWidget;
class InputState;
class LevelInfoDialog;
class LevelWarmUp;
class Lightning;
class PlayerSettings;
class QalPad;
class RenderList;
class SceneNode;
class Widget;

// The playing view ("Qal" is the prefix the game's design gives its own
// view classes): shows one running game with its HUD and dialogs and
// turns the player's keyboard and mouse into commands for it. Attached to
// the game as a listener, it makes and drops the visuals of the game's
// entities and starts the effects of what happens to them.
class QalGame final : public GameListener, public GuiInputDispatcher {
public:
    // Commands go to `commandTarget` (the game itself); `settings` are read
    // every frame. Null when the view cannot be built.
    static std::unique_ptr<QalGame> Create(GameListener* commandTarget, Game* game, const PlayerSettings* settings);
    ~QalGame() override;
    QalGame(const QalGame&) = delete;
    QalGame& operator=(const QalGame&) = delete;

    // The mask without the mouse and keyboard bits this view consumed.
    unsigned char HandleInput(unsigned char mask, InputState& input) override;
    // One frame of update and drawing; `menuHidden` is not used.
    void Update(float frameTime, RenderList& renderList, bool menuHidden);
    // Draws what the next frame shows into the back buffer, unseen, one part
    // at a time, calling `between` after each (see LevelWarmUp). No time
    // passes: the game, the countdown and the phase are left as they are.
    void DrawOnceInSteps(RenderList& renderList, const std::function<void()>& between);
    // The level's warm-up before its first frame: DrawOnceInSteps with
    // `loading`, the loading screen, told of every part, then the back
    // buffer cleared of it.
    void WarmUp(FileLoadListener& loading);
    void SetVolumes(float music, float effects, float master);

    // Written by the application view before HandleInput every frame.
    void SetFrameTime(float frameTime) { m_frameTime = frameTime; }
    // Set once the player acknowledged a game over.
    bool IsLeaveRequested() const { return m_leaveRequest; }
    // False once the game description's theme did not load (logged): its
    // bricks, balls and background would be invisible, so the level cannot
    // be played in this view.
    bool IsThemeLoaded() const { return m_themeLoaded; }
    // The level music.
    const sound::MusicFader& GetMusic() const { return m_music; }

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

    // What the view is showing of the game. The values travel in
    // LevelStartPhase across a rebuild of the application view.
    enum class Phase : int {
        kPlaying = 0,
        // The level info stays up and the bricks fly in until the first
        // continue input.
        kLevelStart = 1,
        // The last ball is lost: the pad blows up for a second.
        kLastBallLost = 2,
    };
    static constexpr int kExplosions = 7;

    // Construction after the base parts; false when the GUI drawer cannot
    // be made, which leaves the view unusable.
    bool Build();
    // The main grid with its empty play area and the HUD column, and the
    // game-over and end-level dialogs.
    void BuildLayout(float width, float height);
    // Loads the theme when it is another than the one held, then the
    // level's music; false when the theme did not load.
    bool LoadLevelTheme(const String& themeFile);
    // What the next frame shows, for the warm-up.
    LevelWarmUp FirstFrame();
    // HandleInput past the level's first frame.
    unsigned char TakeInput(unsigned char mask, InputState& input);
    // The mask without the kinds of input the view's state takes.
    unsigned char WithoutOwnInput(unsigned char mask) const;
    // Pushes the dialog as the one modal window of the stack.
    void PushModal(Widget& dialog);
    // The theme's background for the level's index; null outside the list.
    SceneNode* Background();
    void UpdateLastBallSequence();
    void UpdateDialogs();
    void UpdateBarrier(float dt, RenderList& renderList);
    void DeleteVisuals();

    // Effects of collisions, explosions, shots and lost balls start only
    // above 20 frames a second.
    bool EffectsAllowed() const { return m_frameRate > 20.0f; }
    void StartEffects(EffectTypeList& list, const Vector3& position, const Vector3& direction);
    void StartRandomEffect(EffectTypeList& list, const Vector3& position, const Vector3& direction);

    // The level music; the closing dialogs pause it every frame and it
    // plays on where it stopped.
    sound::MusicFader m_music;
    Game* m_game = nullptr;
    const PlayerSettings* m_settings = nullptr;
    bool m_leaveRequest = false;
    GameListener* m_commandTarget = nullptr;
    VisualList<BrickVisual, BRICK_POOL_SIZE> m_bricks;
    VisualList<QalProjectile, PROJECTILE_POOL_SIZE> m_projectiles;
    VisualList<DropVisual, DROP_ITEM_POOL_SIZE> m_drops;
    VisualList<BallVisual, BALL_POOL_SIZE> m_balls;
    std::unique_ptr<QalPad> m_pad;
    DroidVisual m_droid;
    ModelRef m_acid;
    std::unique_ptr<Lightning> m_barrier;
    std::unique_ptr<SceneNode> m_barrierParticles;
    TextObject m_textLayer;
    std::unique_ptr<GameGuiDrawer> m_drawer;
    float m_countdown = 0.0f;
    bool m_skipInputOnce = false;
    Phase m_phase = Phase::kPlaying;
    // Widgets of the window stack, which owns them.
    GridWidget* m_main = nullptr;
    GameOverDialog* m_gameOver = nullptr;
    EndLevelDialog* m_endLevel = nullptr;
    LevelInfoDialog* m_levelInfo = nullptr;
    Theme m_theme;
    String m_themeFile;
    bool m_themeLoaded = false;
    float m_explosionDelays[kExplosions] = {};
    GameHud m_hud;
    SoundBuffers m_gameOverJingle;
    SoundBuffers m_levelCompleteJingle;
    float m_frameTime = 0.0f;
    // Zero until the first update, so the replayed events of a level start
    // start no effects.
    float m_frameRate = 0.0f;
    // Whether the view took input in its last HandleInput: the first frame
    // it takes input again belongs to whoever had it before.
    bool m_hadInput = false;
    PlayControls m_controls;
};
