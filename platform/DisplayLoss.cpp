#include "platform/DisplayLoss.h"

#include <X11/Xlib.h>

#include <atomic>

#include <unistd.h>

namespace platform {

namespace {

// Xlib's handler is a plain function: the keeper waits for it here.
DisplayLoss::Keeper g_keeper = nullptr;
// Set by the first thread that finds the connection lost.
std::atomic<bool> g_ending{false};
thread_local bool t_keeping = false;

int EndOnLostConnection(Display*)
{
    // The keeper lost the connection once more: it ends here.
    if (t_keeping)
        _exit(DisplayLoss::kExitCode);
    // Another thread keeps what is to be kept and ends the process; this
    // one must not end it before that is done.
    if (g_ending.exchange(true)) {
        for (;;)
            pause();
    }
    t_keeping = true;
    if (g_keeper)
        g_keeper();
    // Xlib would end the process itself on return, through exit().
    _exit(DisplayLoss::kExitCode);
}

} // namespace

void DisplayLoss::Install(Keeper keeper)
{
    g_keeper = keeper;
    XSetIOErrorHandler(&EndOnLostConnection);
}

} // namespace platform
