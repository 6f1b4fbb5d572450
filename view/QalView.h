#pragma once
#include "core/String.h"
#include "view/ApplicationView.h"

class Model;
class QalGame;

// The application view: opens the window and rendering context, refuses a
// software driver, and runs each frame (close request, clear, swap). The
// menu, the playing view, sound and the settings file join it later.
class QalView final : public ApplicationView {
public:
    // Builds and initialises a view on the model; null on failure, with the
    // reason (if any) left in `error`.
    static QalView* Create(Model* model, String& error);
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

private:
    explicit QalView(Model* model);
    bool Initialize(String& errorText);

    Model* m_model = nullptr;
    QalGame* m_gameView = nullptr;
    bool m_restart = false;
    // Whether the window and context were opened, so the destructor shuts
    // down only what was opened.
    bool m_windowOpened = false;

    // Settings, with the defaults of a first start.
    int m_width = 800;
    int m_height = 600;
    int m_bpp = 32;
    int m_aaSamples = 2;
    int m_refreshRate = 0;
    bool m_fullscreen = true;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;
    float m_difficulty = 1.0f;
    float m_keySensitivity = 1.0f;
    float m_mouseSensitivity = 1.0f;
    String m_musicFile = "data/sound/music/omd06_16_22.ogg";
};
