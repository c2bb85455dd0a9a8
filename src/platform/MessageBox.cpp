/*
 * Sends each request to one of three places: the hook if one is set, the log when SDL video is not
 * running, or else an SDL message box.
 */
#include "platform/MessageBox.h"

#include "core/Log.h"

#include <SDL.h>

namespace platform
{
namespace
{
std::function<void(const MessageBoxRequest&)> s_hook;

// With the caption "Save" an error reads "Message box (error) Save: text"; without one the colon
// follows the bracket.
void LogMessageBox(const MessageBoxRequest& request)
{
    const char* kind = request.icon == MessageBoxIcon::Error ? "error" : "information";
    Log(std::string("Message box (") + kind + ")" + (request.caption.empty() ? "" : " " + request.caption) +
        ": " + request.text);
}
} // namespace

void ShowMessageBox(const MessageBoxRequest& request)
{
    if (s_hook)
    {
        s_hook(request);
        return;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO))
    {
        LogMessageBox(request);
        return;
    }
    const Uint32 flags =
        request.icon == MessageBoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_Window* parent = SDL_GL_GetCurrentWindow();
    // SDL returns non-zero when it could not show the box, and the text still reaches the log.
    if (SDL_ShowSimpleMessageBox(flags, request.caption.c_str(), request.text.c_str(), parent) != 0)
        LogMessageBox(request);
}

void SetMessageBoxHook(std::function<void(const MessageBoxRequest&)> hook)
{
    s_hook = std::move(hook);
}
} // namespace platform
