#include "view/QalView.h"

#include "core/FolderListings.h"
#include "core/Log.h"
#include "game/Game.h"
#include "game/Model.h"
#include "gui/Screen.h"
#include "render/Camera.h"
#include "render/DisplayModeEnumerator.h"
#include "render/OGL.h"
#include "scene/AttractorList.h"
#include "scene/Hierarchy.h"
#include "scene/SceneNode.h"
#include "sound/BufferSource.h"
#include "sound/SoundDevice.h"
#include "sound/SoundManager.h"
#include "sound/StreamSource.h"
#include "view/MenuCamera.h"
#include "view/menu/Menu.h"
#include "view/menu/MenuSettings.h"
#include "view/menu/ProgressSavedDialog.h"
#include "view/playing/PlayArea.h"
#include "view/playing/QalGame.h"
#include "view/screens/SplashScreen.h"

#include <algorithm>
#include <cmath>

bool QalView::s_splashShown = false;

QalView::QalView(Model* model, LoadingScreen::FrameTimer frameTimer, EditorView::Factory editorFactory,
                 const ViewSettings* chosen)
    : m_model(model), m_editorFactory(editorFactory), m_frameTimer(std::move(frameTimer))
{
    if (chosen)
        m_settings = *chosen;
    else
        m_settings.LoadUserSettings();

    // The refresh rate is not a stored setting: it is the desktop's.
    DisplayModeEnumerator modes;
    modes.ReadCurrentMode();
    if (modes.GetCurrentMode())
        m_refreshRate = static_cast<int>(modes.GetCurrentMode()->frequency);
    modes.Clear();
}

MenuSettings QalView::GetMenuSettings() const
{
    MenuSettings settings;
    settings.fullscreen = m_settings.fullscreen;
    settings.width = m_settings.width;
    settings.height = m_settings.height;
    // The options show the screen in force: a display that would not switch
    // to the mode asked for left the game in a window, and one that offers
    // only more samples than asked draws without multisampling.
    if (m_windowOpened) {
        const rnd::OGL& ogl = rnd::OGL::GetInstance();
        settings.fullscreen = ogl.IsFullscreen();
        settings.width = ogl.Width();
        settings.height = ogl.Height();
    }
    settings.aaSamples = m_windowOpened ? rnd::OGL::GetInstance().Samples() : m_settings.aaSamples;
    settings.musicVolume = m_settings.musicVolume;
    settings.effectsVolume = m_settings.effectsVolume;
    settings.difficulty = m_settings.difficulty;
    settings.mouseSensitivity = m_settings.mouseSensitivity;
    settings.keySensitivity = m_settings.keySensitivity;
    return settings;
}

std::unique_ptr<QalView> QalView::Create(Model* model, String& error, LoadingScreen::FrameTimer frameTimer,
                                         EditorView::Factory editorFactory, bool openEditor,
                                         const ViewSettings* chosen)
{
    std::unique_ptr<QalView> view(new QalView(model, std::move(frameTimer), editorFactory, chosen));
    view->m_openEditor = openEditor;
    if (view->Initialize(error)) {
        view->m_started = true;
        Log::Write("QalView::Create : Created and initialized view: ");
        return view;
    }
    Log::Printf("QalView::Create : Unable to create view: %s", error.c_str());
    return nullptr;
}

bool QalView::OpenWindow()
{
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    String result = ogl.Initiate("Vorlix", m_settings.width, m_settings.height, m_settings.bpp, m_settings.fullscreen,
                                 m_settings.aaSamples, m_refreshRate, 101);
    if (result.empty())
        return true;
    // A failed Initiate has undone what it made.
    Log::Printf("QalView::Initialize : rnd::OGL::GetInstance().Initiate returned : %s", result.c_str());
    if (m_settings.IsDefaultWindow())
        return false;
    // Settings the display cannot take would stop every later start too:
    // the first-start window, windowed and without multisampling, is kept
    // and saved when it opens.
    ViewSettings fallback = m_settings;
    fallback.UseDefaultWindow();
    Log::Printf("QalView::Initialize : Retrying windowed at %i x %i, %i bits, without anti-aliasing", fallback.width,
                fallback.height, fallback.bpp);
    result = ogl.Initiate("Vorlix", fallback.width, fallback.height, fallback.bpp, fallback.fullscreen,
                          fallback.aaSamples, m_refreshRate, 101);
    if (!result.empty()) {
        Log::Printf("QalView::Initialize : rnd::OGL::GetInstance().Initiate returned : %s", result.c_str());
        return false;
    }
    m_settings = fallback;
    return true;
}

