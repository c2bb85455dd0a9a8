#pragma once

// Top floor (app): included by main, the app folder and tests, never by the folders below.

#include "app/TimerImplementation.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Systems;
enum class ResourceKind : int32_t;
namespace replay
{
class Player;
class Recorder;
} // namespace replay

// The spine of the program: reads the engine configuration, creates the resource
// manager and the seven systems in their fixed order, runs the frame loop (fixed
// physics steps, then one update of every other system) and shuts down in reverse.
class Engine
{
public:
    static constexpr double kFixedStep = 1.0 / 144.0;
    // Wall time a frame may spend uploading textures decoded in the background.
    static constexpr double kTextureUploadMilliseconds = 2.0;
    static constexpr const char* kConfigPath = "Assets/Configurations/EngineConfig.xml";

    // Installs the app's services for the floors below (app/AppServices.h).
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void Initialize();
    // Runs frames until m_running is cleared, then the end-of-run step.
    void Run();
    // With --verbose: the mean time a frame of every system over the frames run.
    void LogSystemTimes() const;
    // One frame of the loop: frame-rate refresh, frame time, fixed steps, system updates.
    void RunFrame();
    void Shutdown();
    // For a process that starts one engine after another over the same data (a fuzzer):
    // this engine's shutdown leaves the resource manager, the sound system and the component
    // registry standing, and
    // its start takes over standing ones instead of scanning the data again; only the kinds
    // in `stale` (whose files changed since their scan) are scanned again.
    void ShareResources(std::set<ResourceKind> stale = {})
    {
        m_shareResources = true;
        m_staleResources = std::move(stale);
    }

    // Start-up stops: no further system is created, and the entry point exits non-zero.
    void FailStartup(const std::string& message);
    bool StartupFailed() const { return !m_startupError.empty(); }
    // A replay whose world came out other than its recording said (known at shutdown).
    bool ReplayDiffered() const { return m_replayDiffered; }
    const std::string& StartupError() const { return m_startupError; }

    // Runs `step(kFixedStep)` while the accumulator is strictly greater than one step;
    // returns the number of steps.
    static int RunFixedSteps(double& accumulator, const std::function<void(double)>& step);

    // Milliseconds each system took in the last frame and over every frame run, by name.
    std::map<std::string, double> SystemTimes() const;
    std::map<std::string, double> SystemTotals() const;

    std::vector<Systems*> m_systems;
    // Beside m_systems, one entry a system: a frame writes them without looking a name up.
    std::vector<double> m_systemMilliseconds;
    std::vector<double> m_systemTotalMilliseconds;
    uint64_t m_framesRun = 0;
    bool m_running = true;
    uint64_t m_frameCount = 0;
    bool m_firstFramePresented = false;
    double m_fps = 0.0;
    double m_dt = 0.0;
    double m_accumulator = 0.0;
    std::string m_basePath;
    std::string m_windowConfigFile;
    std::string m_resourceConfigFile;
    std::string m_tagFile;
    std::string m_startLevel;
    bool m_reservedFlag = false; // first configuration entry; nothing consults it

private:
    bool ReadEngineConfig();
    template <class System> bool CreateSystem();
    void DestroyEditorAndShared();

    // Before any system: the recording or the replay the launch asked for, with its clock and
    // time seed; after the window and game logic exist: their hooks.
    bool StartReplayOrRecording();
    void ConnectReplayOrRecording();
    void FinishReplayOrRecording();

    void StartTimers();
    // Until the first frame is presented the cores go to what it needs: the background decodes
    // of images and sounds wait (a sound played meanwhile is still decoded at once).
    void HoldBackgroundDecodes(bool held);
    // At shutdown: waits for every image and sound decode still to run, so that every broken
    // file has been reported, even one nothing used before the end.
    void FinishBackgroundDecodes();

    std::string m_startupError;
    bool m_shutDown = false;
    bool m_shareResources = false;
    std::set<ResourceKind> m_staleResources;
    std::unique_ptr<TimerImplementation> m_frameTimer;
    std::unique_ptr<TimerImplementation> m_rateTimer;
    std::unique_ptr<replay::Recorder> m_recorder;
    std::unique_ptr<replay::Player> m_player;
    bool m_replayDiffered = false;
};
