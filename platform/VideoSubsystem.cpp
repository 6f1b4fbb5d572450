#include "platform/VideoSubsystem.h"

#include "platform/LastError.h"

#include <SDL.h>

#include <cerrno>

namespace platform {

VideoSubsystem::VideoSubsystem()
{
    // Closing the window is a request to the game, never a quit by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    m_up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!m_up)
        LastError::SetWithText(EIO, SDL_GetError());
}

VideoSubsystem::~VideoSubsystem()
{
    if (m_up)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace platform