bool QalView::Initialize(String& errorText)
{
    // The program's start loads the menus, fonts and sounds from the same folders.
    const FolderListings::Scope listings;
    if (m_settings.aaSamples > 8)
        m_settings.aaSamples = 8;

    if (!OpenWindow())
        return false;
    m_windowOpened = true;
    rnd::OGL& ogl = rnd::OGL::GetInstance();

    if (ogl.IsSoftwareRenderer()) {
        Log::Write("QalView::Initialize : You have a software driver that does not support hardware OpenGL. ");
        Log::Write("QalView::Initialize : Your graphics card needs a new driver to be able to play Vorlix. ");
        Log::Write("QalView::Initialize : Download new drivers from your graphics card manufacturer. ");
        errorText = String("You have a software driver that does not support hardware OpenGL. ") +
                    "Your graphics card needs a new driver to be able to play Vorlix. " +
                    "Download new drivers from your graphics card manufacturer. ";
        ogl.LogDriver();
        return false;
    }

    if (Camera* camera = ogl.GetCamera())
        AimMenuCamera(*camera);

    // The first loading frame shows at once; from here on every file opened
    // draws one more.
    m_loadingScreen = std::make_unique<LoadingScreen>(m_frameTimer);
    m_loadingScreen->OnFileLoad("");
    FileLoadListener::Set(m_loadingScreen.get());

    m_background = LoadHierarchy("data/backgrounds/gradients/baloon_clouds.hi");
    ogl.LogDriver();

    if (!SoundDevice::Get().Open())
        Log::Write("QalView::Initialize : Could not initiate sound engine");
    SoundManager::Create();
    SoundManager* sound = SoundManager::Get();
    // The manager only keeps the window as a handle for the system mixer.
    if (sound && sound->Init(const_cast<platform::GlWindow*>(ogl.GetWindow()))) {
        // Two sources stay free of the effect pool.
        for (int i = 0; i < 2; ++i)
            sound->AcquireSource().reset();
    }

    // Only the first view of a run shows the splash, not one rebuilt for new
    // display settings.
    if (!s_splashShown) {
        m_splashScreen = SplashScreen::Create();
        s_splashShown = true;
    }

    m_menu = Menu::Create(m_model, GetMenuSettings(), std::min(ogl.MaxSamples(), 8));
    if (!m_menu) {
        Log::Write("QalView::Initialize : Unable to create menu");
        return false;
    }
    // The splash takes all input while it shows; the menu waits hidden.
    if (m_splashScreen) {
        m_splashScreen->Set(StateFlags::All);
        m_menu->Set(0);
    } else {
        m_menu->Set(StateFlags::All);
    }

    // A view rebuilt during a game shows that game again at once, in the
    // editor when the view it replaces had the editor open.
    if (m_model && m_model->GetGame()) {
        if (m_openEditor && m_editorFactory)
            return CreateEditView(m_model->GetGame());
        return CreateGameView(m_model->GetGame());
    }
    StartMusic();
    m_inputState.Reset();
    return true;
}

QalView::~QalView()
{
    // Out of the listener slot before it goes, so no file opened from here
    // on reaches a deleted screen.
    if (FileLoadListener::Get() == m_loadingScreen.get())
        FileLoadListener::Set(nullptr);
    m_loadingScreen.reset();
    m_background.reset();
    m_music.reset();
    DeleteGameView();
    DeleteEditView();
    m_menu.reset();
    m_splashScreen.reset();
    if (m_windowOpened) {
        // The list outlives the renderer: what it keeps on the card goes first.
        m_renderList.ReleaseKept();
        rnd::OGL::GetInstance().Terminate();
        SoundManager::Destroy();
        SoundDevice::Get().Close();
    }
    KeepSettings();
}

