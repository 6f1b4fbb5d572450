#include "platform/VideoSubsystem.h"

#include "platform/LastError.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// SDL falls back on video drivers that draw where nobody sees it when no
// display can be reached; a game run there would play on unseen for good.
// Unless asked for by name (SDL_VIDEODRIVER), such a driver is no display.
bool ShowsNothing()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0))
        return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !asked || !*asked;
}

} // namespace

VideoSubsystem::VideoSubsystem()
{
    // Closing the window is a request to the game, never a quit by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    m_up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!m_up) {
        LastError::SetWithText(EIO, SDL_GetError());
        return;
    }
    if (ShowsNothing()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_up = false;
        LastError::SetWithText(ENXIO, "there is no display (neither an X nor a Wayland display could be reached)");
    }
}

VideoSubsystem::~VideoSubsystem()
{
    if (m_up)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace platform
