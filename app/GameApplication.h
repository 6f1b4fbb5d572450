#pragma once
#include "app/Application.h"
#include "app/GameHost.h"

class Model;

// The one concrete application: owns the model and the view, creates them
// at start-up, drives them once per frame, pauses a running game when the
// window loses the focus, rebuilds the view when display settings change and
// deletes both at shutdown.
class GameApplication final : public Application {
public:
    explicit GameApplication(const platform::Clock& clock = platform::SystemClock::Instance());
    GameApplication(const platform::Clock& clock, GameHost& host);

    bool Update(float frameTime) override;
    String Initialize() override;
    String Terminate() override;
    // Keeps what Terminate keeps (the player's game, the settings, the
    // profiles and high scores) and logs the loss in one line.
    void KeepWithoutDisplay() override;

    // The content package in the working folder.
    static constexpr const char* kContentPackage = "data.content";
    // The log file: the per-user folder, "Kestrine/Vorlix/", "Vorlix.log".
    static String LogPath();
    // How long an inactive frame rests waiting for the window's messages.
    static constexpr int kInactiveWaitMilliseconds = 20;

    Model* GetModel() const { return m_model; }
    ApplicationView* GetView() const { return m_view.get(); }

private:
    // Adds the content package; when it cannot be opened (files then come
    // from the disk alone), answers what is wrong with it, naming it.
    static String OpenContentPackage();
    // Deletes the view and makes a new one on the same model; false when
    // the new one could not be made.
    bool RebuildView();

    Model* m_model = nullptr;
    std::unique_ptr<ApplicationView> m_view;
    GameHost& m_host;
    // Why a rebuild failed, reported at shutdown.
    String m_rebuildError;
};
