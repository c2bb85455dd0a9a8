#pragma once

// Base header: every folder may include it.
//
// What the floors below the app ask of the program on top of them: the window and its
// pointer, fullscreen, quitting, the frame's timing, the configured paths and the player's
// settings. The app installs its host when its window system or its engine is created
// (app/AppServices.h); until then, and for what is not there, TheApp() answers as a program
// without a window or an engine: no native window, size 0 x 0, no focus, the pointer at
// the origin and nothing released, windowed, no frame time, no configured path, and the
// requests do nothing.

#include "core/Vec.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace platform
{
struct NativeWindow;
}

// What the mouse world position needs of the current camera: its scale and the
// position of its entity. The renderer sets the source; until then scale 1 at (0, 0).
struct CameraView
{
    float scale = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
};

class AppHost
{
public:
    static constexpr const char* kWindowTitle = "Tolvara by Brassmoor";

    virtual ~AppHost() = default;

    // The window system.
    virtual bool HasWindow() const { return false; }
    virtual platform::NativeWindow* NativeWindow() const { return nullptr; }
    virtual uint32_t WindowWidth() const { return 0; }
    virtual uint32_t WindowHeight() const { return 0; }
    // The window has the focus.
    virtual bool WindowActive() const { return false; }
    virtual bool Fullscreen() const { return false; }
    virtual void ToggleFullscreen() {}
    // Where the window takes the camera for the pointer's world position.
    virtual void SetCameraViewSource(std::function<CameraView()>) {}
    // Asked when the user closes the window: true keeps the game running.
    virtual void SetQuitGuard(std::function<bool()>) {}
    // The quit message to every system.
    virtual void BroadcastQuit() {}

    // The pointer: client pixels (origin top-left, y down) and world units.
    virtual Vec2 MousePosition() const { return {}; }
    virtual Vec2 MouseWorldPosition() const { return {}; }
    // True when `button` (0 left, 1 right, 2 middle) went up in this frame's input; the
    // release is taken, so one click acts once.
    virtual bool TakeMouseRelease(int) { return false; }

    // The engine running the frame loop.
    virtual bool HasEngine() const { return false; }
    // Ends the frame loop after this frame.
    virtual void StopEngine() {}
    virtual double FrameTime() const { return 0.0; }
    virtual double FramesPerSecond() const { return 0.0; }
    // Seconds each system took in the last frame, by system name.
    virtual std::map<std::string, double> SystemTimes() const { return {}; }
    // The working directory at start and the files the engine configuration names.
    virtual std::string BaseFolder() const { return {}; }
    virtual std::string TagFile() const { return {}; }
    virtual std::string ResourceConfigFile() const { return {}; }
    virtual std::string WindowConfigFile() const { return {}; }

    // Writes the player's settings (fullscreen, mute, volumes) as they now are.
    virtual void SaveSettings() {}
};

// The installed host, or the one of a program without a window or an engine.
AppHost& TheApp();
// Null puts the absent program back.
void SetAppHost(AppHost* host);
