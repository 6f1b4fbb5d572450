#include "platform/MessageBox.h"

#include "platform/ProcessGroupChild.h"
#include "platform/QuitSignalCatch.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

struct BoxText {
    const char* caption;
    const char* text;
};

void ShowBox(const void* context)
{
    const BoxText& box = *static_cast<const BoxText*>(context);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, box.caption, box.text, nullptr);
}

} // namespace

void SystemMessageBox::Show(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(display && *display) && !(wayland && *wayland))
        return;
    const BoxText box{caption, text};
    // A logout or a launcher giving up must end the program whatever box is
    // up, and SDL's box waits for its button alone (in a helper it forks or
    // runs, which would outlive this process). It is shown from a process
    // group of its own, which a quit signal ends as a whole.
    const QuitSignalCatch quit;
    // A quit signal that came before the box ends the program as well.
    if (SDL_QuitRequested())
        return;
    ProcessGroupChild shown(&ShowBox, &box);
    if (!shown.Started()) {
        ShowBox(&box);
        return;
    }
    shown.WaitUnless(quit);
}

} // namespace platform
