#include "platform/DisplayLoss.h"

#include <X11/Xlib.h>

#include <unistd.h>

namespace platform {

namespace {

// Xlib's handler is a plain function: the keeper waits for it here.
DisplayLoss::Keeper g_keeper = nullptr;

int EndOnLostConnection(Display*)
{
    // A keeper that lost the connection once more ends here too.
    static bool ending = false;
    if (!ending) {
        ending = true;
        if (g_keeper)
            g_keeper();
    }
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
