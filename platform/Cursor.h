#pragma once

namespace platform {

// The mouse cursor over the program's windows (ShowCursor).
class Cursor {
public:
    static bool IsShown();
    static void Show(bool shown);
};

} // namespace platform
