#pragma once

// Top floor (app): included by main, the app folder and tests, never by the folders below.

#include "core/AppHost.h"
#include "core/SingleInstance.h"
#include "core/Systems.h"
#include "platform/InputScript.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// The window, the message pump and the mouse state. The first system created and the
// first updated each frame, so a frame's input and quit requests are seen before
// anything else runs.
class WinSys : public Systems, public SingleInstance<WinSys>
{
public:
    static constexpr const char* kTitle = AppHost::kWindowTitle;
    // Opened when the window configuration cannot be read.
    static constexpr uint32_t kFallbackWidth = 1280;
    static constexpr uint32_t kFallbackHeight = 720;
    static constexpr uint32_t kLargestSide = 16384;

    ~WinSys() override;

    // Pumps every pending window message through WndProc; a quit message becomes the
    // MSG_QUIT broadcast. `dt` is not used.
    void Update(double dt) override;
    // Re-applies the current presentation, windowed or fullscreen, without changing it.
    void Init() override;
    void ToggleFullscreen();
    // After every system exists: marks the editor active and, in developer mode, lets
    // the window accept dropped files.
    void OnStartupComplete();

    // The window procedure. A Sizing message's rectangle may be corrected in place.
    int64_t WndProc(platform::WindowMessage& message);

    // Keeps `ratio` (height / width) for a proposed client rectangle while `edge` is
    // dragged; coordinates are truncated toward zero.
    static void CorrectAspect(platform::PixelRect& rect, platform::SizingEdge edge, double ratio);
    // Losing the focus pauses play in every level but the menu and the story levels.
    static bool FocusLossPauses(const std::string& levelFileName);

    // Text conversions for file dialogs and the like: narrow strings are UTF-8, wide
    // strings UTF-32 (wchar_t is 32 bits on Linux). Ill-formed input becomes U+FFFD.
    static std::string ToNarrow(const std::wstring& wide);
    static std::wstring ToWide(const std::string& narrow);

    void SetCameraViewSource(std::function<CameraView()> source) { m_cameraView = std::move(source); }
    // Asked when the user closes the window: true keeps the game running (the guard then
    // asks about unsaved work and quits itself). The frame limit never asks.
    void SetQuitGuard(std::function<bool()> guard) { m_quitGuard = std::move(guard); }
    // Ends the run: the quit message to every system, m_running and g_running cleared.
    void BroadcastQuit();
    // Frames pumped so far; the input script's frame numbers count these.
    uint64_t FramesPumped() const { return m_framesPumped; }
    // Watches the input of each frame as it arrives: `live` for what the window and the pads
    // post (false drops the message before it changes any key state), `scripted` for the
    // input script's events. A recording and a replay install one; null: none.
    struct InputTap
    {
        virtual ~InputTap() = default;
        virtual bool Live(const platform::WindowMessage& message) = 0;
        virtual void Scripted(const platform::WindowMessage& message) = 0;
    };
    void SetInputTap(InputTap* tap) { m_inputTap = tap; }
    platform::InputScript& Script() { return m_inputScript; }

    // Key tables: the first key-down of a key sets went-down; its auto-repeats move it
    // to held. They only tell first presses from repeats.
    std::array<bool, 256> m_keyWentDown{};
    std::array<bool, 256> m_keyHeld{};
    std::array<bool, 3> m_mouseDown{};     // left, right, middle
    std::array<bool, 3> m_mousePressed{};  // went down in the message being handled
    std::array<bool, 3> m_mouseReleased{}; // went up in the message being handled
    platform::NativeWindow* m_hwnd = nullptr;
    bool m_fullscreen = false;
    float m_mousePos[2] = {0.0f, 0.0f};      // client pixels, origin top-left, y down
    float m_mouseWorldPos[2] = {0.0f, 0.0f}; // world units
    platform::PixelRect m_windowRect;
    platform::WindowPlacement m_savedPlacement;
    bool m_keepAspect = true;
    bool m_dragAccepting = false;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_savedWidth = 0;
    uint32_t m_savedHeight = 0;
    double m_aspectRatio = 0.0;
    bool m_active = false;

private:
    friend class SingleInstance<WinSys>;
    WinSys();

    bool ReadWindowConfig();
    void CreateWindow();
    void PostFrameInput();
    void UpdateAspectRatio();

    void OnActivate(bool active);
    void OnKeyDown(int vk);
    void OnKeyUp(int vk);
    void OnMouseMove(int x, int y);
    void OnButtonDown(platform::MouseButton button);
    void OnButtonUp(platform::MouseButton button);
    void OnSizing(platform::WindowMessage& message);
    void OnSize(int width, int height);
    void OnDropFiles(const std::vector<std::string>& files);
    bool AnyButtonDown() const;

    std::function<CameraView()> m_cameraView;
    std::function<bool()> m_quitGuard;
    platform::InputScript m_inputScript;
    InputTap* m_inputTap = nullptr;
    uint64_t m_framesPumped = 0;
    bool m_quitRequested = false;
};