void QalView::KeepSettings() const
{
    // A start that failed keeps the per-user files as they were.
    if (!m_started)
        return;
    const String path = ViewSettings::Path();
    const bool saved = m_settings.SaveUserSettings();
    if (!saved)
        Log::Printf("QalView::~QalView : Unable to save %s", path.c_str());
    // Told by the next view of the run, when the view is rebuilt.
    if (m_model)
        m_model->NoteSave(path, saved);
}

template <class View>
void QalView::DeleteView(std::unique_ptr<View>& view)
{
    if (!view)
        return;
    // The game must not call a listener that is gone.
    if (m_model && m_model->GetGame())
        m_model->RemoveFromGame(view.get());
    view.reset();
}

template <class View>
bool QalView::Attach(std::unique_ptr<View>& view)
{
    if (!m_model->AttachToGame(view.get())) {
        view.reset();
        return false;
    }
    view->Set(StateFlags::All);
    return true;
}

void QalView::DeleteGameView()
{
    DeleteView(m_gameView);
}

void QalView::DeleteEditView()
{
    DeleteView(m_editView);
    if (m_menu && m_menu->GetProgressSaved())
        m_menu->GetProgressSaved()->SetEditing(false);
}

void QalView::EndGame()
{
    m_playerGame = false;
    DeleteGameView();
    DeleteEditView();
    // Its listeners are gone: the model can end it.
    if (m_model)
        m_model->EndGame();
}

void QalView::DropUnshownGame()
{
    // A game that loaded but that no view could show is nothing the menu
    // could go back to.
    if (!m_gameView && !m_editView && m_model)
        m_model->EndGame();
}

void QalView::StartMusic()
{
    if (m_music || !m_musicEnabled)
        return;
    m_musicPlaying = true;
    m_music = sound::StreamSource::Create(m_settings.musicFile);
    if (!m_music) {
        // Once per view: no further attempt until the view is rebuilt.
        Log::Write("QalView::StartMusic : Could not load music ");
        m_musicEnabled = false;
        return;
    }
    m_music->SetLooping(true);
    m_music->SetGain(m_settings.musicVolume);
    m_music->Play();
}

void QalView::StopMusic()
{
    if (!m_music || m_music->IsStopped())
        return;
    m_music->Stop();
    m_music->UnqueueAll();
    m_musicPlaying = false;
    m_music.reset();
}

Game* QalView::CreateGame(const String& levelFile)
{
    if (m_menu)
        m_settings.difficulty = m_menu->GetDifficulty();
    if (!m_model)
        return nullptr;
    Game* game = m_model->GetGame();
    if (game && game->level.levelFile == levelFile) {
        game->difficulty = m_settings.difficulty;
        return game;
    }
    // The old game goes with Model::CreateGame: its listeners leave first.
    DeleteGameView();
    DeleteEditView();
    m_playerGame = false;
    game = m_model->CreateGame(levelFile);
    if (!game) {
        Log::Printf("QalView::CreateGame : Unable to creategame: %s", levelFile.c_str());
        return nullptr;
    }
    game->difficulty = m_settings.difficulty;
    return game;
}

bool QalView::CreateGameView(Game* game)
{
    StopMusic();
    DeleteEditView();
    if (!m_model || !game)
        return false;
    if (!m_gameView) {
        m_gameView = QalGame::Create(game, m_model->GetGame(), this);
        if (!m_gameView) {
            Log::Write("QalView::CreateGameView : Unable to create m_pGame");
            return false;
        }
        // Attaching starts the level, which loads the theme.
        if (!Attach(m_gameView)) {
            m_playerGame = false;
            return false;
        }
        if (!m_gameView->IsThemeLoaded()) {
            // Invisible bricks, balls and background are no level to play:
            // it goes the way of a level that cannot be made.
            Log::Printf("QalView::CreateGameView : Level '%s' not started: its theme did not load",
                        game->level.levelFile.c_str());
            EndGame();
            return false;
        }
        m_playerGame = true;
        // The level's first frame, drawn once unseen with loading frames
        // between its parts.
        if (m_loadingScreen)
            m_gameView->WarmUp(*m_loadingScreen);
        return true;
    }
    m_gameView->Set(StateFlags::All);
    m_playerGame = true;
    return true;
}

