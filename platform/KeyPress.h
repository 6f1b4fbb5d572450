#pragma once
#include <string>

namespace platform {

// A key going down, with the modifiers held at that moment; or, with virtual
// key 0, the text the system's text input typed, in the player's own
// keyboard layout (UTF-8).
struct KeyPress {
    int virtualKey = 0;
    bool shift = false;
    bool ctrl = false;
    std::string text;
};

} // namespace platform
