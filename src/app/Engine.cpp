/*
 * Brings the game up, steps it frame by frame and takes it down again. Initialize finds the data,
 * reads the configuration, settles recording or replay, creates the systems and then loads
 * resources, shaders and the level; a failed step stores a message and returns early. RunFrame
 * measures the frame, passes its time through m_accumulator to the fixed physics steps and then
 * updates the other systems. Shutdown walks m_systems backwards and can leave the shared parts
 * standing for the next engine.
 */
#include "app/Engine.h"

#include "app/AppServices.h"
#include "app/DataLocation.h"
#include "app/LaunchOptions.h"
#include "app/Replay.h"
#include "app/Settings.h"
#include "app/TimerImplementation.h"
#include "app/WinSys.h"
#include "audio/SoundBackend.h"
#include "audio/SoundSys.h"
#include "core/ConfigValues.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/Serializer.h"
#include "core/TimeSeed.h"
#include "editor/LevelEditor.h"
#include "entities/FactorySys.h"
#include "graphics/GraphicsSys.h"
#include "particles/ParticleSys.h"
#include "physics/PhysicsSys.h"
#include "platform/Clock.h"
#include "resources/Resource.h"
#include "resources/ResourceManager.h"
#include "scripts/GameLogic.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <utility>

Engine::Engine()
{
    InstallAppServices();
}

Engine::~Engine()
{
    Shutdown();
}

void Engine::FailStartup(const std::string& message)
{
    // Only the first message is kept, so a failure that follows from it cannot hide the cause.
    // Clearing m_running as well means that a later Run goes through no frame.
    if (m_startupError.empty())
        m_startupError = message;
    m_running = false;
    g_running = false;
}

bool Engine::ReadEngineConfig()
{
    const std::string path = m_basePath + kConfigPath;
    Serializer* serializer = Serializer::Instance();
    if (!serializer->Load(path))
    {
        FailStartup("Engine configuration '" + path +
                    "' could not be read: " + serializer->Result().description());
        return false;
    }
    const pugi::xml_node system = serializer->Document().child("EngineConfig").child("System");
    ReportUnexpectedEntries(system,
                            {"Reserved", "WindowConfig", "ResourceConfig", "EntityTags", "StartLevel"}, path);
    const std::vector<std::string> values = ReadPositionalValues(system, 5);
    long long reserved = 0;
    if (!ParseConfigInteger(values[0], reserved))
    {
        FailStartup("Engine configuration '" + path +
                    "': the first entry of \"System\" must be a decimal integer, not '" + values[0] + "'");
        return false;
    }
    m_reservedFlag = reserved != 0;
    // The values are picked by index, so these lines must stay in step with the order of the names
    // listed above.
    m_windowConfigFile = values[1];
    m_resourceConfigFile = values[2];
    m_tagFile = values[3];
    m_startLevel = values[4];
    return true;
}

// The system is listed even when its creation called FailStartup, so that Shutdown still deletes
// it. The two time lists grow together with m_systems, which lets one index serve all three.
template <class System> bool Engine::CreateSystem()
{
    Systems* system = System::Instance();
    m_systems.push_back(system);
    m_systemMilliseconds.push_back(0.0);
    m_systemTotalMilliseconds.push_back(0.0);
    return !StartupFailed();
}

