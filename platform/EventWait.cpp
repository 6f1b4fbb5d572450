#include "platform/EventWait.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace platform {

namespace {

// Whether a real message is queued; SDL's own end-of-poll marker is none.
bool MessageQueued()
{
    return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) > 0 ||
           SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_POLLSENTINEL + 1, SDL_LASTEVENT) > 0;
}

} // namespace

bool WaitForMessage(int milliseconds)
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        // No queue to wait on: rest for the time anyway.
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return false;
    }
    // SDL's own waiting takes the message it wakes for off the queue, so the
    // queue is looked at in short naps instead; the pump then takes the
    // messages in their order.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        SDL_PumpEvents();
        if (MessageQueued())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace platform
