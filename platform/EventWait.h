#pragma once

namespace platform {

// Waits until a message is queued or `milliseconds` have passed, and takes
// nothing from the queue: an idle loop rests here instead of spinning.
// Returns whether a message is waiting.
bool WaitForMessage(int milliseconds);

} // namespace platform