void Engine::Initialize()
{
    g_engine = this;
    g_verbose = g_launchOptions.verbose;
    g_developerMode = g_launchOptions.developer;

    const DataSearch data = FindDataFolder(ProcessDataCandidates(g_launchOptions.dataDir));
    if (data.found.empty())
    {
        FailStartup(NoDataMessage(data));
        return;
    }
    m_basePath = data.found;
    Log("Engine::Initialize::Data in " + m_basePath);

    if (!ReadEngineConfig())
        return;
    // The configured start level lies in the data; a --level path is the caller's, read from
    // where the game was started.
    if (!m_startLevel.empty() && m_startLevel.front() != '/')
        m_startLevel = m_basePath + m_startLevel;
    if (!g_launchOptions.level.empty())
        m_startLevel = g_launchOptions.level;
    // The start level must be settled before this call: a recording is opened with it, and a
    // replay may put its own in its place.
    if (!StartReplayOrRecording())
        return;

    // Asked before Instance() is called, which creates the manager when there is none and would
    // make the answer true every time.
    const bool resourcesStanding = m_shareResources && ResourceManager::HasInstance();
    ResourceManager::Instance();
    // Counted from this start's clock, as a new sound system would be.
    if (resourcesStanding && SoundSys::HasInstance())
        SoundSys::Instance()->ResetPlay();

    // The chain stops at the first system whose creation leaves start-up failed. The order written
    // here is also the order of updates within a frame and, reversed, the order of deletion.
    if (!CreateSystem<WinSys>() || !CreateSystem<GameLogic>() || !CreateSystem<PhysicsSys>() ||
        !CreateSystem<GraphicsSys>() || !CreateSystem<ParticleSys>() || !CreateSystem<SoundSys>() ||
        !CreateSystem<FactorySys>())
        return;
    ConnectReplayOrRecording();

    WinSys::Instance()->OnStartupComplete();
    settings::ApplyStored();
    if (g_launchOptions.physicsDebug)
        PhysicsSys::Instance()->SetDebugDrawing(true);
    // The hold comes before the resources are loaded, so that decodes they ask for already wait;
    // RunFrame lifts it after the first frame.
    HoldBackgroundDecodes(true);
    // A manager that stood before this start is only told which kinds to scan again. The exchange
    // empties m_staleResources as it hands the set over.
    if (!resourcesStanding)
        ResourceManager::Instance()->LoadResources();
    else
        ResourceManager::Instance()->Reload(std::exchange(m_staleResources, {}));
    GraphicsSys::Instance()->LoadShaders();
    GraphicsSys::Instance()->Resize();
    ParticleSys::Instance()->LoadShader();
    PhysicsSys::Instance()->ConnectRenderer();
    GameLogic::Instance()->LoadLevel(m_startLevel);
    // The editor exists before play starts, so that the level's camera, not the editor's,
    // is the one play starts with.
    LevelEditor::Instance();
    // For the editor, start-up ends with play stopped: Init is not called and g_playing is not
    // set, which is the flag Run tests before it calls ExitScripts.
    if (g_launchOptions.editor)
        return;
    g_playing = true;
    GameLogic::Instance()->Init();
}

// What is left in the accumulator carries over to the next frame. With a step of about 0.00694 s,
// an accumulator of 0.016 runs two steps and keeps about 0.0021. The comparison is strict, so
// exactly one step's worth of time runs nothing yet and waits for more.
int Engine::RunFixedSteps(double& accumulator, const std::function<void(double)>& step)
{
    int steps = 0;
    if (accumulator > kFixedStep)
    {
        do
        {
            step(kFixedStep);
            accumulator -= kFixedStep;
            ++steps;
        } while (accumulator > kFixedStep);
    }
    return steps;
}

bool Engine::StartReplayOrRecording()
{
    const LaunchOptions& options = g_launchOptions;
    if (!options.replayFile.empty())
    {
        m_player = std::make_unique<replay::Player>();
        if (!m_player->Load(options.replayFile))
        {
            FailStartup("the replay '" + options.replayFile + "' cannot be played");
            return false;
        }
        const replay::Header& header = m_player->GetHeader();
        // The clock takes over the recording's tick frequency, so that its recorded tick counts
        // stand for the same durations here.
        platform::UseVirtualClockTicks(header.frequency);
        // Both sources of chance get the recorded seed, just as the recording branch below gives
        // both of them the seed it stores.
        FixTimeSeed(header.seed);
        std::srand(header.seed);
        // A level named by the recording wins over --level and over the configured one.
        if (!header.startLevel.empty())
            m_startLevel = header.startLevel;
        // The replay ends with its recording, through the normal quit path.
        if (g_launchOptions.frames == 0 ||
            g_launchOptions.frames > static_cast<long long>(m_player->LastFrame()))
            g_launchOptions.frames = static_cast<long long>(m_player->LastFrame());
        return true;
    }
    // A file named with --record wins; without one, the default path is used only if
    // RecordsByDefault agrees. Otherwise the path stays empty and start-up goes on without a
    // recorder.
    const std::string path = options.recordFile.empty() && RecordsByDefault(options)
                                 ? replay::DefaultRecordingPath()
                                 : options.recordFile;
    if (path.empty())
        return true;
    const unsigned seed = std::random_device{}();
    m_recorder = std::make_unique<replay::Recorder>();
    std::string error;
    // Failing to open the recording costs only the recording: the error is logged, the recorder
    // dropped and the start continues with no seed fixed. A replay that cannot be loaded, by
    // contrast, fails the start.
    if (!m_recorder->Open(path, m_startLevel, platform::PerformanceFrequency(), seed, error))
    {
        LogError("The play is not recorded: '" + path + "': " + error);
        m_recorder.reset();
        return true;
    }
    FixTimeSeed(seed);
    std::srand(seed);
    return true;
}

