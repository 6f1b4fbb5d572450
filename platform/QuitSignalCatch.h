#pragma once
#include <csignal>

namespace platform {

// While the object lives, SIGTERM, SIGINT and SIGHUP (a logout, a launcher
// giving up, Ctrl+C, the terminal closed) are caught here in place of their
// earlier handlers, SDL's among them, which only queue a quit message for a
// loop that may not be running: a wait that must give way to them asks
// Caught() as it goes. A signal the program was started ignoring stays
// ignored. Destruction puts the earlier handlers back. One object at a time.
class QuitSignalCatch {
public:
    QuitSignalCatch();
    ~QuitSignalCatch();
    QuitSignalCatch(const QuitSignalCatch&) = delete;
    QuitSignalCatch& operator=(const QuitSignalCatch&) = delete;

    // Whether a quit signal came since the object was made.
    bool Caught() const;

private:
    struct Replaced {
        int signal;
        bool replaced;
        struct sigaction previous;
    };
    Replaced m_signals[3] = {{SIGTERM, false, {}}, {SIGINT, false, {}}, {SIGHUP, false, {}}};
};

} // namespace platform
