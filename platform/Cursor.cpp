/*
 * Reads and sets SDL's cursor state; SDL_QUERY asks without changing it.
 */
#include "platform/Cursor.h"

#include <SDL.h>

namespace platform {

bool Cursor::IsShown()
{
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void Cursor::Show(bool shown)
{
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace platform