bool QalView::StartGame(const String& levelFile)
{
    // One level start looks up hundreds of data names in the same folders.
    const FolderListings::Scope listings;
    if (m_menu)
        m_menu->Set(0);
    // The loading screen shows before the level is read, unless the level
    // is the one the playing view already shows.
    const Game* running = m_model ? m_model->GetGame() : nullptr;
    if (m_loadingScreen && !(m_gameView && running && running->level.levelFile == levelFile))
        m_loadingScreen->ShowFrame();
    Game* game = CreateGame(levelFile);
    if (!game)
        return false;
    return CreateGameView(game);
}

bool QalView::ContinueGame(const String& levelFile)
{
    const FolderListings::Scope listings;
    Game* game = m_model ? m_model->GetGame() : nullptr;
    if (!game || !m_gameView)
        return StartGame(levelFile);
    if (game->level.levelFile != levelFile) {
        game->LoadLevel(levelFile);
        game->Reset();
    }
    if (m_menu)
        m_menu->Set(0);
    m_gameView->Set(StateFlags::All);
    return true;
}

void QalView::LoadSavedGame()
{
    if (!m_model)
        return;
    const HighscoreTable& saved = m_model->highscoreTable;
    if (saved.lastLevel.empty()) {
        Log::Write("QalView::LoadSavedGame : No saved game");
        return;
    }
    ContinueGame(saved.lastLevel);
    // The level may not have loaded: there is then no game to restore.
    if (!m_model->GetGame())
        return;
    m_model->GetGame()->RestoreFromModel();
    m_settings.difficulty = saved.difficulty;
    if (m_menu)
        m_menu->SetDifficulty(saved.difficulty);
}

bool QalView::StartEditor(const String& levelFile)
{
    const FolderListings::Scope listings;
    if (!m_editorFactory) {
        Log::Write("QalView::StartEditor : No level editor in this program");
        return false;
    }
    if (m_menu)
        m_menu->Set(0);
    Game* game = CreateGame(levelFile);
    if (!game || !CreateEditView(game))
        return false;
    // Escape in the editor brings up the game menu, as over a paused game.
    if (m_menu)
        m_menu->ShowGameScreen();
    return true;
}

bool QalView::CreateEditView(Game* game)
{
    StopMusic();
    DeleteGameView();
    DeleteEditView();
    if (!m_model || !game || !m_editorFactory)
        return false;
    // From here the game is the editor's: nothing of it is the player's to
    // keep.
    m_playerGame = false;
    m_model->ResetGame();
    m_editView = m_editorFactory(game, m_model->GetGame());
    if (!m_editView) {
        // No loading screen until the view is rebuilt.
        if (FileLoadListener::Get() == m_loadingScreen.get())
            FileLoadListener::Set(nullptr);
        return false;
    }
    if (!Attach(m_editView))
        return false;
    if (m_menu && m_menu->GetProgressSaved())
        m_menu->GetProgressSaved()->SetEditing(true);
    return true;
}

void QalView::ReadInput(float frameTime)
{
    // The pointer is read where it is while the menu shows; otherwise it
    // moves the pad and is re-centred. Whether the window is fullscreen the
    // input state asks the window itself: the setting may ask for a mode
    // the display did not give.
    const bool absolute = m_menu && (m_menu->Get() & StateFlags::Active);
    m_inputState.SetAbsoluteMode(absolute);
    m_inputState.Update(frameTime);
}

void QalView::AnimateBackground(float frameTime)
{
    if (m_gameView || m_editView) {
        StopMusic();
        return;
    }
    if (m_background) {
        // The pointer pushes the background's particles away where its ray
        // meets the plane of the background.
        if (Camera* camera = rnd::OGL::GetInstance().GetCamera()) {
            const Vector3 eye = camera->GetPosition();
            const Vector3 through = camera->Unproject(m_inputState.mousePosition, 0.5f);
            const Vector3 direction = through - eye;
            if (std::fabs(direction.z) > 1e-6f) {
                const float t = (-1.0f - eye.z) / direction.z;
                m_attractor.Set(eye + direction * t, 5.0f);
                m_attractor.SetStrength(-200.0f);
            }
        }
        AttractorList& attractors = AttractorList::Instance();
        attractors.Clear();
        attractors.Add(&m_attractor);
        m_background->SetPosition(Vector3(39.0f, 37.0f, -1.0f));
        m_background->Update(frameTime);
        m_renderList.AddPreRender(m_background.get());
        attractors.Clear();
    }
    StartMusic();
    if (m_music && m_musicPlaying) {
        m_music->Update();
        if (m_music->IsStopped())
            m_music->Play();
    }
}

