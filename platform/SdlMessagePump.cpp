/*
 * Feeds the main loop from SDL's event queue, with a quit posted through PostQuit delivered ahead
 * of queued events. Peek keeps the event it took in m_last and Dispatch sends that one on, so a
 * message must be dispatched before the next Peek.
 */
#include "platform/SdlMessagePump.h"

#include "platform/EventSink.h"

#include <SDL.h>

namespace platform {

SdlMessagePump::SdlMessagePump()
{
    // Otherwise SDL would queue a quit of its own when the last window closes.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    m_initialized = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

SdlMessagePump::~SdlMessagePump()
{
    if (m_initialized)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool SdlMessagePump::Peek(Message& message)
{
    if (m_quitPosted) {
        m_quitPosted = false;
        message.kind = Message::Kind::Quit;
        message.quitCode = m_quitCode;
        return true;
    }
    if (!m_initialized || SDL_PollEvent(&m_last) == 0)
        return false;
    if (m_last.type == SDL_QUIT) {
        message.kind = Message::Kind::Quit;
        message.quitCode = 0;
    } else {
        message.kind = Message::Kind::Other;
        message.quitCode = 0;
    }
    return true;
}

void SdlMessagePump::Dispatch(const Message& message)
{
    if (message.kind == Message::Kind::Other)
        EventSinks::Dispatch(m_last);
}

void SdlMessagePump::PostQuit(int code)
{
    m_quitPosted = true;
    m_quitCode = code;
}

} // namespace platform
