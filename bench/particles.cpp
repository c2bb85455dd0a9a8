// Emitters simulated and drawn every frame by the whole engine (window, renderer, particle
// system) on an empty level, against SDL's own 2D renderer drawing 100 000 quads of the same
// cell, sizes and colours in one geometry call a frame (run in a child process of its own, so
// the two never share a window or a context). Three scenes:
// - one emitter whose 100 000 particles all live on (nothing is born or dies after the first
//   frame); between its samples the engine draws the same frames with its reference particle
//   draw, one instance a particle;
// - one emitter with births and deaths (lives of 1.5 to 2.5 s, about 100 000 alive, 50 000
//   born a second), drawn, and simulated beside the plain passes (sort, then age and move);
// - ten such emitters, about 1 000 000 alive, simulated only.
// The sides alternate, five samples each, and the medians are compared. The engine works on a
// temporary copy of the repository's Assets/ so that nothing it writes back at shutdown touches
// the repository. Without a display it runs headless, which leaves only the simulation.
#include "AssetsCopy.h"
#include "FramesPerSecond.h"
#include "app/Engine.h"
#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "game/GameScripts.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/ParticleRenderer.h"
#include "particles/EmitterComponent.h"
#include "particles/ParticleSys.h"
#include "platform/Clock.h"
#include "resources/ResourceManager.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr uint32_t kParticles = EmitterComponent::kMaxParticles;
constexpr double kFrameSeconds = 1.0 / 60.0;

Entity* SpawnWithTransform(const std::string& name, const std::string& component)
{
    Entity* entity = FactorySys::Instance()->CreateEntity(name);
    entity->AddComponent("transform");
    entity->AddComponent(component);
    return entity;
}

// Spread over the whole window, 100 000 slots, `rate` a second living `life` ± `modLife` / 2.
EmitterComponent* SpawnEmitter(const std::string& name, float rate, float life, float modLife)
{
    Entity* entity = SpawnWithTransform(name, EmitterComponent::kTypeName);
    auto* emitter = entity->GetComponent<EmitterComponent>();
    emitter->m_animation = ResourceManager::Instance()->CopyAnimationResource("ParticleGlow");
    emitter->SetMaxParticles(kParticles);
    emitter->m_rate = rate;
    emitter->m_life = life;
    emitter->m_modLife = modLife;
    emitter->m_modPos = {1200.0f, 680.0f, 0.0f};
    emitter->m_modVel = {20.0f, 20.0f, 0.0f};
    emitter->m_scale = 6.0f;
    emitter->m_modScale = 4.0f;
    emitter->m_modColour = {0, 80, 160, 100};
    return emitter;
}

// Slow and long-lived: every slot stays alive.
EmitterComponent* SpawnFullEmitter()
{
    return SpawnEmitter("Fountain", 1.0e9f, 1.0e6f, 1.0e3f);
}

// Lives of 1.5 to 2.5 s at 50 000 a second: about 100 000 alive once the first lives end.
EmitterComponent* SpawnStreamingEmitter(const std::string& name)
{
    return SpawnEmitter(name, 50000.0f, 2.0f, 1.0f);
}

constexpr int kSamples = 5;
constexpr double kSampleSeconds = 1.0;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct EngineSample
{
    double fps = 0.0;
    double simulateMs = 0.0; // ParticleSys's update, a frame
    double drawMs = 0.0;     // the renderer's frame, the particles' draw included
};

