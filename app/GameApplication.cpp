#include "app/GameApplication.h"

#include "app/SystemGameHost.h"
#include "core/Directories.h"
#include "core/FileLoadListener.h"
#include "core/Log.h"
#include "core/PackageList.h"
#include "game/Model.h"
#include "platform/LastError.h"
#include "view/ApplicationView.h"

#include <cstring>
#include <filesystem>

GameApplication::GameApplication(const platform::Clock& clock)
    : GameApplication(clock, SystemGameHost::Instance())
{
}

GameApplication::GameApplication(const platform::Clock& clock, GameHost& host) : Application(clock), m_host(host) {}

GameApplication::~GameApplication() = default;

String GameApplication::LogPath()
{
    String folder;
    GetUserDataFolder(folder);
    return folder + "Kestrine/Vorlix/" + "Vorlix.log";
}

String GameApplication::LockPath()
{
    return GetUserFilesFolder() + "Vorlix.lock";
}

GameApplication::LockOutcome GameApplication::LockUserFolder()
{
    if (m_lock && m_lock->GetState() == platform::FileLock::State::HELD)
        return LockOutcome::HELD_ALREADY;
    auto lock = std::make_unique<platform::FileLock>(LockPath().Std());
    const platform::FileLock::State state = lock->GetState();
    if (state == platform::FileLock::State::TAKEN)
        return LockOutcome::TAKEN;
    // A lock nobody can take would let a second copy in: only where the
    // folder refuses the file does the start go on, since nothing of the
    // run can be written beside it either.
    if (state == platform::FileLock::State::FAILED && !lock->FolderRefusesFile()) {
        m_lockError = lock->ErrorCode();
        return LockOutcome::FAILED;
    }
    m_lock = std::move(lock);
    return LockOutcome::TAKEN_NOW;
}

String GameApplication::CannotLockText(int error)
{
    return "Vorlix cannot lock '" + LockPath() + "' (" + String(std::strerror(error)) +
           "), so it does not start: a copy that runs there could lose its files.";
}

void GameApplication::LogLockReplacement() const
{
    if (m_lock->ReplacedLink())
        Log::Printf("GameApplication::Initialize : '%s' was a link; a plain file of its own took its place",
                    LockPath().c_str());
    const platform::OwnFileReplacement& replaced = m_lock->Replaced();
    if (!replaced.keptAs.empty())
        Log::Printf("GameApplication::Initialize : '%s' was %s; it was kept as '%s' and a plain file of its own took "
                    "its place",
                    LockPath().c_str(), replaced.what.c_str(), replaced.keptAs.c_str());
}

String GameApplication::OpenContentPackage()
{
    if (PackageList::Instance().Add(kContentPackage))
        return String();
    std::error_code failed;
    const std::filesystem::path path = std::filesystem::absolute(kContentPackage, failed);
    const String name = failed ? String(kContentPackage) : String(path.string());
    const bool present = std::filesystem::exists(path, failed);
    return "the content package '" + name + "' is " + (present ? "damaged or empty and cannot be read" : "missing");
}

String GameApplication::Initialize()
{
    const String logPath = LogPath();
    // The folder is made before the first line, which would else be lost
    // until some per-user file is saved; the log says when this fails.
    const bool folderMade = CreateDirectories(logPath);
    // Before anything of the per-user folder is touched: the log of a copy
    // already running there stays as it is.
    const LockOutcome lock = LockUserFolder();
    if (lock == LockOutcome::TAKEN)
        return kAlreadyRunning;
    if (lock == LockOutcome::FAILED)
        return CannotLockText(m_lockError);
    Log::Create(logPath.c_str());
    Log::Clear();
    if (!folderMade)
        Log::WriteLastError(("GameApplication::Initialize : Could not create the folder of '" + logPath + "'").c_str());
    if (lock == LockOutcome::TAKEN_NOW)
        LogLockReplacement();
    if (m_lock->GetState() == platform::FileLock::State::FAILED) {
        platform::LastError::Set(m_lock->ErrorCode());
        Log::WriteLastError(("GameApplication::Initialize : Could not lock '" + LockPath() + "'").c_str());
    }

    // Without the package every file comes from the disk.
    const String packageProblem = OpenContentPackage();

    m_model = m_host.CreateModel();

    String error;
    m_view = m_host.CreateView(m_model.get(), nullptr, false, error);
    if (!m_view) {
        // Nothing was played: what the per-user files hold stays.
        m_host.KeepUserFiles(m_model.get());
        // Without a view there is nothing to run: end with a reason, which
        // names the package when it could not be read.
        String reason = error.empty() ? String("Unable to create view") : error;
        if (!packageProblem.empty()) {
            reason += String(reason.back() == ' ' ? "" : " ") + "(" + packageProblem + ")";
            Log::Printf("GameApplication::Initialize : %s", reason.c_str());
        }
        return reason;
    }
    ResetFrameTimer();
    return String();
}

bool GameApplication::Update(float frameTime)
{
    // Without a view there is no window that could ever become active.
    if (!m_view)
        return false;

    if (!m_host.IsWindowActive()) {
        // Pause once: the flag stays set until the player resumes.
        if (m_host.PauseRunningGame(m_model.get()))
            m_view->PauseGame();
        // A close request still reaches the view, which acts on it.
        if (!m_host.IsCloseRequested()) {
            m_host.WaitForMessage(kInactiveWaitMilliseconds);
            return true;
        }
    }

    if (!m_host.UpdateModel(m_model.get(), frameTime))
        return false;
    if (m_view->Update(frameTime))
        return true;
    m_view->StopMusic();
    if (!m_view->NeedsRestart())
        return false;
    return RebuildView();
}

bool GameApplication::RebuildView()
{
    LevelStartPhase phase;
    const bool carried = m_view->GetLevelStartPhase(phase);
    // The level editor stays open across the rebuild, as the level start does.
    const bool editorOpen = m_view->IsEditorOpen();

    // The window asked for is the one the player gets, whether or not the
    // old view's end could write the settings.
    const ViewSettings chosen = m_view->GetSettings();

    Log::Write("\nBEFORE RELEASE");
    m_view.reset();
    Log::Write("\nAFTER RELEASE");
    String error;
    m_view = m_host.CreateView(m_model.get(), &chosen, editorOpen, error);
    Log::Write("\nAFTER RESTART");

    if (carried && m_view)
        m_view->SetLevelStartPhase(phase);
    ResetFrameTimer();
    if (!m_view) {
        m_rebuildError = error.empty() ? String("Unable to create view") : error;
        return false;
    }
    return true;
}

String GameApplication::Terminate()
{
    // The system's quit message (a logout, SIGTERM) ends the frames without
    // the quit dialog or the window's close button, which keep the game.
    if (m_view)
        m_view->KeepProgress();
    m_view.reset();
    m_host.DeleteModel(std::move(m_model));
    // A view that could not be rebuilt ends the program with its reason.
    String error = m_rebuildError;
    m_rebuildError.clear();
    return error;
}

void GameApplication::KeepWithoutDisplay()
{
    Log::Write("GameApplication : The display is gone: the game is kept and the program ends");
    // A file opened from here on must not draw a loading frame.
    FileLoadListener::Set(nullptr);
    if (m_view) {
        m_view->KeepProgress();
        m_view->KeepSettings();
    }
    m_host.SaveUserFiles(m_model.get());
}
