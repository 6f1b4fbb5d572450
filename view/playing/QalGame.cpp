/*
 * Shows a running level: game events create, change and remove visuals, and each frame updates and
 * draws them along with the HUD and dialogs. Create builds the windows and resources once, while
 * InitLevel loads a level's theme and rebuilds its visuals from the entities alive in the game.
 * Input goes the other way, through the play controls to the command target. The phase and its
 * countdown tie these paths together: they decide whether bricks are flying in, whether the pad is
 * drawn and steerable, and when the explosions after the last ball go off.
 */
#include "view/playing/QalGame.h"

#include "core/FolderListings.h"
#include "core/Log.h"
#include "core/PathNames.h"
#include "core/Random.h"
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/DropItem.h"
#include "game/Game.h"
#include "game/Model.h"
#include "game/Projectile.h"
#include "gui/GameGuiDrawer.h"
#include "gui/GridWidget.h"
#include "gui/GuiDrawing.h"
#include "gui/InputState.h"
#include "gui/Screen.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/VertexBuffer.h"
#include "scene/AttractorList.h"
#include "scene/BeamEmitter.h"
#include "scene/Hierarchy.h"
#include "scene/Lightning.h"
#include "scene/SceneNode.h"
#include "sound/SoundManager.h"
#include "view/playing/EndLevelDialog.h"
#include "view/playing/GameOverDialog.h"
#include "view/playing/LevelInfoDialog.h"
#include "view/playing/LevelWarmUp.h"
#include "view/playing/PlayArea.h"
#include "view/playing/PlayerSettings.h"
#include "view/visuals/BallType.h"
#include "view/visuals/DebrisInstance.h"
#include "view/visuals/EffectInstances.h"
#include "view/visuals/EffectTypeList.h"
#include "view/visuals/FloatingTextInstance.h"
#include "view/visuals/ItemType.h"
#include "view/visuals/QalPad.h"
#include "view/visuals/SoundInstance.h"

#include <algorithm>

namespace {

constexpr const char* kAcidModel = "Data/particle/acid/acid.hi";
constexpr const char* kBarrierBeam = "data/gui/riskcounter/risk.beam";
constexpr const char* kBarrierParticles = "data/particle/snow/snowline.hi";
constexpr const char* kTextFont = "data/gui/guifont/font.bmfont";
constexpr const char* kGameOverJingle = "data/sound/jingles/gameover.wav";
constexpr const char* kLevelCompleteJingle = "data/sound/jingles/levelcomplete.wav";

constexpr unsigned char kMouseAndKeys = StateFlags::Mouse | StateFlags::Keyboard;

Camera* ViewCamera() { return rnd::OGL::GetInstance().GetCamera(); }

void SetCameraLens(Camera& camera)
{
    // InitLevel puts the camera 70 units in front of the plane z = 0, well inside this near and
    // far range.
    camera.SetFov(57.5f);
    camera.SetNear(1.0f);
    camera.SetFar(800.0f);
}

// The effect lists of a ball's type; null for a type outside the table.
BallType* TypeOf(const Ball& ball) { return BallType::Get(ball.type.type); }

} // namespace

// Building can fail, which a constructor could not report, so it is a second step and the caller
// gets either a complete view or null. The command target may be null: the places that send
// commands check for it.
std::unique_ptr<QalGame> QalGame::Create(GameListener* commandTarget, Game* game, const PlayerSettings* settings)
{
    if (!game || !settings)
        return nullptr;
    std::unique_ptr<QalGame> view(new QalGame(commandTarget, game, settings));
    if (!view->Build())
        return nullptr;
    return view;
}

// The game and the settings are dereferenced here, so Create has to reject null ones before it
// constructs the view.
QalGame::QalGame(GameListener* commandTarget, Game* game, const PlayerSettings* settings)
    : m_game(game), m_settings(settings), m_commandTarget(commandTarget), m_hud(*game), m_controls(*settings)
{
}

