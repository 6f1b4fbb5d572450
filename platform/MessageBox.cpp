#include "platform/MessageBox.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace platform {

void SystemMessageBox::Show(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland))
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

} // namespace platform
