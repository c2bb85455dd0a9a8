/*
 * Answers the lower floors' questions about the window, the pointer, the engine and the settings
 * through one object handed to SetAppHost. Window calls go through a helper that gives null while
 * there is no WinSys, and engine calls test g_engine, so each query has a neutral answer (zero,
 * false or empty) before start-up and after shutdown. Nothing is cached: two calls in a row may
 * differ if the window or the engine came or went between them.
 */
#include "app/AppServices.h"

#include "app/Engine.h"
#include "app/Settings.h"
#include "app/WinSys.h"
#include "core/AppHost.h"
#include "core/Globals.h"

namespace
{
// Asks the window system and the engine as they are at each call, so it holds no state of
// its own and may stay installed for the whole process.
class AppServices final : public AppHost
{
public:
    bool HasWindow() const override { return WinSys::HasInstance(); }
    platform::NativeWindow* NativeWindow() const override { return Window() ? Window()->m_hwnd : nullptr; }
    uint32_t WindowWidth() const override { return Window() ? Window()->m_width : 0; }
    uint32_t WindowHeight() const override { return Window() ? Window()->m_height : 0; }
    bool WindowActive() const override { return Window() && Window()->m_active; }
    bool Fullscreen() const override { return Window() && Window()->m_fullscreen; }
    void ToggleFullscreen() override
    {
        if (WinSys* window = Window())
            window->ToggleFullscreen();
    }
    void SetCameraViewSource(std::function<CameraView()> source) override
    {
        // Without a window the source is dropped, not kept for later, so it has to be set once
        // WinSys exists. The quit guard follows the same rule.
        if (WinSys* window = Window())
            window->SetCameraViewSource(std::move(source));
    }
    void SetQuitGuard(std::function<bool()> guard) override
    {
        if (WinSys* window = Window())
            window->SetQuitGuard(std::move(guard));
    }
    void BroadcastQuit() override
    {
        if (WinSys* window = Window())
            window->BroadcastQuit();
    }

    Vec2 MousePosition() const override
    {
        return Window() ? Vec2{Window()->m_mousePos[0], Window()->m_mousePos[1]} : Vec2{};
    }
    Vec2 MouseWorldPosition() const override
    {
        return Window() ? Vec2{Window()->m_mouseWorldPos[0], Window()->m_mouseWorldPos[1]} : Vec2{};
    }
    // Reading a release also clears it, so of several callers in turn only the first gets true
    // until the flag is set again. An unknown button gives false.
    bool TakeMouseRelease(int button) override
    {
        WinSys* window = Window();
        // The range is tested before the flag is read, so a negative or too large button never
        // indexes the array.
        if (!window || button < 0 || button >= static_cast<int>(window->m_mouseReleased.size()) ||
            !window->m_mouseReleased[button])
            return false;
        window->m_mouseReleased[button] = false;
        return true;
    }

    bool HasEngine() const override { return g_engine != nullptr; }
    void StopEngine() override
    {
        // Only lowers the flag; the call returns at once and the engine object stays in place.
        if (g_engine)
            g_engine->m_running = false;
    }
    double FrameTime() const override { return g_engine ? g_engine->m_dt : 0.0; }
    double FramesPerSecond() const override { return g_engine ? g_engine->m_fps : 0.0; }
    std::map<std::string, double> SystemTimes() const override
    {
        return g_engine ? g_engine->SystemTimes() : std::map<std::string, double>{};
    }
    std::string BaseFolder() const override { return g_engine ? g_engine->m_basePath : std::string(); }
    std::string TagFile() const override { return g_engine ? g_engine->m_tagFile : std::string(); }
    std::string ResourceConfigFile() const override
    {
        return g_engine ? g_engine->m_resourceConfigFile : std::string();
    }
    std::string WindowConfigFile() const override
    {
        return g_engine ? g_engine->m_windowConfigFile : std::string();
    }

    void SaveSettings() override { settings::SaveCurrent(); }

private:
    // Asks HasInstance first, so that Instance is not called while there is no window system.
    static WinSys* Window() { return WinSys::HasInstance() ? WinSys::Instance() : nullptr; }
};

// Static, so the address given to SetAppHost stays valid after the installing function returns.
AppServices g_appServices;
} // namespace

void InstallAppServices()
{
    SetAppHost(&g_appServices);
}
