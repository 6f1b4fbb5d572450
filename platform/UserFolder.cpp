/*
 * Works out the folder from environment variables alone, without touching the disk, and leaves the
 * caller's string unchanged when it fails.
 */
#include "platform/UserFolder.h"

#include <cstdlib>

namespace platform {

bool GetApplicationDataFolder(std::string& folder)
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdg && xdg[0] == '/') {
        folder = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home)
            return false;
        folder = std::string(home) + "/.local/share";
    }
    // Stops at one character, so "/" stays the root.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return true;
}

} // namespace platform
