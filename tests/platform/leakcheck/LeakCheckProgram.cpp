// leak_check_program leak|held: opens an OpenGL window with its context, as
// every drawing test does, so that the GL driver is loaded when the process
// ends; then drops an object of its own (leak) or keeps it in a global
// (held) and exits. Run under the leak checker's settings of the test run:
// the dropped object must be reported, the held one must not.
#include "platform/GlWindow.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct Dropped {
    char bytes[48] = {};
};

// Volatile, so the store that keeps the object is not optimised away.
Dropped* volatile g_held = nullptr;

// Not inlined, so the report's allocation stack names it.
__attribute__((noinline)) void MakeTheObject(bool keep)
{
    Dropped* object = new Dropped();
    object->bytes[0] = 1;
    if (keep)
        g_held = object;
}

// The object is made deep in the stack, below where the leak check at exit
// runs, so no stale copy of its address in a stack slot the check scans can
// make it look reachable.
__attribute__((noinline)) void MakeTheObjectDeepInTheStack(bool keep)
{
    volatile char depth[1 << 16];
    depth[0] = 0;
    MakeTheObject(keep);
    depth[sizeof depth - 1] = depth[0];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "leak") != 0 && std::strcmp(argv[1], "held") != 0)) {
        std::fprintf(stderr, "usage: leak_check_program leak|held\n");
        return 2;
    }
    platform::GlWindow::Options options;
    options.title = "leak check";
    options.width = 64;
    options.height = 64;
    std::unique_ptr<platform::GlWindow> window = platform::GlWindow::Create(options);
    if (!window || !window->CreateContext() || !window->MakeCurrent()) {
        std::fprintf(stderr, "no OpenGL window\n");
        return 2;
    }
    window->Swap();
    const bool keep = std::strcmp(argv[1], "held") == 0;
    MakeTheObjectDeepInTheStack(keep);
    std::printf("window made, object %s\n", keep ? "held" : "dropped");
    return 0;
}
