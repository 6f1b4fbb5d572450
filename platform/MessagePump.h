#pragma once

namespace platform {

// One message taken from the queue: either the quit message with its code, or
// any other event, which goes back to the pump to be dispatched.
struct Message {
    enum class Kind { Quit, Other };
    Kind kind = Kind::Other;
    int quitCode = 0;
};

// The non-blocking message pump of the main loop.
class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Takes one message without waiting; false when the queue is empty.
    virtual bool Peek(Message& message) = 0;
    // Hands a message taken by Peek to whoever handles it (windows, input).
    virtual void Dispatch(const Message& message) = 0;
};

} // namespace platform