void Engine::ConnectReplayOrRecording()
{
    // At most one of the two exists, because StartReplayOrRecording returns from its replay branch
    // before it could make a recorder. They can therefore share the single input tap.
    if (m_player)
    {
        WinSys::Instance()->SetInputTap(m_player.get());
        m_player->Start(*WinSys::Instance());
    }
    if (m_recorder)
    {
        WinSys::Instance()->SetInputTap(m_recorder.get());
        // The hook captures this engine and uses m_recorder, so it must be cleared before the
        // recorder goes; FinishReplayOrRecording does that.
        GameLogic::Instance()->SetLevelLoadedHook([this](const std::string& path)
                                                  { m_recorder->LevelLoaded(path); });
    }
}

void Engine::FinishReplayOrRecording()
{
    if (m_recorder)
    {
        m_recorder->Finish(m_framesRun);
        if (GameLogic::HasInstance())
            GameLogic::Instance()->SetLevelLoadedHook(nullptr);
    }
    if (m_player)
        m_replayDiffered = !m_player->Finish();
    // The tap points into the recorder or the player, so it is taken out before the two are
    // released below.
    if (WinSys::HasInstance())
        WinSys::Instance()->SetInputTap(nullptr);
    m_recorder.reset();
    m_player.reset();
}

void Engine::StartTimers()
{
    m_frameTimer = std::make_unique<TimerImplementation>();
    m_rateTimer = std::make_unique<TimerImplementation>();
}

