#pragma once

namespace platform {

// A key going down, with the modifiers held at that moment.
struct KeyPress {
    int virtualKey = 0;
    bool shift = false;
    bool ctrl = false;
};

} // namespace platform
