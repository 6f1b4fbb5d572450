#include "platform/EventWait.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace platform {

bool WaitForMessage(int milliseconds)
{
    if (milliseconds <= 0)
        return SDL_PollEvent(nullptr) == 1;
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        // No queue to wait on: rest for the time anyway.
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return false;
    }
    return SDL_WaitEventTimeout(nullptr, milliseconds) == 1;
}

} // namespace platform
