#include "platform/Window.h"

#include "platform/SdlGamepads.h"

#include "platform/EventTranslator.h"
#include "platform/MessageQueue.h"
#include "platform/Termination.h"

#include <GL/glew.h>
#include <SDL.h>
#include <memory>

struct platform::NativeWindow
{
    std::string title;
    SDL_Window* sdl = nullptr;
    SDL_GLContext gl = nullptr;
    int width = 0;
    int height = 0;
    bool loaderReady = false;
    std::unique_ptr<EventTranslator> translator;
};

namespace platform
{
namespace
{
bool s_headlessActive = false;
bool s_mouseCaptured = false;

bool Headless(const NativeWindow* window)
{
    return window == nullptr || window->sdl == nullptr;
}

// The begin and complete events are switched together with the file event, so a drop's events are
// let through or held back as a group.
void SetDropEventState(int state)
{
    SDL_EventState(SDL_DROPBEGIN, state);
    SDL_EventState(SDL_DROPFILE, state);
    SDL_EventState(SDL_DROPCOMPLETE, state);
}

// On success the caller owes a StopVideo; on failure SDL video is not running and there is nothing
// to undo. The hints come before SDL_InitSubSystem because SDL reads the signal hint while it
// starts.
bool StartVideo(std::string& error)
{
    // Desktop fullscreen stays up when the user switches away.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Terminating signals are ours (platform/Termination.h), not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CatchTermination();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    // Dropped files stay off until AcceptDroppedFiles turns them on.
    SetDropEventState(SDL_DISABLE);
    StartGamepads();
    // SDL applies these attributes to windows and contexts created afterwards, so they have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    return true;
}

// The sound back end may still hold SDL; only the last user shuts it down entirely (which
// also lets go of its desktop-bus connection).
void StopVideo()
{
    StopGamepads();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

// A failed query reads as 0, the same as a feature the framebuffer does not have.
int GlAttribute(SDL_GLattr attribute)
{
    int value = 0;
    return SDL_GL_GetAttribute(attribute, &value) == 0 ? value : 0;
}

// On failure whatever was already created stays in `window`, and the caller releases it with
// DestroyGameWindow. The context must be current before glewInit, which looks up entry points
// through it.
bool CreateContext(NativeWindow& window, std::string& error)
{
    window.gl = SDL_GL_CreateContext(window.sdl);
    if (!window.gl || SDL_GL_MakeCurrent(window.sdl, window.gl) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    // A core context hides the extension strings GLEW looks for unless told to load anyway.
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    if (status != GLEW_OK)
    {
        error = std::string("GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(status));
        return false;
    }
    // glewInit on a core context leaves a harmless GL_INVALID_ENUM behind; drop it so the
    // renderer's own error checks start clean.
    glGetError();
    window.loaderReady = true;
    SDL_GL_SetSwapInterval(0);
    return true;
}
} // namespace

// The caller owns the returned pointer. Each failure path undoes only what was started before it,
// and the unique_ptr frees the struct wherever it was not released.
NativeWindow* CreateGameWindow(const std::string& title, int width, int height, bool headless,
                               std::string& error)
{
    auto window = std::make_unique<NativeWindow>();
    window->title = title;
    window->width = width;
    window->height = height;
    if (headless)
    {
        // A shown window is activated; the stand-in says so as the first input.
        PostWindowMessage(WindowMessage::Activation(true));
        return window.release();
    }
    if (!StartVideo(error))
        return nullptr;
    window->sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                   height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window->sdl)
    {
        error = SDL_GetError();
        // DestroyGameWindow stops video only when there is an SDL window, so without one it has to
        // be stopped here.
        StopVideo();
        return nullptr;
    }
    if (!CreateContext(*window, error))
    {
        // From here on DestroyGameWindow can undo everything, including a window whose context was
        // never created.
        DestroyGameWindow(window.release());
        return nullptr;
    }
    window->translator = std::make_unique<EventTranslator>(SDL_GetWindowID(window->sdl), width, height);
    return window.release();
}

void DestroyGameWindow(NativeWindow* window)
{
    if (!window)
        return;
    // Teardown runs in reverse order of creation: the context before its window, and the window
    // before the video subsystem.
    if (window->sdl)
    {
        if (window->gl)
            SDL_GL_DeleteContext(window->gl);
        SDL_DestroyWindow(window->sdl);
        StopVideo();
    }
    // The flag belongs to the process, so it is cleared lest the next window start out as
    // captured.
    s_mouseCaptured = false;
    delete window;
}

ContextState GetContextState(const NativeWindow* window)
{
    ContextState state;
    if (Headless(window))
        return state;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window->sdl);
    // A negative display index means SDL could not tell the display; the mode is then not asked
    // for and the bit depth stays 0.
    state.displayModeRead = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0;
    if (state.displayModeRead)
        state.displayBitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    state.contextCreated = window->gl != nullptr;
    state.current = state.contextCreated && SDL_GL_GetCurrentContext() == window->gl;
    state.loaderReady = window->loaderReady;
    // SDL reads these attributes from the current context, so they are left at 0 when another
    // context, or none, is current. Colour bits are a sum: 8 + 8 + 8 gives 24.
    if (state.current)
    {
        state.doubleBuffered = GlAttribute(SDL_GL_DOUBLEBUFFER) != 0;
        state.colourBits =
            GlAttribute(SDL_GL_RED_SIZE) + GlAttribute(SDL_GL_GREEN_SIZE) + GlAttribute(SDL_GL_BLUE_SIZE);
        state.depthBits = GlAttribute(SDL_GL_DEPTH_SIZE);
        state.stencilBits = GlAttribute(SDL_GL_STENCIL_SIZE);
    }
    return state;
}

void SwapWindow(NativeWindow* window)
{
    if (!Headless(window))
        SDL_GL_SwapWindow(window->sdl);
}

std::string WindowTitle(const NativeWindow* window)
{
    if (!window)
        return {};
    if (window->sdl)
        return SDL_GetWindowTitle(window->sdl);
    return window->title;
}

void SetWindowTitle(NativeWindow* window, const std::string& title)
{
    if (!window)
        return;
    window->title = title;
    if (window->sdl)
        SDL_SetWindowTitle(window->sdl, title.c_str());
}

void GetClientSize(const NativeWindow* window, int& width, int& height)
{
    // Cleared first, so a null window reports 0 by 0.
    width = height = 0;
    if (!window)
        return;
    if (window->sdl)
    {
        SDL_GetWindowSize(window->sdl, &width, &height);
        return;
    }
    width = window->width;
    height = window->height;
}

void SetClientSize(NativeWindow* window, int width, int height)
{
    if (!window)
        return;
    if (window->sdl)
    {
        // The translator is told the size before SDL resizes, and so before any resulting event is
        // pumped.
        window->translator->NoteSize(width, height);
        SDL_SetWindowSize(window->sdl, width, height);
        return;
    }
    window->width = width;
    window->height = height;
    PostWindowMessage(WindowMessage::Size(width, height));
}

PixelRect DesktopRect(const NativeWindow* window)
{
    if (Headless(window))
    {
        int width = 0;
        int height = 0;
        GetClientSize(window, width, height);
        return PixelRect{0, 0, width, height};
    }
    // The creation size at the origin is the fallback when the display or its bounds cannot be
    // read. Right and bottom are sums: x 1920 with width 1280 gives right 3200.
    SDL_Rect bounds{0, 0, window->width, window->height};
    const int display = SDL_GetWindowDisplayIndex(window->sdl);
    if (display >= 0)
        SDL_GetDisplayBounds(display, &bounds);
    return PixelRect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

void SetFullscreen(NativeWindow* window, bool fullscreen)
{
    if (Headless(window))
        return;
    SDL_SetWindowFullscreen(window->sdl, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

WindowPlacement GetPlacement(const NativeWindow* window)
{
    WindowPlacement placement;
    if (!window)
        return placement;
    placement.valid = true;
    if (window->sdl)
    {
        SDL_GetWindowPosition(window->sdl, &placement.x, &placement.y);
        SDL_GetWindowSize(window->sdl, &placement.width, &placement.height);
        placement.maximized = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MAXIMIZED) != 0;
        return placement;
    }
    placement.width = window->width;
    placement.height = window->height;
    return placement;
}

void RestorePlacement(NativeWindow* window, const WindowPlacement& placement)
{
    if (!window || !placement.valid)
        return;
    if (!window->sdl)
    {
        SetClientSize(window, placement.width, placement.height);
        return;
    }
    // The maximized state is left first and entered again last, so that size and position are
    // applied to the ordinary window in between.
    SDL_RestoreWindow(window->sdl);
    SetClientSize(window, placement.width, placement.height);
    SDL_SetWindowPosition(window->sdl, placement.x, placement.y);
    if (placement.maximized)
        SDL_MaximizeWindow(window->sdl);
}

bool IsActiveWindow(const NativeWindow* window)
{
    if (!window)
        return false;
    if (window->sdl)
        return SDL_GetKeyboardFocus() == window->sdl;
    return s_headlessActive;
}

void SetHeadlessActivation(bool active)
{
    s_headlessActive = active;
}

// Without SDL video the request is dropped, not remembered, and StartVideo switches drops off
// again, so call this after the window is created.
void AcceptDroppedFiles(bool accept)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SetDropEventState(accept ? SDL_ENABLE : SDL_DISABLE);
}

// With SDL video the flag records the outcome, not the request: a refused capture and a release
// both leave it false. Without it the request itself is recorded.
void CaptureMouse(bool capture)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        // Capture needs the focus; without it the pointer simply is not captured.
        s_mouseCaptured = SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE) == 0 && capture;
        return;
    }
    s_mouseCaptured = capture;
}

