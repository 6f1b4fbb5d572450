/*
 * Drives one run of the current application from start-up to exit code. Pending messages are all
 * dispatched before a frame runs, and a quit message and a false Update both lead to the same
 * Terminate.
 */
#include "app/Entry.h"

#include "app/Application.h"

int RunApplication(platform::MessagePump& pump, platform::MessageBox& messageBox)
{
    Application* app = Application::Instance();
    if (!app)
        return -1;

    const String initError = app->Initialize();
    if (!initError.empty()) {
        // Terminate also follows a failed start, its own text dropped; a one-character error ends
        // the run without a box.
        app->Terminate();
        if (initError.length() >= 2)
            messageBox.Show("Initialization Error", initError.c_str());
        return -1;
    }

    int exitCode = 0;
    platform::Message message;
    for (;;) {
        if (pump.Peek(message)) {
            if (message.kind == platform::Message::Kind::Quit) {
                exitCode = message.quitCode;
                break;
            }
            pump.Dispatch(message);
            continue;
        }
        const float frameTime = static_cast<float>(app->GetFrameTime());
        if (!app->Update(frameTime))
            break;
    }

    const String termError = app->Terminate();
    if (!termError.empty()) {
        messageBox.Show("Termination Error", termError.c_str());
        return -1;
    }
    return exitCode;
}