bool QalGame::Build()
{
    m_pad = std::make_unique<QalPad>(m_game->balls);
    // The drawer logs why it failed; the application view logs the view
    // that could not be made.
    m_drawer = GameGuiDrawer::Create(&m_windows);
    // The drawer comes before the layout because BuildLayout and the intro dialog below both apply
    // their graphics through it.
    if (!m_drawer)
        return false;

    if (Camera* camera = ViewCamera()) {
        SetCameraLens(*camera);
        camera->Apply();
    }

    float size[2];
    GetScreenSize(size);
    BuildLayout(size[0], size[1]);

    // Both parts of the barrier are optional. One that fails to load stays null, and UpdateBarrier
    // draws whichever is there.
    if (std::unique_ptr<format::BeamEmitter> beam{format::BeamEmitter::Load(kBarrierBeam)})
        m_barrier = std::make_unique<Lightning>(*beam, nullptr);
    m_barrierParticles = LoadHierarchy(kBarrierParticles);

    VertexBuffer::LogAllocations();
    m_themeFile = "";
    m_textLayer.SetFont(kTextFont);

    // The windows are handed to m_windows. The view keeps plain pointers to them for showing and
    // hiding, and its destructor does not delete them.
    m_levelInfo = new LevelInfoDialog;
    m_levelInfo->PlaceForPlay(size[0]);
    m_windows.Push(m_levelInfo);
    m_drawer->ApplyGfx(*m_levelInfo);
    m_main->Layout();

    m_acid.SetDoLoad(true);
    m_acid.SetFile(kAcidModel);
    m_gameOverJingle.AddBuffer(kGameOverJingle);
    m_levelCompleteJingle.AddBuffer(kLevelCompleteJingle);
    m_leaveRequest = false;
    return true;
}

void QalGame::BuildLayout(float width, float height)
{
    m_main = new GridWidget("game.main", 0, 0, int(width), int(height), 1, 2);
    m_main->SetRow(0, 1.0f, 0, 0, 0);
    // PlayAreaWidth uses the same share, so dialogs are centred over exactly this column. If the
    // share were 0.25, a window 1024 wide would give 768 to play and 256 to the HUD.
    m_main->SetColumn(0, 1.0f - GameHud::kColumnShare, 0, 0, 0);
    m_main->SetColumn(1, GameHud::kColumnShare, 0, 0, 0);

    // The play area: the left column less an 8-pixel margin at the top and
    // the left, with no widget in it.
    GridWidget* inner = new GridWidget("game.main.inner", 0, 0, 0, 0, 2, 1);
    inner->SetColumn(0, 1.0f, 0, 0, 0);
    // A share of 0 with 8 pixels makes a strip of fixed size, and the row with share 1 takes what
    // is left at any window size.
    inner->SetRow(0, 0.0f, 8, 0, 0);
    inner->SetRow(1, 1.0f, 0, 0, 0);
    inner->SetCell(0, 0, new Widget("game.main.inner.top", 0, 0, 0, 0), 192);
    GridWidget* innerInner = new GridWidget("game.main.inner.inner", 0, 0, 0, 0, 1, 2);
    innerInner->SetRow(0, 1.0f, 0, 0, 0);
    innerInner->SetColumn(0, 0.0f, 8, 0, 0);
    innerInner->SetColumn(1, 1.0f, 0, 0, 0);
    innerInner->SetCell(0, 0, new Widget("game.main.inner.inner.left", 0, 0, 0, 0), 192);
    inner->SetCell(1, 0, innerInner, 192);
    m_main->SetCell(0, 0, inner, 192);
    m_windows.Push(m_main);

    m_gameOver = new GameOverDialog(m_game);
    m_endLevel = new EndLevelDialog(m_game);
    for (GridWidget* dialog : {static_cast<GridWidget*>(m_gameOver), static_cast<GridWidget*>(m_endLevel)}) {
        m_drawer->ApplyGfx(*dialog);
        // The dialogs have to start hidden: UpdateDialogs takes an inactive dialog as the sign
        // that the jingle is still to be played and the dialog still to be pushed as modal.
        dialog->Hide();
        m_windows.Push(dialog);
        CentreInPlayArea(*dialog, width);
    }

    // The HUD goes into the grid before the graphics are applied, so that the one call on m_main
    // covers its widgets too.
    m_main->SetCell(0, 1, m_hud.Build(width), 192);
    m_drawer->ApplyGfx(*m_main);
}

QalGame::~QalGame()
{
    // The effects are dumped first, while the visuals and the theme's instances still exist.
    m_theme.DumpEffects(*m_game);
    DeleteVisuals();
    // The effect instances are shared by the whole program and outlive this view, but the floating
    // texts among them were given a pointer to m_textLayer. They have to go before it does.
    EffectInstances::Get().Clear();
    m_pad.reset();
    m_music.Close();
    m_drawer.reset();
    m_barrier.reset();
    m_barrierParticles.reset();
    VertexBuffer::LogAllocations();
    // A view deleted while still attached would be called by the game
    // after it is gone.
    m_game->DetachListener(this);
}

void QalGame::DeleteVisuals()
{
    m_balls.Clear();
    m_bricks.Clear();
    m_drops.Clear();
    m_projectiles.Clear();
}

// --- Level start -----------------------------------------------------------

