/*
 * Uses SDL's clipboard while its video subsystem runs and a string of the process otherwise; text
 * is not carried from one to the other.
 */
#include "platform/Clipboard.h"

#include <SDL.h>

namespace platform
{
namespace
{
std::string s_headlessClipboard;
} // namespace

void SetClipboardText(const std::string& text)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        SDL_SetClipboardText(text.c_str());
        return;
    }
    s_headlessClipboard = text;
}

std::string GetClipboardText()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return s_headlessClipboard;
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // SDL allocates this text, hence the copy before freeing.
    SDL_free(text);
    return result;
}
} // namespace platform
