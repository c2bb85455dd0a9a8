#pragma once

#include "platform/WindowMessage.h"

#include <string>

namespace platform
{
// The game window: an SDL window with its GL context, or, headless, a stand-in that
// keeps a size and a focus but draws nothing.
struct NativeWindow;

// Where a windowed window was, to put it back after fullscreen.
struct WindowPlacement
{
    bool valid = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
};

// Creates the shown game window of `width` x `height` client pixels with a current
// OpenGL 3.3 core context (double buffered, 24-bit depth, 8-bit stencil, no vsync)
// and GLEW loaded. The user cannot resize it by its border. Headless: the stand-in,
// no SDL video, no GL. nullptr with `error` set when something fails.
NativeWindow* CreateGameWindow(const std::string& title, int width, int height, bool headless,
                               std::string& error);
void DestroyGameWindow(NativeWindow* window);

// What the renderer checks of the window's GL context before it draws.
struct ContextState
{
    bool displayModeRead = false; // the display's mode could be read
    int displayBitsPerPixel = 0;
    bool contextCreated = false;
    bool current = false;     // the window's context is the calling thread's current one
    bool loaderReady = false; // GLEW loaded the entry points
    bool doubleBuffered = false;
    int colourBits = 0; // red + green + blue of the default framebuffer
    int depthBits = 0;
    int stencilBits = 0;
};
// All false and 0 headless.
ContextState GetContextState(const NativeWindow* window);

// Presents the back buffer (nothing headless). The renderer calls it once a frame.
void SwapWindow(NativeWindow* window);

std::string WindowTitle(const NativeWindow* window);
void SetWindowTitle(NativeWindow* window, const std::string& title);
void GetClientSize(const NativeWindow* window, int& width, int& height);
// Resizes the client area; the new size comes back as a Size message.
void SetClientSize(NativeWindow* window, int width, int height);
// The bounds of the display the window is on (headless: the window's own size).
PixelRect DesktopRect(const NativeWindow* window);

// Desktop fullscreen on or off. The display's resolution is never changed.
void SetFullscreen(NativeWindow* window, bool fullscreen);
WindowPlacement GetPlacement(const NativeWindow* window);
void RestorePlacement(NativeWindow* window, const WindowPlacement& placement);

// The window holds the keyboard focus. Headless: the last activation posted.
bool IsActiveWindow(const NativeWindow* window);
void SetHeadlessActivation(bool active);

// Whether files dropped onto the window arrive as DropFiles messages.
void AcceptDroppedFiles(bool accept);

// Mouse capture keeps button-up messages coming when the pointer leaves the window.
void CaptureMouse(bool capture);
bool MouseCaptured();

// Turns every pending SDL event into window messages on the queue (nothing headless).
void PumpEvents(NativeWindow* window);
// What the system does after the window procedure saw a message: a Sizing rectangle
// the procedure corrected becomes the window's size.
void CompleteMessage(NativeWindow* window, const WindowMessage& message);
} // namespace platform
