// shutdown_order_program terminated|held: opens the renderer's window with
// its context and camera, as the game does, then either shuts the renderer
// down first (terminated: the game's every way out that runs destructors)
// or leaves the window to the renderer's static instance (held: a program
// that never shuts it down, as the fuzz programs) and returns from main.
// Run under the sanitizers, each must end with 0 and no report: the static
// destruction at exit must not reach anything already destroyed.
#include "render/OGL.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool terminated = argc == 2 && std::strcmp(argv[1], "terminated") == 0;
    const bool held = argc == 2 && std::strcmp(argv[1], "held") == 0;
    if (!terminated && !held) {
        std::fprintf(stderr, "usage: shutdown_order_program terminated|held\n");
        return 2;
    }
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    const String error = ogl.Initiate("shutdown order", 64, 64, 32, false, 0, 0, 101);
    if (!error.empty() || !ogl.GetWindow() || !ogl.GetCamera()) {
        std::fprintf(stderr, "no OpenGL window: %s\n", error.c_str());
        return 2;
    }
    ogl.Swap();
    if (terminated) {
        const String report = ogl.Terminate();
        if (!report.empty() || ogl.GetWindow() || ogl.GetCamera()) {
            std::fprintf(stderr, "Terminate left the window or the camera, or reported: %s\n", report.c_str());
            return 3;
        }
    }
    std::printf("window made, %s\n", terminated ? "renderer shut down" : "window held to the end");
    return 0;
}
