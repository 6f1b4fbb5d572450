#include "platform/EventSink.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
std::vector<EventSink*>& Sinks()
{
    static std::vector<EventSink*> sinks;
    return sinks;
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
