#pragma once

namespace platform {

// What the program does when its X server goes away. Xlib cannot go on on
// a lost connection: its own handler ends the process through the static
// destructors, and a window's destruction there waits for an answer that
// never comes. The handler installed here instead runs the program's keeper
// once (which must touch no X resource), then ends the process at once with
// kExitCode, running no destructor.
class DisplayLoss {
public:
    using Keeper = void (*)();
    static constexpr int kExitCode = 1;

    // Installs the handler for every connection of the process; a later
    // call replaces the keeper. Null keeps nothing.
    static void Install(Keeper keeper);
};

} // namespace platform
