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
    // up, but SDL's box waits for its button in a helper it runs (zenity) or
    // forks, which a signal to this process leaves up or never reaches. The
    // box is shown from a process group of its own, which a quit signal ends
    // as a whole, and which ends itself when this process is gone.
    const QuitSignalCatch quit;
    // A quit signal that came before the box ends the program as well.
    if (SDL_QuitRequested()) {
        m_quitSignalCame = true;
        return;
    }
    ProcessGroupChild shown(&ShowBox, &box);
    if (!shown.Started()) {
        ShowBox(&box);
        return;
    }
    if (!shown.WaitUnless(quit))
        m_quitSignalCame = true;
}

} // namespace platform
