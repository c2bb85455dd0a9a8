/*
 * Keeps a show/hide count and applies its sign to SDL's cursor. Without video the count still
 * changes, and takes effect at the next call made with video running.
 */
#include "platform/Cursor.h"

#include <SDL.h>

namespace platform
{
namespace
{
int s_displayCount = 0;

void Apply()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(s_displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}
} // namespace

int ShowCursor(bool show)
{
    s_displayCount += show ? 1 : -1;
    Apply();
    return s_displayCount;
}

int CursorDisplayCount()
{
    return s_displayCount;
}

void ResetCursor()
{
    s_displayCount = 0;
    Apply();
}
} // namespace platform