void Engine::RunFrame()
{
    // Run starts the timers itself; a caller that steps single frames gets them here on the first
    // one.
    if (!m_frameTimer)
        StartTimers();
    // Frames count from 1 for the player and the recorder, while m_framesRun still holds the
    // number of frames completed.
    const uint64_t frame = m_framesRun + 1;
    // The recorded length is set before the clock advances, and the clock advances before the
    // timers are read. In another order this frame would be timed with the length of a different
    // one.
    if (m_player)
        platform::SetVirtualFrameTicks(m_player->FrameTicks(frame));
    platform::AdvanceVirtualFrame();
    ++m_frameCount;
    // The rate is refreshed a little over once a second, from the frames counted since the last
    // refresh: 61 frames in 1.02 seconds give about 59.8.
    if (m_rateTimer->Peek() > 1.0)
    {
        m_fps = static_cast<double>(m_frameCount) / m_rateTimer->Tick();
        m_frameCount = 0;
    }
    // The recorder gets whole ticks rather than seconds, so a replay can set the same count on its
    // clock without any rounding.
    const int64_t ticks = m_frameTimer->TickTicks();
    m_dt = m_frameTimer->Seconds(ticks);
    if (m_recorder)
        m_recorder->BeginFrame(frame, ticks);
    m_accumulator += m_dt;

    // The physics entry times the frame's fixed steps: PhysicsSys has no frame update of its own.
    PhysicsSys* physics = PhysicsSys::Instance();
    // Wall time, not the engine clock: under --fixed-dt that clock stands still within a frame.
    const auto millisecondsSince = [](std::chrono::steady_clock::time_point start)
    { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
    const auto stepStart = std::chrono::steady_clock::now();
    RunFixedSteps(m_accumulator, [physics](double step) { physics->Update(step); });
    const double stepMilliseconds = millisecondsSince(stepStart);

    for (size_t i = 0; i < m_systems.size(); ++i)
    {
        // The entry for physics takes the time measured above. Calling its Update here as well
        // would step the world once more, by a whole frame's time.
        double milliseconds = stepMilliseconds;
        if (m_systems[i] != physics)
        {
            const auto start = std::chrono::steady_clock::now();
            m_systems[i]->Update(m_dt);
            milliseconds = millisecondsSince(start);
        }
        m_systemMilliseconds[i] = milliseconds;
        m_systemTotalMilliseconds[i] += milliseconds;
    }
    ++m_framesRun;
    if (m_recorder)
        m_recorder->EndFrame(frame);
    if (m_player)
        m_player->EndFrame(frame);
    // bench/startup times the launch by this line.
    if (!m_firstFramePresented)
    {
        Log("Engine::RunFrame::First frame presented");
        HoldBackgroundDecodes(false);
    }
    m_firstFramePresented = true;
    // Images decoded in the background meanwhile are uploaded after the frame, a little each
    // time, so that a later frame rarely waits for one.
    ResourceManager::Instance()->TakeInFinishedTextures(kTextureUploadMilliseconds);
}

void Engine::HoldBackgroundDecodes(bool held)
{
    ResourceManager::Instance()->HoldTextureDecodes(held);
    // The sound system may stand without a backend, and then there is nothing to hold.
    if (sound::System* sounds = SoundSys::Instance()->m_system.get())
        sounds->holdBackgroundDecodes(held);
}

// HasInstance is asked first because a start that failed early may never have made these
// instances, and Instance() would create them during shutdown.
void Engine::FinishBackgroundDecodes()
{
    // The workers help, should the end come before the first frame released them.
    if (ResourceManager::HasInstance())
    {
        ResourceManager::Instance()->HoldTextureDecodes(false);
        ResourceManager::Instance()->FinishTextureLoads(false);
    }
    if (SoundSys::HasInstance() && SoundSys::Instance()->m_system)
    {
        SoundSys::Instance()->m_system->holdBackgroundDecodes(false);
        SoundSys::Instance()->m_system->finishDecodes();
    }
}

namespace
{
// The values are indexed like the systems, so there must be at least as many. Systems of equal
// name would share one entry, with the last value winning.
std::map<std::string, double> ByName(const std::vector<Systems*>& systems, const std::vector<double>& values)
{
    std::map<std::string, double> byName;
    for (size_t i = 0; i < systems.size(); ++i)
        byName[systems[i]->m_name] = values[i];
    return byName;
}
} // namespace

std::map<std::string, double> Engine::SystemTimes() const
{
    return ByName(m_systems, m_systemMilliseconds);
}

std::map<std::string, double> Engine::SystemTotals() const
{
    return ByName(m_systems, m_systemTotalMilliseconds);
}

void Engine::LogSystemTimes() const
{
    // Returning when no frame has run also keeps the divisions below from dividing by zero.
    if (!g_verbose || m_framesRun == 0)
        return;
    std::string line =
        "Engine::Run::Mean milliseconds a frame over " + std::to_string(m_framesRun) + " frames:";
    double all = 0.0;
    char figure[64];
    for (const auto& [name, total] : SystemTotals())
    {
        // The totals come from a map, so the line lists systems by name and not in creation order.
        // An entry too long for the buffer is cut short by snprintf, not written past its end.
        std::snprintf(figure, sizeof figure, " %s %.4f", name.c_str(),
                      total / static_cast<double>(m_framesRun));
        line += figure;
        all += total;
    }
    std::snprintf(figure, sizeof figure, ", all %.4f", all / static_cast<double>(m_framesRun));
    Log(line + figure);
}

void Engine::Run()
{
    StartTimers();
    while (m_running)
        RunFrame();

    // The scripts exit while the systems still stand, since those are deleted only in Shutdown.
    if (g_playing)
        GameLogic::Instance()->ExitScripts();
    LogSystemTimes();
    m_frameTimer.reset();
    m_rateTimer.reset();
}

void Engine::DestroyEditorAndShared()
{
    LevelEditor::Instance();
    LevelEditor::DestroyInstance();
    Serializer::Instance();
    Serializer::DestroyInstance();
    if (m_shareResources)
        return;
    ResourceManager::Instance();
    ResourceManager::DestroyInstance();
}

void Engine::Shutdown()
{
    // The destructor calls this too, so after an explicit Shutdown the second call must do
    // nothing.
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Comes before the systems are deleted, because it still has to unhook the recorder or player
    // from the window and the game logic.
    FinishReplayOrRecording();
    FinishBackgroundDecodes();
    // Without sharing this is null and matches no entry, so the loop below deletes every system.
    // With sharing, the sound system is skipped there and the next engine gets it back through
    // SoundSys::Instance().
    Systems* kept = m_shareResources && SoundSys::HasInstance() ? SoundSys::Instance() : nullptr;
    // The factory has to be told before the loop deletes it.
    if (m_shareResources && FactorySys::HasInstance())
        FactorySys::Instance()->KeepComponentRegistry();
    // Last created goes first: after a full start FactorySys leads and WinSys ends, so a system
    // never outlives one created before it, the kept sound system aside.
    for (auto system = m_systems.rbegin(); system != m_systems.rend(); ++system)
        if (*system != kept)
            delete *system;
    m_systems.clear();
    m_systemMilliseconds.clear();
    m_systemTotalMilliseconds.clear();
    DestroyEditorAndShared();
    // Another engine may have put itself into g_engine since, and its pointer must stay.
    if (g_engine == this)
        g_engine = nullptr;
}