unsigned char QalView::SplashInput(unsigned char mask)
{
    if (!m_splashScreen)
        return mask;
    mask = m_splashScreen->OnInput(mask, m_inputState);
    if (!m_splashScreen->IsSet()) {
        // Finished in the last frame: the menu takes over from here.
        m_splashScreen.reset();
        if (m_menu)
            m_menu->Set(StateFlags::All);
    }
    return mask;
}

void QalView::Present(float frameTime)
{
    m_renderList.Execute(frameTime);
    rnd::OGL::GetInstance().Swap();
}

void QalView::ApplyVolumes()
{
    m_settings.musicVolume = float(m_menu->GetMusicVolume()) * 0.01f;
    m_settings.effectsVolume = float(m_menu->GetEffectsVolume()) * 0.01f;
    const float master = float(m_menu->GetMasterVolume()) * 0.01f;
    if (SoundManager* sound = SoundManager::Get()) {
        sound->SetGain(m_settings.effectsVolume);
        sound->SetMasterVolume(master);
    }
    if (m_gameView)
        m_gameView->SetVolumes(m_settings.musicVolume, m_settings.effectsVolume, master);
    if (m_music)
        m_music->SetGain(m_settings.musicVolume);
}

void QalView::SaveProgress()
{
    // Nothing to keep once the game is gone or lost, nor of the editor's. A
    // playing view is the player's from its making: the display can go away
    // while its level loads.
    const bool players = m_playerGame || m_gameView;
    if (!players || !m_model || !m_model->GetGame() || m_model->GetGame()->gameOver)
        return;
    m_model->GetGame()->SaveToModel();
    m_model->SaveHighscores("QalView::SaveProgress");
}

bool QalView::HandleMenuRequests(float frameTime, bool& result)
{
    Menu& menu = *m_menu;
    MenuRequests& requests = menu.Requests();
    if (requests.save) {
        requests.save = false;
        SaveProgress();
    }
    if (requests.start) {
        requests.start = false;
        const bool newGame = !m_playerGame || !m_model || !m_model->GetGame();
        const bool started = ContinueGame(menu.GetLevelFile());
        if (!started)
            DropUnshownGame();
        else if (newGame && m_model)
            // The new game takes the saved one's place: the saved score is
            // not lost with it.
            m_model->DiscardSavedGame();
        menu.LevelStarted(started);
        Present(frameTime);
        result = true;
        return false;
    }
    if (requests.editor) {
        requests.editor = false;
        // Without an editor the menu stays as it is.
        if (m_editorFactory) {
            const String levelFile = menu.GetLevelFile();
            // The menu comes back where it was.
            if (!StartEditor(levelFile))
                DropUnshownGame();
            Present(frameTime);
            result = true;
            return false;
        }
        Log::Write("QalView::Update : No level editor in this program");
    }
    if (requests.apply) {
        // Not cleared: the view is rebuilt with the new display settings.
        m_restart = true;
        m_settings.fullscreen = menu.IsFullscreenChecked();
        m_settings.width = menu.GetResolutionWidth();
        m_settings.height = menu.GetResolutionHeight();
        m_refreshRate = menu.GetRefreshRate();
        m_settings.aaSamples = menu.GetMultisample();
        Present(frameTime);
        result = false;
        return false;
    }
    if (requests.exit) {
        // The quit dialog promises the progress is kept, also on the way out.
        SaveProgress();
        Present(frameTime);
        result = false;
        return false;
    }
    if (menu.Get() == 0) {
        // The menu hid itself: a paused view goes on.
        if (m_gameView && m_gameView->Get() == StateFlags::Active)
            m_gameView->Set(StateFlags::All);
        else if (m_editView && m_editView->Get() == StateFlags::Active)
            m_editView->Set(StateFlags::All);
    }
    if (requests.volumesChanged) {
        requests.volumesChanged = false;
        ApplyVolumes();
    }
    if (requests.sensitivityChanged) {
        requests.sensitivityChanged = false;
        m_settings.mouseSensitivity = menu.GetMouseSensitivity();
        m_settings.keySensitivity = menu.GetKeySensitivity();
    }
    if (requests.abort) {
        requests.abort = false;
        SaveProgress();
        // A game kept to be continued is not over: it enters the hall of
        // fame when the continued game ends.
        if (m_model && m_model->GetGame() && !m_model->GetGame()->savedToContinue)
            m_model->GetGame()->gameOver = true;
        EndGame();
    }
    if (requests.load) {
        requests.load = false;
        LoadSavedGame();
        menu.SavedGameStarted(m_gameView != nullptr);
    }
    return true;
}

