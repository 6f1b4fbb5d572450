#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"
#include "gui/InputState.h"
#include "render/RenderList.h"
#include "view/ApplicationView.h"
#include "view/EditorView.h"
#include "view/playing/PlayerSettings.h"
#include "view/screens/LoadingScreen.h"

class Model;
class QalGame;
class SplashScreen;

// The application view: opens the window and rendering context, refuses a
// software driver, and runs each frame (close request, clear, input, splash,
// draw, swap). It is also the settings object: its settings are bound to the
// keys of element "view" in the per-user "data/ViewSettings.xml", read when
// the view is built and written when it is destroyed. While it lives, its
// loading screen draws a frame for every file opened; the first view of a
// run shows the splash screen over everything until it finishes. The menu,
// the playing view and sound join it later.
class QalView final : public ApplicationView, public XMLSerializable, public PlayerSettings {
public:
    // Builds and initialises a view on the model; null on failure, with the
    // reason (if any) left in `error`. The loading screen turns its clock by
    // `frameTimer`, the application's frame timer. The editor is built by
    // `editorFactory`; without one the editor request does nothing.
    static QalView* Create(Model* model, String& error, LoadingScreen::FrameTimer frameTimer = {},
                           EditorView::Factory editorFactory = nullptr);
    ~QalView() override;
    QalView(const QalView&) = delete;
    QalView& operator=(const QalView&) = delete;

    bool Update(float frameTime) override;
    bool NeedsRestart() override;
    void PauseGame() override;
    bool GetLevelStartPhase(LevelStartPhase& phase) const override;
    void SetLevelStartPhase(const LevelStartPhase& phase) override;

    // The playing view, or null (there is none yet).
    QalGame* GetGameView() const { return m_gameView; }

    bool IsFullscreen() const { return m_fullscreen; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetAaSamples() const { return m_aaSamples; }
    int GetRefreshRate() const { return m_refreshRate; }
    int GetBitsPerPixel() const { return m_bpp; }
    float GetEffectsVolume() const override { return m_effectsVolume; }
    float GetMusicVolume() const override { return m_musicVolume; }
    float GetDifficulty() const { return m_difficulty; }
    float GetKeySensitivity() const override { return m_keySensitivity; }
    float GetMouseSensitivity() const override { return m_mouseSensitivity; }
    const String& GetMusicFile() const { return m_musicFile; }

    // The settings file in the per-user folder.
    static String SettingsPath();

    // The loading screen, installed as the file-load listener while the
    // view lives.
    LoadingScreen* GetLoadingScreen() const { return m_loadingScreen; }
    // The splash screen while it shows, else null.
    SplashScreen* GetSplashScreen() const { return m_splashScreen; }
    // Whether a splash screen was made in this process: only the first view
    // of a run shows one, not a view rebuilt for new display settings.
    static bool SplashShown() { return s_splashShown; }

private:
    QalView(Model* model, LoadingScreen::FrameTimer frameTimer, EditorView::Factory editorFactory);
    bool Initialize(String& errorText);
    // Reads the frame's keyboard and mouse: absolute while the menu is up
    // and takes the mouse, relative and re-centred otherwise.
    void ReadInput(float frameTime);
    // Gives the splash the input first; deletes it once it has finished.
    // The mask left for whoever comes next.
    unsigned char SplashInput(unsigned char mask);

    Model* m_model = nullptr;
    QalGame* m_gameView = nullptr;
    EditorView::Factory m_editorFactory = nullptr;
    bool m_restart = false;
    // Whether the window and context were opened, so the destructor shuts
    // down only what was opened.
    bool m_windowOpened = false;

    // Settings; binding gives them the defaults of a first start. The
    // refresh rate is not stored: it is the desktop's.
    int m_width = 0;
    int m_height = 0;
    int m_bpp = 0;
    bool m_fullscreen = false;
    int m_aaSamples = 0;
    float m_effectsVolume = 0.0f;
    float m_musicVolume = 0.0f;
    float m_difficulty = 0.0f;
    float m_keySensitivity = 0.0f;
    float m_mouseSensitivity = 0.0f;
    String m_musicFile;
    int m_refreshRate = 0;

    RenderList m_renderList;
    InputState m_inputState;
    LoadingScreen::FrameTimer m_frameTimer;
    LoadingScreen* m_loadingScreen = nullptr;
    SplashScreen* m_splashScreen = nullptr;
    static bool s_splashShown;
};
