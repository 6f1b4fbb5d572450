#pragma once
#include "platform/HangUpAsQuit.h"
#include "platform/MessagePump.h"

#include <SDL_events.h>

namespace platform {

// The message pump over SDL's event queue. SDL's quit event (also raised by
// SIGINT and SIGTERM, and by SIGHUP while the pump lives) is the quit
// message; closing a window is not, it reaches the window as a close request.
class SdlMessagePump final : public MessagePump {
public:
    SdlMessagePump();
    ~SdlMessagePump() override;
    SdlMessagePump(const SdlMessagePump&) = delete;
    SdlMessagePump& operator=(const SdlMessagePump&) = delete;

    bool Peek(Message& message) override;
    void Dispatch(const Message& message) override;

    // Queues a quit message carrying an exit code.
    void PostQuit(int code);

private:
    const HangUpAsQuit m_hangUp;
    bool m_initialized = false;
    bool m_quitPosted = false;
    int m_quitCode = 0;
    SDL_Event m_last{};
};

} // namespace platform
