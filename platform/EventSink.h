#pragma once
#include <SDL_events.h>

namespace platform {

// Receives the events the pump dispatches: the layer's windows and input
// state register here, as window procedures do with the message loop.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void OnEvent(const SDL_Event& event) = 0;
};

// The table of sinks, reached by the pump when it dispatches. A sink is held
// at most once and must remove itself before it is destroyed; it may do so
// at any time, during the process's exit too.
class EventSinks {
public:
    static void Add(EventSink* sink);
    static void Remove(EventSink* sink);
    static void Dispatch(const SDL_Event& event);
};

} // namespace platform