// Frames for kSampleSeconds of wall time, with the two systems' mean times.
EngineSample SampleEngine(Engine& engine)
{
    const auto start = std::chrono::steady_clock::now();
    EngineSample sample;
    int frames = 0;
    double elapsed = 0.0;
    while (elapsed < kSampleSeconds)
    {
        // The SDL side's window takes the focus, and a game that loses it pauses.
        g_paused = false;
        engine.RunFrame();
        ++frames;
        sample.simulateMs += engine.SystemTimes().at("ParticleSys");
        sample.drawMs += engine.SystemTimes().at("Graphics");
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    sample.fps = frames / elapsed;
    sample.simulateMs /= frames;
    sample.drawMs /= frames;
    return sample;
}

// Milliseconds a frame of the particle system's update alone, over `frames` frames, with the
// fused passes or the plain ones.
double SampleSimulation(int frames, bool fused)
{
    ParticleSys* particles = ParticleSys::Instance();
    particles->m_fusedSimulation = fused;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
        particles->Update(kFrameSeconds);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    particles->m_fusedSimulation = true;
    return 1000.0 * elapsed / frames;
}

struct Spread
{
    double median, low, high;
};

Spread SpreadOf(const std::vector<double>& values)
{
    if (values.empty())
        return {0.0, 0.0, 0.0};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return {Median(values), *low, *high};
}

int32_t LiveOf(const std::vector<EmitterComponent*>& emitters)
{
    int32_t live = 0;
    for (const EmitterComponent* emitter : emitters)
        live += emitter->LiveCount();
    return live;
}

// The SDL side, in this process started again with --sdl-side: frames a second drawing the quads.
double SdlSide()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 0.0;
    SDL_Window* window = SDL_CreateWindow("SDL particles", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          1280, 720, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer)
        return 0.0;
    SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(dot, nullptr, 0xFFFFFFFF);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, dot);
    SDL_FreeSurface(dot);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(0.0f, 1280.0f), y(0.0f, 720.0f), size(2.0f, 10.0f);
    std::uniform_int_distribution<int> green(0, 80), blue(0, 160), alpha(100, 200);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (uint32_t i = 0; i < kParticles; ++i)
    {
        const float cx = x(random), cy = y(random), half = size(random) / 2.0f;
        const SDL_Color colour{255, static_cast<Uint8>(175 + green(random)),
                               static_cast<Uint8>(95 + blue(random)), static_cast<Uint8>(alpha(random))};
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({{cx - half, cy - half}, colour, {0.0f, 0.0f}});
        vertices.push_back({{cx + half, cy - half}, colour, {1.0f, 0.0f}});
        vertices.push_back({{cx - half, cy + half}, colour, {0.0f, 1.0f}});
        vertices.push_back({{cx + half, cy + half}, colour, {1.0f, 1.0f}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    const auto frame = [&]
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        SDL_RenderPresent(renderer);
    };
    const double fps = FramesPerSecond(frame, kSampleSeconds, 3);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return fps;
}

// Runs this program again as the SDL side and reads its figure.
double SampleSdl(const std::string& self)
{
    const std::string command = "'" + self + "' --sdl-side";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return 0.0;
    double fps = 0.0;
    if (std::fscanf(child, "%lf", &fps) != 1)
        fps = 0.0;
    pclose(child);
    return fps;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--sdl-side")
    {
        std::printf("%f\n", SdlSide());
        return 0;
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    AssetsCopy assets(fs::path(TOLVARA_SOURCE_DIR) / "Assets", "ravelin-bench-");
    const bool headless = std::getenv("DISPLAY") == nullptr;
    g_launchOptions = LaunchOptions{};
    g_launchOptions.headless = headless;
    g_launchOptions.level = "Assets/Data/Levels/Empty.xml";
    g_headless = headless;
    platform::UseVirtualClock(kFrameSeconds);
    InstallGameScripts(); // the archetypes the resource scan reads name the game's scripts
    std::vector<double> fps, simulate, draw, sdl, instancedFps, instancedDraw;
    std::vector<double> streamFps, streamDraw, streamFused, streamPlain, millionFused, millionPlain;
    uint64_t drawn = 0;
    int32_t live = 0, streamLive = 0, millionLive = 0;
    {
        Engine engine;
        engine.Initialize();
        if (engine.StartupFailed())
        {
            std::fprintf(stderr, "%s\n", engine.StartupError().c_str());
            return 1;
        }
        Entity* view = SpawnWithTransform("View", "camera");
        GraphicsSys::Instance()->SetActiveCamera(view->GetComponent<Camera>("camera"));
        GraphicsSys::Instance()->Resize();
        EmitterComponent* emitter = SpawnFullEmitter();
        engine.RunFrame(); // fills every slot
        ParticleRenderer* renderer = ParticleSys::Instance()->Renderer();
        for (int s = 0; s < kSamples; ++s)
        {
            const EngineSample sample = SampleEngine(engine);
            fps.push_back(sample.fps);
            simulate.push_back(sample.simulateMs);
            draw.push_back(sample.drawMs);
            if (!headless && renderer)
            {
                // The reference draw, one instance a particle, for the same frames.
                renderer->m_instanced = true;
                const EngineSample instanced = SampleEngine(engine);
                renderer->m_instanced = false;
                instancedFps.push_back(instanced.fps);
                instancedDraw.push_back(instanced.drawMs);
            }
            if (!headless)
                sdl.push_back(SampleSdl(self));
        }
        live = emitter->LiveCount();
        drawn = ParticleSys::Instance()->ParticlesDrawn();

        // Births and deaths: the full emitter gives its slots back first.
        emitter->m_owner->GetComponent<EmitterComponent>()->SetMaxParticles(0);
        std::vector<EmitterComponent*> streams{SpawnStreamingEmitter("Stream0")};
        constexpr int kWarmUp = 240; // past the first generation's deaths
        constexpr int kSimulatedFrames = 120;
        SampleSimulation(kWarmUp, true);
        for (int s = 0; s < kSamples; ++s)
        {
            if (!headless)
            {
                const EngineSample sample = SampleEngine(engine);
                streamFps.push_back(sample.fps);
                streamDraw.push_back(sample.drawMs);
            }
            streamFused.push_back(SampleSimulation(kSimulatedFrames, true));
            streamPlain.push_back(SampleSimulation(kSimulatedFrames, false));
        }
        streamLive = LiveOf(streams);
        for (int e = 1; e < 10; ++e)
            streams.push_back(SpawnStreamingEmitter("Stream" + std::to_string(e)));
        SampleSimulation(kWarmUp, true);
        for (int s = 0; s < kSamples; ++s)
        {
            millionFused.push_back(SampleSimulation(kSimulatedFrames / 4, true));
            millionPlain.push_back(SampleSimulation(kSimulatedFrames / 4, false));
        }
        millionLive = LiveOf(streams);
    }
    platform::UseRealClock();
    const bool gl = !headless;
    std::printf(
        "particles: one emitter, %d live of %u slots, empty level, %s; median of %d samples of %.0f s\n",
        live, kParticles,
        gl ? (drawn == kParticles ? "simulated and drawn" : "simulated, NOT all drawn")
           : "simulated only (no display, no GL)",
        kSamples, kSampleSeconds);
    const Spread f = SpreadOf(fps), sim = SpreadOf(simulate);
    std::printf("  ravelin: %.1f frames/s (%.1f .. %.1f), simulation %.3f ms a frame (%.3f .. %.3f), "
                "renderer %.2f ms a frame\n",
                f.median, f.low, f.high, sim.median, sim.low, sim.high, Median(draw));
    if (!instancedFps.empty())
    {
        const Spread i = SpreadOf(instancedFps);
        std::printf("  ravelin, one instance a particle (the reference draw): %.1f frames/s (%.1f .. %.1f), "
                    "renderer %.2f ms a frame\n",
                    i.median, i.low, i.high, Median(instancedDraw));
    }
    const Spread peer = SpreadOf(sdl);
    if (!sdl.empty())
    {
        const double reference = instancedFps.empty() ? 0.0 : Median(instancedFps);
        std::printf("  SDL_Renderer, the same 100 000 quads: %.1f frames/s (%.1f .. %.1f)\n", peer.median,
                    peer.low, peer.high);
        std::printf("  ratio (Ravelin / SDL frames a second): %.2f; with the reference draw %.2f\n",
                    f.median / peer.median, reference / peer.median);
    }
    const auto printSimulation = [](const char* what, int32_t alive, const std::vector<double>& fused,
                                    const std::vector<double>& plain)
    {
        const Spread a = SpreadOf(fused), b = SpreadOf(plain);
        std::printf("  %s, %d alive: simulation %.3f ms a frame (%.3f .. %.3f); the plain passes %.3f "
                    "(%.3f .. %.3f); ratio %.2f\n",
                    what, alive, a.median, a.low, a.high, b.median, b.low, b.high, b.median / a.median);
    };
    std::printf("particles born and dying (lives 1.5 to 2.5 s, 50 000 born a second an emitter)\n");
    printSimulation("one emitter", streamLive, streamFused, streamPlain);
    if (!streamFps.empty())
    {
        const Spread s = SpreadOf(streamFps);
        std::printf("  one emitter drawn: %.1f frames/s (%.1f .. %.1f), renderer %.2f ms a frame; "
                    "ratio to SDL_Renderer's 100 000 quads %.2f\n",
                    s.median, s.low, s.high, Median(streamDraw),
                    peer.median > 0 ? s.median / peer.median : 0.0);
    }
    printSimulation("ten emitters", millionLive, millionFused, millionPlain);
    return 0;
}
