#include "app/Entry.h"
#include "app/GameApplication.h"
#include "core/ASyntacticalAnalyser.h"
#include "core/MilkshapeModel.h"
#include "game/EntityPools.h"
#include "platform/DisplayLoss.h"
#include "platform/SdlMessagePump.h"
#include "sound/BufferRegistry.h"
#include "sound/SoundDevice.h"
#include "texscript/TextureScriptingUnit.h"
#include "view/visuals/PresentationTables.h"

#include <cstdio>
#include <cstdlib>

// Process-wide objects, built in this order before main and destroyed in
// reverse after it returns. Objects reached through an accessor are built by
// the first call, which registers their destruction at that point.
namespace {

bool BuildBeforeApplication()
{
    BuildEntityPools();
    BuildPresentationTables();
    return true;
}

bool BuildAfterApplication()
{
    ASyntacticalAnalyser::CurrentFile();
    MilkshapeModel::Shared();
    sound::BufferRegistry::Get();
    // Last built, so its exit-time close of the sound device runs first.
    SoundDevice::Get();
    return true;
}

const bool g_builtBefore = BuildBeforeApplication();
GameApplication g_application;
const bool g_builtAfter = BuildAfterApplication();

void KeepWithoutDisplay()
{
    if (Application* application = Application::Instance())
        application->KeepWithoutDisplay();
}

} // namespace

int main()
{
    (void)g_builtBefore;
    (void)g_builtAfter;
    // The renderer makes its scripted textures through the texture scripts;
    // they must be in place before the first shader loads.
    TextureScriptingUnit::Register();
    platform::DisplayLoss::Install(&KeepWithoutDisplay);
    platform::SdlMessagePump pump;
    platform::SystemMessageBox messageBox;
    const int exitCode = RunApplication(pump, messageBox);
    // Whoever sent the signal (a logout, a launcher giving up) waits for the
    // end, and nothing is left to keep: the application ended before its
    // error box. The exit-time teardown is skipped.
    if (messageBox.QuitSignalCame()) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
