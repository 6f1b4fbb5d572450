#pragma once
#include "app/Application.h"
#include "app/GameHost.h"
#include "platform/FileLock.h"

#include <memory>

class Model;

// The one concrete application: owns the model and the view, creates them
// at start-up, drives them once per frame, pauses a running game when the
// window loses the focus, rebuilds the view when display settings change and
// deletes both at shutdown. One copy at a time runs on a per-user folder.
class GameApplication final : public Application {
public:
    explicit GameApplication(const platform::Clock& clock = platform::SystemClock::Instance());
    GameApplication(const platform::Clock& clock, GameHost& host);
    ~GameApplication() override;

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
    // Held for the whole run, so that a second copy on the same per-user
    // folder cannot empty the log or save over the files of the first:
    // "Vorlix.lock" beside the log.
    static String LockPath();
    // What a start gives while another copy holds the lock.
    static constexpr const char* kAlreadyRunning = "Vorlix is already running for this user.";
    // How long an inactive frame rests waiting for the window's messages.
    static constexpr int kInactiveWaitMilliseconds = 20;

    Model* GetModel() const { return m_model.get(); }
    ApplicationView* GetView() const { return m_view.get(); }

private:
    // Adds the content package; when it cannot be opened (files then come
    // from the disk alone), answers what is wrong with it, naming it.
    static String OpenContentPackage();
    // Deletes the view and makes a new one on the same model; false when
    // the new one could not be made.
    bool RebuildView();
    enum class LockOutcome { HELD_ALREADY, TAKEN_NOW, TAKEN, FAILED };
    // Takes the lock unless this application holds it already: TAKEN while
    // another copy holds it, FAILED (m_lockError says why) when it cannot be
    // taken at all. Only a lock file that a read-only folder refuses lets the
    // program run without it (TAKEN_NOW, the lock FAILED); the log says so.
    LockOutcome LockUserFolder();
    // What a start gives when the lock cannot be taken, naming the reason.
    static String CannotLockText(int error);
    // Logs what gave way to the lock's plain file.
    void LogLockReplacement() const;

    std::unique_ptr<platform::FileLock> m_lock;
    int m_lockError = 0;
    // Handed back to the host at shutdown, after the view has gone.
    std::unique_ptr<Model> m_model;
    std::unique_ptr<ApplicationView> m_view;
    GameHost& m_host;
    // Why a rebuild failed, reported at shutdown.
    String m_rebuildError;
};
