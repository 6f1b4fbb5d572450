#include "app/GameApplication.h"

#include "core/Directories.h"
#include "core/Log.h"

#include <chrono>
#include <thread>

GameApplication::GameApplication(const platform::Clock& clock) : Application(clock) {}

String GameApplication::LogPath()
{
    String folder;
    GetUserDataFolder(folder);
    return folder + "Kestrine/Vorlix/" + "Vorlix.log";
}

String GameApplication::Initialize()
{
    const String logPath = LogPath();
    // Without its folder the log would lose every line of a first run.
    CreateDirectories(logPath);
    Log::Create(logPath.c_str());
    Log::Clear();
    Log::Write("GameApplication::Initialize : Started");
    ResetFrameTimer();
    return String();
}

bool GameApplication::Update(float)
{
    // Nothing is shown yet; a short rest keeps the idle loop off a full core.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

String GameApplication::Terminate()
{
    Log::Write("GameApplication::Terminate : Stopped");
    return String();
}