bool MouseCaptured()
{
    return s_mouseCaptured;
}

void PumpEvents(NativeWindow* window)
{
    // A terminating signal closes the window as the user would (platform/Termination.h).
    if (TakeNewTermination())
        PostWindowMessage(WindowMessage::Of(MessageKind::Destroy));
    // The termination check stands before this return so that headless runs get their Destroy
    // message too.
    if (Headless(window))
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        // Read anew for each event, since the state can change while the queue is drained. Desktop
        // fullscreen includes the SDL_WINDOW_FULLSCREEN bit, so this test covers it.
        const Uint32 flags = SDL_GetWindowFlags(window->sdl);
        const bool userSizing = (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0;
        window->translator->Translate(event, userSizing);
        // SDL hands the dropped string over to the application, so it is freed here, after
        // translation and also when the translator made nothing of it.
        if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT)
            SDL_free(event.drop.file);
    }
}

void CompleteMessage(NativeWindow* window, const WindowMessage& message)
{
    if (message.kind != MessageKind::Sizing || !window)
        return;
    int width = 0;
    int height = 0;
    GetClientSize(window, width, height);
    // An empty or inverted rectangle is ignored, and one equal to the current size causes no
    // resize. With a client of 800 by 600, a rectangle of 820 by 615 resizes the window.
    const bool sensible = message.rect.Width() > 0 && message.rect.Height() > 0;
    if (sensible && (message.rect.Width() != width || message.rect.Height() != height))
        SetClientSize(window, message.rect.Width(), message.rect.Height());
}
} // namespace platform
