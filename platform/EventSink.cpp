#include "platform/EventSink.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
// Never destroyed: a sink held by a static object (the renderer's window)
// leaves it while the process ends, after the statics built later are gone.
std::vector<EventSink*>& Sinks()
{
    static auto* sinks = new std::vector<EventSink*>;
    return *sinks;
}
} // namespace

void EventSinks::Add(EventSink* sink)
{
    auto& sinks = Sinks();
    if (sink && std::find(sinks.begin(), sinks.end(), sink) == sinks.end())
        sinks.push_back(sink);
}

void EventSinks::Remove(EventSink* sink)
{
    auto& sinks = Sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void EventSinks::Dispatch(const SDL_Event& event)
{
    // A sink may remove itself while handling the event, so walk a copy.
    const std::vector<EventSink*> sinks = Sinks();
    for (EventSink* sink : sinks) {
        const auto& live = Sinks();
        if (std::find(live.begin(), live.end(), sink) != live.end())
            sink->OnEvent(event);
    }
}

} // namespace platform
