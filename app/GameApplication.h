#pragma once
#include "app/Application.h"

// The one concrete application of the program.
class GameApplication final : public Application {
public:
    explicit GameApplication(const platform::Clock& clock = platform::SystemClock::Instance());

    bool Update(float frameTime) override;
    String Initialize() override;
    String Terminate() override;

    // The log file: the per-user folder, "Kestrine/Vorlix/", "Vorlix.log".
    static String LogPath();
};
