#pragma once
#include <csignal>

namespace platform {

// While the object lives, SIGHUP (the terminal closed) is taken as SIGTERM
// is: its handler raises SIGTERM, so that whatever takes SIGTERM (SDL's quit
// message in play, a QuitSignalCatch under an error box) takes a hang-up
// the same way, and the game is kept. Where nothing catches SIGTERM, a
// hang-up takes its own default action. A hang-up the program was started
// ignoring (nohup) stays ignored. Destruction puts the earlier handler back.
class HangUpAsQuit {
public:
    HangUpAsQuit();
    ~HangUpAsQuit();
    HangUpAsQuit(const HangUpAsQuit&) = delete;
    HangUpAsQuit& operator=(const HangUpAsQuit&) = delete;

private:
    bool m_replaced = false;
    struct sigaction m_previous {};
};

} // namespace platform
