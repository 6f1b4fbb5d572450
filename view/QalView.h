#pragma once
#include "core/String.h"
#include "gui/InputState.h"
#include "render/RenderList.h"
#include "scene/Attractor.h"
#include "view/ApplicationView.h"
#include "view/EditorView.h"
#include "view/ViewSettings.h"
#include "view/playing/PlayerSettings.h"
#include "view/screens/LoadingScreen.h"

#include <memory>

class Game;
class Menu;
class Model;
class QalGame;
class SceneNode;
class SplashScreen;
struct MenuSettings;
namespace sound {
class StreamSource;
}

// The application view ("Qal" is the prefix the game's design gives its
// own view classes): opens the window, the rendering context and the
// sound, and owns everything shown: the menu over its animated background
// with its music, the splash and loading screens, and either the playing
// view or the level editor, between which it switches on the menu's
// requests. Its settings (ViewSettings) are read from the per-user file
// when the view is built, or handed over by the view it replaces, and
// written when it is destroyed. While it lives, its loading screen draws a
// frame for every file opened; the first view of a run shows the splash
// screen over everything until it finishes.
class QalView final : public ApplicationView, public PlayerSettings {
public:
    // Builds and initialises a view on the model; null on failure, with the
    // reason (if any) left in `error`. The loading screen turns its clock by
    // `frameTimer`, the application's frame timer. The editor is built by
    // `editorFactory`; without one the editor request does nothing. With
    // `openEditor` a model's running game opens in the editor rather than
    // the playing view (the view rebuilt while the editor was open). The
    // settings are `chosen` when given (those of the view rebuilt), else
    // the per-user file's.
    static std::unique_ptr<QalView> Create(Model* model, String& error, LoadingScreen::FrameTimer frameTimer = {},
                                           EditorView::Factory editorFactory = nullptr, bool openEditor = false,
                                           const ViewSettings* chosen = nullptr);
    ~QalView() override;
    QalView(const QalView&) = delete;
    QalView& operator=(const QalView&) = delete;

    bool Update(float frameTime) override;
    bool NeedsRestart() const override { return m_restart; }
    void StopMusic() override;
    void PauseGame() override;
    bool GetLevelStartPhase(LevelStartPhase& phase) const override;
    void SetLevelStartPhase(const LevelStartPhase& phase) override;
    bool IsEditorOpen() const override { return m_editView != nullptr; }
    void KeepProgress() override { SaveProgress(); }
    void KeepSettings() const override;
    const ViewSettings& GetSettings() const override { return m_settings; }

    // The playing view, the editor and the menu, or null.
    QalGame* GetGameView() const { return m_gameView.get(); }
    EditorView* GetEditView() const { return m_editView.get(); }
    Menu* GetMenu() const { return m_menu.get(); }

    // Continues the model's game on the level (loading it when the game is
    // on another one) or starts a new game there; false when no game view
    // shows it (the level cannot be played or its theme does not load).
    bool ContinueGame(const String& levelFile);
    bool StartGame(const String& levelFile);
    // Continues the saved game of the high-score file with its lives, score
    // and difficulty.
    void LoadSavedGame();
    // The model's game when it runs that level, else a new game on it; null
    // when the level cannot be played.
    Game* CreateGame(const String& levelFile);
    // Replaces the editor by a playing view attached to the game; false,
    // with neither view nor game left, when the game's theme does not load.
    bool CreateGameView(Game* game);
    // Opens the editor on the level; false without an editor factory.
    bool StartEditor(const String& levelFile);
    bool CreateEditView(Game* game);
    // Starts the menu music unless it plays or failed to load in this view.
    void StartMusic();