bool QalView::Update(float frameTime)
{
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    const bool closing = ogl.IsCloseRequested();
    if (closing) {
        DeleteGameView();
        if (!m_menu)
            return false;
        m_menu->RequestExit();
    }

    // Behind the idle menu the opaque sky covers the whole window and
    // nothing tests depth, so a clear would only be one more pass over every
    // pixel; a game, the editor or the splash draw on a cleared frame.
    ogl.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    const bool skyCoversWindow = m_background && !m_gameView && !m_editView && !m_splashScreen;
    if (!skyCoversWindow)
        ogl.ClearBuffers();

    ReadInput(frameTime);
    AnimateBackground(frameTime);

    unsigned char mask = StateFlags::All;
    mask = SplashInput(mask);
    if (m_menu) {
        mask = m_menu->HandleInput(mask, m_inputState);
        // A click heard with the close (New level, the editor's Save) is
        // carried out before the program ends: no frame draws them later.
        if (closing) {
            m_menu->GetWindows().DeliverQueuedEvents();
            if (m_editView) {
                mask = m_editView->HandleInput(mask, m_inputState);
                m_editView->ActOnHeardClicks();
            }
        }
        bool result = true;
        if (!HandleMenuRequests(frameTime, result))
            return result;
    }

    if (m_editView)
        mask = m_editView->HandleInput(mask, m_inputState);
    if (m_gameView) {
        m_gameView->SetFrameTime(frameTime);
        mask = m_gameView->HandleInput(mask, m_inputState);
        if (m_gameView->IsLeaveRequested()) {
            // The player saw the game over: the score is entered as the game goes.
            EndGame();
            if (m_menu)
                m_menu->ShowMainScreen();
        }
    }

    // A paused or closed view brings the menu up in the same frame.
    const bool viewTakesMouse = (m_gameView && (m_gameView->Get() & StateFlags::Mouse)) ||
                                (m_editView && (m_editView->Get() & StateFlags::Mouse));
    if (m_menu && !m_splashScreen && !viewTakesMouse)
        m_menu->Set(StateFlags::All);

    const bool menuHidden = !m_menu || m_menu->Get() == 0;
    if (m_gameView)
        m_gameView->Update(frameTime, m_renderList, menuHidden);
    if (m_editView)
        m_editView->Draw(frameTime, m_renderList);
    if (m_menu) {
        float screen[2];
        GetScreenSize(screen);
        m_menu->SetFieldWidth(m_editView   ? m_editView->FieldWidth()
                              : m_gameView ? PlayAreaWidth(screen[0])
                                           : int(screen[0]));
        m_menu->Update(frameTime, m_renderList);
    }
    if (m_splashScreen)
        m_splashScreen->Update(frameTime, m_renderList);
    Present(frameTime);
    return true;
}

void QalView::PauseGame()
{
    if (!m_gameView)
        return;
    m_gameView->Set(StateFlags::Active);
    if (m_menu)
        m_menu->Set(StateFlags::All);
}

bool QalView::GetLevelStartPhase(LevelStartPhase& phase) const
{
    if (!m_gameView)
        return false;
    phase = m_gameView->GetLevelStartPhase();
    return true;
}

void QalView::SetLevelStartPhase(const LevelStartPhase& phase)
{
    if (m_gameView)
        m_gameView->SetLevelStartPhase(phase);
}