void QalGame::InitLevel(String levelFile)
{
    Log::Printf("QalGame::InitLevel : %s", levelFile.c_str());
    // The next level starts from within the game, not through the view.
    const FolderListings::Scope listings;
    // The old visuals were made from the current theme's models and carry ids the new level uses
    // again, so they go before the theme may be replaced and before any entity is added.
    DeleteVisuals();
    // Without its theme nothing of the level shows; the application view
    // asks IsThemeLoaded and does not start it.
    if (!LoadLevelTheme(m_game->description.theme))
        return;

    m_levelInfo->SetLevel(*m_game);
    m_levelInfo->Show();
    m_drawer->ApplyGfx(*m_levelInfo);
    PushModal(*m_levelInfo);

    // Set anew for each level: the camera looks straight along z at the point (39, 37) of the
    // playing plane.
    if (Camera* camera = ViewCamera()) {
        SetCameraLens(*camera);
        camera->SetPosition(Vector3(39.0f, 37.0f, 70.0f));
        camera->LookAt(Vector3(39.0f, 37.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
        camera->Apply();
    }
    if (SceneNode* background = Background()) {
        background->SetPosition(Theme::kBackgroundPlace);
        // A step of no time lets the new position take effect without advancing the background's
        // animation.
        background->Update(0.0f);
    }

    // The game's entities as creation events, so that a view attached to a
    // game in progress shows it whole.
    for (int id = 0; id < BALL_POOL_SIZE; ++id)
        if (const Ball* ball = Ball::Get(id); ball && ball->alive)
            BallCreated(id);
    // The visuals are made from the theme, so this replay has to come after LoadLevelTheme.
    // Entities that are not alive are passed over, since their pool slots may still hold old data.
    for (int id = 0; id < DROP_ITEM_POOL_SIZE; ++id)
        if (const DropItem* item = DropItem::Get(id); item && item->alive)
            SpawnPowerUp(id, item->powerId, item->position);
    for (int id = 0; id < BRICK_POOL_SIZE; ++id)
        if (const Brick* brick = Brick::Get(id); brick && brick->alive)
            AddBrick(id, brick->typeId, brick->GetMatrix(), "", brick->group);
    // The position matters here: for a gun shot Fire uses it to tell which rocket bay the missile
    // belongs to.
    for (int id = 0; id < PROJECTILE_POOL_SIZE; ++id)
        if (const Projectile* projectile = Projectile::Get(id); projectile && projectile->alive)
            Fire(id, projectile->weapon, projectile->position);

    // Input up to the first frame was made while the level loaded, so HandleInput drops it once.
    m_skipInputOnce = true;
    m_phase = Phase::kLevelStart;
    // The bricks take these 2 seconds to fly in. The phase itself lasts longer: it ends when the
    // player closes the intro, not when the countdown reaches zero.
    m_countdown = 2.0f;

    m_hud.StartLevel();
    VertexBuffer::LogAllocations();
}

bool QalGame::LoadLevelTheme(const String& themeFile)
{
    // A theme already loaded is kept from level to level. The name is stored even when loading
    // fails, so the flag is needed as well, or a second attempt with the same file would be taken
    // for a success.
    if (themeFile != m_themeFile || !m_themeLoaded) {
        m_themeFile = themeFile;
        m_themeLoaded = CheckDataPath(themeFile, "QalGame::LoadLevelTheme") && m_theme.LoadFromFile(themeFile);
        if (!m_themeLoaded) {
            Log::Printf("QalGame::LoadLevelTheme : Could not load theme '%s'; the level cannot be shown",
                        themeFile.c_str());
            return false;
        }
    }

    const int index = m_game->level.music;
    // With an index outside the theme's list the music is left alone, and whatever was open before
    // goes on playing.
    if (index >= 0 && size_t(index) < m_theme.music.size()) {
        const String& file = m_theme.music[size_t(index)].file;
        // The same file stays open, so a piece shared by two levels is not started over. A new one
        // opens at volume 0 because the fade-in below raises it.
        if (!(m_music.IsOpen() && m_music.GetFile() == file)) {
            m_music.Close();
            // Music that cannot be opened is only logged: unlike a missing theme it does not stop
            // the level from being shown.
            if (!CheckDataPath(file, "QalGame::LoadLevelTheme") || !m_music.Open(file, 0.0f))
                Log::Printf("QalGame::InitLevel : Could not load music '%s'", file.c_str());
        }
    }
    // Every level fades its music in, also one kept from the level before.
    if (m_music.IsOpen())
        m_music.FadeIn(m_settings->GetMusicVolume());
    if (SoundManager* sounds = SoundManager::Get())
        sounds->SetGain(m_settings->GetEffectsVolume());
    return true;
}

void QalGame::SetVolumes(float music, float effects, float master)
{
    SoundManager* sounds = SoundManager::Get();
    if (sounds)
        sounds->SetGain(effects);
    // The music gets a new target rather than a direct gain, since a fade may be under way.
    m_music.SetTarget(music);
    if (sounds)
        sounds->SetMasterVolume(master);
}

SceneNode* QalGame::Background()
{
    // The index comes from the level and may not fit the theme; callers have to be ready for null
    // and then show no background.
    const int index = m_game->level.background;
    if (index < 0 || size_t(index) >= m_theme.backgrounds.size())
        return nullptr;
    return m_theme.backgrounds[size_t(index)].GetInstance();
}

void QalGame::PushModal(Widget& dialog)
{
    m_windows.PushModal(&dialog);
}

LevelStartPhase QalGame::GetLevelStartPhase() const
{
    LevelStartPhase phase;
    phase.timer = m_countdown;
    phase.startFlag = m_skipInputOnce ? 1 : 0;
    phase.phase = static_cast<int32_t>(m_phase);
    return phase;
}

// InitLevel overwrites all three members, so on a rebuilt view this has to be called after it, or
// the restored phase is lost.
void QalGame::SetLevelStartPhase(const LevelStartPhase& phase)
{
    m_countdown = phase.timer;
    m_skipInputOnce = phase.startFlag != 0;
    // The stored number is matched case by case instead of being cast, so an unknown value becomes
    // normal play and m_phase never holds anything but a real phase.
    switch (phase.phase) {
    case static_cast<int32_t>(Phase::kLevelStart):
        m_phase = Phase::kLevelStart;
        break;
    case static_cast<int32_t>(Phase::kLastBallLost):
        m_phase = Phase::kLastBallLost;
        break;
    default:
        m_phase = Phase::kPlaying;
        break;
    }
}

// --- Input -----------------------------------------------------------------

unsigned char QalGame::HandleInput(unsigned char mask, InputState& input)
{
    if (m_skipInputOnce) {
        m_skipInputOnce = false;
        // Recorded although the input is skipped. Otherwise the next frame would look like one in
        // which the view had just regained its input, and would be skipped as well.
        m_hadInput = (mask & Get() & kMouseAndKeys) == kMouseAndKeys;
        m_controls.MarkKeysPressedWhileLoading(input);
        return WithoutOwnInput(mask);
    }
    const unsigned char left = TakeInput(mask, input);
    // Runs after the input was taken: a key let go in this very frame must still carry its mark
    // while Released looks at it.
    m_controls.ForgetKeysLetGo(input);
    return left;
}

unsigned char QalGame::TakeInput(unsigned char mask, InputState& input)
{
    // The view plays only with both mouse and keyboard; having just one of them counts as having
    // lost its input.
    if ((mask & Get() & kMouseAndKeys) != kMouseAndKeys) {
        m_hadInput = false;
        return WithoutOwnInput(mask);
    }

    // If the game is still paused although the view has its input, the menu has closed, and the
    // pause flag makes the game go on.
    int flags = m_game->paused ? GAME_INPUT_PAUSE : 0;
    // The keys and clicks released in the frame the view gets its input
    // back (the menu just closed) were meant for the menu: acting on them
    // would pause again at once or launch a ball. The game resumes all the
    // same.
    const bool regained = !m_hadInput;
    m_hadInput = true;
    if (regained) {
        if (flags && m_commandTarget)
            m_commandTarget->SetInputFlags(flags);
        return WithoutOwnInput(mask);
    }

    PlayControls::Situation situation;
    situation.gameOver = m_game->gameOver;
    situation.levelEnd = m_game->levelEnd;
    situation.intro = m_phase == Phase::kLevelStart;
    situation.padSteerable = m_phase != Phase::kLastBallLost;
    const PlayControls::Commands commands = m_controls.Read(input, situation, m_frameTime, m_commandTarget);
    flags |= commands.flags;
    // Keeping only the active bit gives up mouse and keyboard, so later frames take the branch
    // without input until they are given back.
    if (commands.pause)
        Set(StateFlags::Active);
    // This cannot cut the last-ball sequence short: with a pad that is not steerable, Read returns
    // before it could set play.
    if (commands.play)
        m_phase = Phase::kPlaying;
    if (commands.leave)
        m_leaveRequest = true;
    if (flags && m_commandTarget)
        m_commandTarget->SetInputFlags(flags);

    GuiInputDispatcher::HandleInput(mask, input);
    return WithoutOwnInput(mask);
}

unsigned char QalGame::WithoutOwnInput(unsigned char mask) const
{
    // Takes from the mask only what this view holds itself. If it holds mouse and keyboard, both
    // are removed and the other bits pass on; if it holds neither, the mask is unchanged.
    return static_cast<unsigned char>(mask & ~(Get() & kMouseAndKeys));
}

// --- The frame -------------------------------------------------------------

void QalGame::Update(float frameTime, RenderList& renderList, bool)
{
    const float dt = frameTime;
    // A frame of no time would divide by zero, so it counts as a rate of 0.
    m_frameRate = dt > 0.0f ? 1.0f / dt : 0.0f;
    // The pad registers its attractor anew when it is updated below; without clearing, those of
    // earlier frames would pile up.
    AttractorList::Instance().Clear();
    // Two clocks run here. Bricks, drops, effects, projectiles and the background follow the
    // game's time scale, while the pad, balls, droid, HUD, music and countdown keep real time.
    // With a scale of 0.5, a frame of 0.02 seconds moves the first group by 0.01.
    const float sdt = dt * m_game->timeScale;

    m_droid.Update(dt, renderList, m_game->GetDroidTime(), m_game->droid.position);

    // Counts on in every phase and goes below zero during play, where nothing reads it. It has to
    // be lowered before the last-ball sequence compares its delays with it.
    m_countdown -= dt;
    if (m_phase == Phase::kLastBallLost)
        UpdateLastBallSequence();
    if (m_phase != Phase::kLevelStart)
        m_levelInfo->Hide();

    m_music.Update(dt);

    if (SceneNode* background = Background()) {
        background->Update(sdt);
        renderList.AddPreRender(background);
    }
    // The pad is gone while it blows up and after a game over; FirstFrame has to use the same
    // condition.
    if (!m_game->gameOver && m_phase != Phase::kLastBallLost)
        m_pad->Update(dt, renderList, m_game->pad);

    const bool appearing = m_phase == Phase::kLevelStart && m_countdown > 0.0f;
    for (const std::unique_ptr<BrickVisual>& brick : m_bricks.Visuals()) {
        // The share runs from 0 to 1 over the two seconds: with 2 seconds left it is 0, with 0.5
        // left it is 0.75. After that the bricks stand in place even if the intro is still up.
        if (appearing)
            brick->DrawAppearing(sdt, renderList, 1.0f - m_countdown * 0.5f);
        else
            brick->Update(sdt, renderList);
    }
    const bool crazy = m_game->GetCrazyBallTime() > 0.0f;
    for (const Ball* ball : m_game->balls)
        if (BallVisual* visual = m_balls.Find(ball->id))
            visual->Update(dt, renderList, crazy);
    for (const DropItem* item : m_game->items)
        if (DropVisual* visual = m_drops.Find(item->id))
            visual->Update(sdt, renderList);
    EffectInstances::Get().Update(sdt, renderList);

    m_hud.Update(dt);
    m_drawer->frameTime = dt;
    renderList.AddPreRender(m_drawer.get());
    UpdateDialogs();

    for (const std::unique_ptr<QalProjectile>& projectile : m_projectiles.Visuals())
        projectile->Update(sdt, renderList);
    m_textLayer.AddToRenderList(renderList);
    renderList.Execute(dt);

    // The barrier is added after the first Execute and drawn by a second one, so it comes after
    // everything else in the frame.
    UpdateBarrier(dt, renderList);
    renderList.Execute(dt);
}

// Repeats Update's choices about the pad and the bricks, so that what is warmed up matches what
// the first real frame draws; a change in one belongs in the other. The result refers to members
// of this view and is meant to be used at once.
LevelWarmUp QalGame::FirstFrame()
{
    const bool padShown = !m_game->gameOver && m_phase != Phase::kLastBallLost;
    const bool appearing = m_phase == Phase::kLevelStart && m_countdown > 0.0f;
    return LevelWarmUp({*m_game, Background(), m_droid, padShown ? m_pad.get() : nullptr, appearing,
                        1.0f - m_countdown * 0.5f, m_bricks, m_balls, m_drops, m_projectiles, *m_drawer});
}

void QalGame::DrawOnceInSteps(RenderList& renderList, const std::function<void()>& between)
{
    FirstFrame().DrawInSteps(renderList, between);
}

void QalGame::WarmUp(FileLoadListener& loading)
{
    FirstFrame().Run(loading);
}

void QalGame::UpdateLastBallSequence()
{
    // Tested before the delays, so a long frame that jumps past zero ends the sequence and drops
    // the explosions still due. With the phase back to playing, the pad is drawn and steered
    // again.
    if (m_countdown < 0.0f) {
        m_phase = Phase::kPlaying;
        return;
    }
    for (float& delay : m_explosionDelays) {
        // The countdown falls from 1, so larger delays go off earlier: 0.7 fires when 0.3 seconds
        // have passed. The value -10 marks a delay as used, as the countdown is never below zero
        // here.
        if (delay > m_countdown) {
            delay = -10.0f;
            // Gives -1 to 1 in steps of 0.02: a roll of 0 is the pad's left end, 50 its middle and
            // 100 its right end.
            const float along = float(Random::Program().Next() % 101) * 0.02f - 1.0f;
            Explode(m_game->pad.position + Vector3(along * m_game->pad.GetHalfWidth(), 0.0f, 0.0f), 1.0f, 0.0f);
        }
    }
}

void QalGame::UpdateDialogs()
{
    if (m_game->gameOver) {
        m_music.Pause();
        // The game's flag stays set for many frames. Whether the dialog is active tells the first
        // of them from the rest, so the jingle plays and the dialog is pushed just once.
        if (!m_gameOver->IsActive()) {
            m_gameOverJingle.Play();
            m_gameOver->Show();
            PushModal(*m_gameOver);
        }
    } else if (m_gameOver->IsActive()) {
        m_music.Resume(true);
        m_gameOver->Hide();
    }

    if (m_game->levelEnd) {
        m_music.Pause();
        if (!m_endLevel->IsActive()) {
            m_levelCompleteJingle.Play();
            m_endLevel->Show();
            PushModal(*m_endLevel);
        }
        // Refreshed in every frame while it is up, unlike the game over dialog, so it follows
        // values that still change in the game.
        m_endLevel->Refresh();
    } else if (m_endLevel->IsActive()) {
        m_music.Resume(false);
        m_endLevel->Hide();
    }
}

void QalGame::UpdateBarrier(float dt, RenderList& renderList)
{
    if (m_game->barrierCount <= 0)
        return;
    // The ends are set again each frame because the width belongs to the level and this view
    // serves several levels. For a width of 80 the beams run from x 79.25 to -0.5 and the
    // particles sit at x 40.
    const float width = m_game->level.width;
    if (m_barrier) {
        m_barrier->SetStartColors(255, 255, 255, 255, 255, 255, 255, 255);
        m_barrier->SetEndColors(255, 255, 255, 255, 255, 255, 255, 255);
        for (int beam = 0; beam < m_barrier->BeamCount(); ++beam) {
            m_barrier->SetBeamStart(beam, Vector3(width - 0.75f, 2.0f, 0.0f));
            m_barrier->SetBeamEnd(beam, Vector3(-0.5f, 2.0f, 0.0f));
        }
        m_barrier->Update(dt);
        renderList.AddPreRender(m_barrier.get());
    }
    if (m_barrierParticles) {
        m_barrierParticles->SetPosition(Vector3(width * 0.5f, 1.7f, 0.0f));
        m_barrierParticles->Update(dt);
        renderList.AddPreRender(m_barrierParticles.get());
    }
}

// --- Game events -----------------------------------------------------------

void QalGame::StartEffects(EffectTypeList& list, const Vector3& position, const Vector3& direction)
{
    list.StartAll(position, direction);
}

void QalGame::StartRandomEffect(EffectTypeList& list, const Vector3& position, const Vector3& direction)
{
    list.StartRandom(position, direction);
}

// The view is the sender of these two commands, through m_commandTarget; as a listener it has
// nothing to do when they arrive.
void QalGame::MovePad(float) {}
void QalGame::SetInputFlags(int) {}

bool QalGame::AddBrick(int brickId, int brickType, Matrix4, String, int)
{
    // The matrix, name and group of the event are not used: the visual is given the brick's id
    // alone, and its models come from the theme entry of the brick's type.
    BrickVisual* visual = m_bricks.Add(brickId, std::make_unique<BrickVisual>(brickId));
    if (!visual)
        return true;
    for (ModelRef& model : m_theme.GetBrickVisual(brickType).visuals)
        visual->AddModel(model);
    return true;
}

bool QalGame::MoveBrick(int, Matrix4) { return false; }

bool QalGame::RemoveBrick(int brickId)
{
    if (const Brick* brick = Brick::Get(brickId); brick && brick->alive) {
        // Bricks that die by an explosion or a pending hit get their destruction effects here,
        // once their timer has run out. Those destroyed directly by a ball had theirs in
        // BallHitBrick, and a second set would double them.
        const bool delayed = brick->exploding || brick->hitPending;
        if (delayed && brick->deathTimer < 0.0f && !brick->GetType()->isLight && EffectsAllowed()) {
            const Vector3 position = brick->GetPosition();
            if (brick->exploding)
                Explode(position, 2.0f, 0.0f);
            StartRandomEffect(m_theme.GetBrickVisual(brick->typeId).destroyEffects, position, position);
        }
    }
    // Done whatever the brick's state, so a brick that is already dead or missing from the pool
    // leaves no visual behind.
    m_bricks.Remove(brickId);
    return true;
}

bool QalGame::BallHitBrick(int brickId, int ballId)
{
    const Brick* brick = Brick::Get(brickId);
    const Ball* ball = Ball::Get(ballId);
    if (!brick || !ball)
        return true;
    BallType* ballType = TypeOf(*ball);
    BrickTheme& entry = m_theme.GetBrickVisual(brick->typeId);
    const Vector3 brickPosition = brick->GetPosition();

    // The order of the cases matters: a brick already dying gets the acid even when the ball is of
    // type 5, so it throws no debris.
    if (brick->dying) {
        if (EffectsAllowed() && ballType)
            StartEffects(ballType->brickDestroyEffects, brickPosition, ball->lastNormal);
        auto node = std::make_unique<SceneNode>();
        node->AddChild(m_acid.GetInstanceCopy());
        // The acid hangs on the brick's own visual and so disappears with it. If the brick has no
        // visual, the node is simply freed at the end of this block.
        if (BrickVisual* visual = m_bricks.Find(brickId))
            visual->AttachNode(std::move(node));
    } else if (ball->type.type == 5) {
        if (!entry.visuals.empty()) {
            // A copy of the brick's first model flies off, away from the ball. It belongs to the
            // effect instances, so it survives the removal of the brick's visual.
            auto debris = std::make_unique<DebrisInstance>(entry.visuals.front().GetInstanceCopy());
            debris->Start(brickPosition, DebrisInstance::DirectionAway(brickPosition, ball->position));
            EffectInstances::Get().Add(std::move(debris));
        }
        if (EffectsAllowed() && ballType)
            StartEffects(ballType->brickDestroyEffects, ball->position, ball->lastNormal);
    } else if (EffectsAllowed()) {
        // The hit points left after the hit decide: above 0 the brick held and the bounce effects
        // start, at 0 or below the destruction ones.
        if (brick->hp > 0) {
            StartRandomEffect(entry.ballBounceEffects, brickPosition, brickPosition);
            if (ballType)
                StartEffects(ballType->brickBounceEffects, ball->position, ball->lastNormal);
        } else {
            StartRandomEffect(entry.destroyEffects, brickPosition, brickPosition);
            if (ballType)
                StartEffects(ballType->brickDestroyEffects, ball->position, ball->lastNormal);
        }
    }
    return true;
}

bool QalGame::BallHitWall(int ballId)
{
    const Ball* ball = Ball::Get(ballId);
    if (ball && EffectsAllowed())
        if (BallType* type = TypeOf(*ball))
            StartEffects(type->wallBounceEffects, ball->position, ball->lastNormal);
    return true;
}

bool QalGame::BallHitPad(int ballId, bool byDroid)
{
    const Ball* ball = Ball::Get(ballId);
    if (!ball)
        return true;
    if (EffectsAllowed())
        if (BallType* type = TypeOf(*ball))
            StartEffects(type->padBounceEffects, ball->position, ball->lastNormal);
    // A bounce off the droid has the same effects, but leaves no mark on the pad, which was not
    // touched.
    if (!byDroid)
        m_pad->AddBouncePoint(ball->position);
    return true;
}

bool QalGame::BallCreated(int ballId)
{
    const Ball* ball = Ball::Get(ballId);
    if (!ball)
        return true;
    // The ball's visual gets its own copy of the theme's node, so several balls can show it at
    // different places.
    m_balls.Add(ballId, std::make_unique<BallVisual>(ballId, m_theme.drunk.GetInstanceCopy()));
    StartEffects(m_theme.gunSparcs, ball->position, ball->velocity);
    return true;
}

bool QalGame::BallRemoved(int ballId)
{
    m_balls.Remove(ballId);
    // The ball being removed still counts in the game's list, so a size of 1 means it was the
    // last. Balls held by the pad, or a level already won, keep the sequence from starting.
    if (!m_game->levelEnd && m_game->balls.size() == 1 && !m_game->pad.HoldsBalls()) {
        // Delays run from 0.2 to 1.2. Those of 1 or more go off as soon as the countdown starts to
        // fall, the others spread over the following 0.8 seconds.
        for (float& delay : m_explosionDelays)
            delay = float(Random::Program().Next() % 101) * 0.01f + 0.2f;
        m_phase = Phase::kLastBallLost;
        m_countdown = 1.0f;
    }
    return true;
}

bool QalGame::Explode(Vector3 center, float, float)
{
    // The size arguments are ignored: every explosion looks the same, and callers choose only its
    // place.
    if (EffectsAllowed())
        StartEffects(m_theme.explosion, center, Vector3(0.0f, 0.0f, 0.0f));
    return true;
}

bool QalGame::Fire(int projectileId, int weaponType, Vector3 position)
{
    std::unique_ptr<QalProjectile> visual;
    if (weaponType == PAD_WEAPON_GUN) {
        Vector3 left, right;
        m_pad->GetRocketBays(left, right);
        // The missile leaves from the bay nearer to the shot. With bays at x 30 and 36, a shot at
        // 31 is 1 from the left and 5 from the right, so it takes the left one; at equal distance
        // it takes the right.
        const bool useLeft = std::fabs(left.x - position.x) < std::fabs(right.x - position.x);
        const Vector3& bay = useLeft ? left : right;
        visual = std::make_unique<QalProjectile>(projectileId, m_theme.missile.GetInstanceCopy(), bay);
        if (EffectsAllowed())
            StartEffects(m_theme.missileLaunch, bay, Vector3(useLeft ? -1.0f : 1.0f, 0.0f, 0.0f));
    } else if (weaponType == PAD_WEAPON_FLAME) {
        visual = std::make_unique<QalProjectile>(projectileId, m_theme.flame.GetInstanceCopy());
        if (EffectsAllowed())
            StartEffects(m_theme.flameThrowerMuzzle, m_pad->GetFlamethrowerBay(), Vector3(0.0f, 1.0f, 0.0f));
    } else {
        // Any weapon other than the gun and the flame ends up here and is shown as a bullet.
        visual = std::make_unique<QalProjectile>(projectileId, m_theme.bullet.GetInstanceCopy());
        if (EffectsAllowed())
            StartEffects(m_theme.minigunMuzzle, m_pad->GetMinigunBay(), Vector3(0.0f, 1.0f, 0.0f));
    }
    m_projectiles.Add(projectileId, std::move(visual));
    return true;
}

bool QalGame::ProjectileRemoved(int projectileId)
{
    m_projectiles.Remove(projectileId);
    return true;
}

bool QalGame::ItemCaught(int powerId)
{
    ItemType* item = ItemType::Get(powerId);
    if (!item)
        return true;
    Vector3 padPoint = m_game->pad.position;
    // Limits how far right the text can start: a pad at x 60 puts it at 40, one at 20 leaves it at
    // 20.
    padPoint.x = std::min(padPoint.x, 40.0f);
    Vector2 window(0.0f, 0.0f);
    // The text lives in window coordinates, so the pad's place is projected first. Without a
    // camera it starts near the window's origin.
    if (Camera* camera = ViewCamera())
        window = camera->Project(padPoint);
    const Vector3 textPoint(window.x, window.y + 20.0f, 0.0f);

    auto text = std::make_unique<FloatingTextInstance>(powerId == 31 ? String("") : item->executeText, &m_textLayer);
    text->Start(textPoint, Vector3(0.0f, 1.0f, 0.0f));
    EffectInstances::Get().Add(std::move(text));

    m_hud.ShowItem(*item);

    // The sound is played through an effect instance, which the shared list keeps and updates
    // after this method has returned.
    auto sound = std::make_unique<SoundInstance>(&item->sound);
    sound->Start(textPoint, Vector3(0.0f, 0.0f, 0.0f));
    EffectInstances::Get().Add(std::move(sound));

    // An item may act on all balls at once, so each visual is synced with its ball now.
    for (const std::unique_ptr<BallVisual>& visual : m_balls.Visuals())
        visual->SyncState();
    return true;
}

bool QalGame::BallLost(int ballId)
{
    const Ball* ball = Ball::Get(ballId);
    // Only the effects belong here; the visual is removed and the last-ball sequence started in
    // BallRemoved.
    if (ball && EffectsAllowed())
        if (BallType* type = TypeOf(*ball))
            StartEffects(type->ballLostEffects, ball->position, ball->lastNormal);
    return true;
}

bool QalGame::SpawnPowerUp(int itemId, int powerId, Vector3)
{
    // An item of unknown type is refused before a visual is made for it. The position is not used,
    // since the visual is created from the item's id.
    if (!ItemType::Get(powerId))
        return false;
    m_drops.Add(itemId, std::make_unique<DropVisual>(itemId));
    return true;
}

bool QalGame::RemovePowerUp(int itemId)
{
    m_drops.Remove(itemId);
    return true;
}

// The remaining listener events change nothing in this view.
void QalGame::SetAnimationTime(float) {}
void QalGame::ResetBrickTransforms() {}
void QalGame::ResetGroupTransforms() {}
void QalGame::AdvanceAnimation(float) {}
bool QalGame::SetTexts(std::vector<LevelText>&) { return true; }
void QalGame::SaveLevel(String) {}