    bool IsFullscreen() const { return m_settings.fullscreen; }
    int GetWidth() const { return m_settings.width; }
    int GetHeight() const { return m_settings.height; }
    int GetAaSamples() const { return m_settings.aaSamples; }
    int GetRefreshRate() const { return m_refreshRate; }
    int GetBitsPerPixel() const { return m_settings.bpp; }
    float GetEffectsVolume() const override { return m_settings.effectsVolume; }
    float GetMusicVolume() const override { return m_settings.musicVolume; }
    float GetDifficulty() const { return m_settings.difficulty; }
    float GetKeySensitivity() const override { return m_settings.keySensitivity; }
    float GetMouseSensitivity() const override { return m_settings.mouseSensitivity; }
    const String& GetMusicFile() const { return m_settings.musicFile; }
    // The menu music while it plays, and the menu's background scene.
    sound::StreamSource* GetMusic() const { return m_music.get(); }
    SceneNode* GetBackground() const { return m_background.get(); }

    // The loading screen, installed as the file-load listener while the
    // view lives.
    LoadingScreen* GetLoadingScreen() const { return m_loadingScreen.get(); }
    // The splash screen while it shows, else null.
    SplashScreen* GetSplashScreen() const { return m_splashScreen.get(); }
    // Whether a splash screen was made in this process: only the first view
    // of a run shows one, not a view rebuilt for new display settings.
    static bool SplashShown() { return s_splashShown; }
    // The next view shows the splash again, as the first of a new run does;
    // for tests that play several runs in one process.
    static void ForgetSplashShown() { s_splashShown = false; }

    // Where the repelling attractor of the menu background stands.
    const Attractor& GetAttractor() const { return m_attractor; }

private:
    QalView(Model* model, LoadingScreen::FrameTimer frameTimer, EditorView::Factory editorFactory,
            const ViewSettings* chosen);
    bool Initialize(String& errorText);
    // Opens the window with the settings; when they cannot be used, once
    // more windowed at the first-start size, keeping what worked.
    bool OpenWindow();
    MenuSettings GetMenuSettings() const;
    // The frame's steps, in the order they run.
    void ReadInput(float frameTime);
    void AnimateBackground(float frameTime);
    unsigned char SplashInput(unsigned char mask);
    // The menu's requests in their order; false when the frame ends here,
    // with `result` what Update answers.
    bool HandleMenuRequests(float frameTime, bool& result);
    void ApplyVolumes();
    // The running game's level with the lives and score it started with,
    // into the high-score file for "Continue game"; only for a game the
    // player played, never the editor's.
    void SaveProgress();
    void EndGame();
    // Deletes the model's game when neither the playing view nor the editor
    // shows it (their creation failed).
    void DropUnshownGame();
    // Ends the frame early: draws what is queued and shows it.
    void Present(float frameTime);
    // Onto the model's game and given all input; deleted when the game
    // takes no more listeners.
    template <class View>
    bool Attach(std::unique_ptr<View>& view);
    // Out of the game's listeners, then deleted.
    template <class View>
    void DeleteView(std::unique_ptr<View>& view);
    void DeleteGameView();
    void DeleteEditView();

    std::unique_ptr<sound::StreamSource> m_music;
    std::unique_ptr<SceneNode> m_background;
    bool m_musicPlaying = false;
    Model* m_model = nullptr;
    std::unique_ptr<Menu> m_menu;
    std::unique_ptr<QalGame> m_gameView;
    std::unique_ptr<EditorView> m_editView;
    EditorView::Factory m_editorFactory = nullptr;
    bool m_openEditor = false;
    bool m_restart = false;
    // Whether the window and context were opened, so the destructor shuts
    // down only what was opened.
    bool m_windowOpened = false;
    // Whether the view started whole; a view that did not saves no settings.
    bool m_started = false;
    // Whether the model's game is one the player plays (it got a game view
    // and no editor took it since).
    bool m_playerGame = false;

    // What the player chose; the refresh rate is not stored: it is the
    // desktop's.
    ViewSettings m_settings;
    bool m_musicEnabled = true;
    int m_refreshRate = 0;
    Attractor m_attractor;

    RenderList m_renderList;
    InputState m_inputState;
    LoadingScreen::FrameTimer m_frameTimer;
    std::unique_ptr<LoadingScreen> m_loadingScreen;
    std::unique_ptr<SplashScreen> m_splashScreen;
    static bool s_splashShown;
};
