// One emitter with 100 000 live particles, simulated and drawn every frame by the whole
// engine (window, renderer, particle system) on an empty level, against SDL's own 2D renderer
// drawing 100 000 quads of the same cell, sizes and colours in one geometry call a frame (run in
// a child process of its own, so the two never share a window or a context). Between them the
// engine draws the same frames again with its reference particle draw, one instance a particle.
// The sides alternate, five samples each, and the medians are compared. The engine works on a
// temporary copy of the repository's Assets/ so that nothing it writes back at shutdown touches
// the repository. Without a display it runs headless, which leaves only the simulation.
#include "app/Engine.h"
#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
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

// A copy of `assets` in a fresh temporary folder, the working directory while it lives.
class AssetsCopy
{
public:
    explicit AssetsCopy(const fs::path& assets) : m_previous(fs::current_path())
    {
        std::random_device seed;
        m_root = fs::temp_directory_path() / ("ravelin-bench-" + std::to_string(std::mt19937_64(seed())()));
        fs::create_directories(m_root);
        fs::copy(assets, m_root / "Assets", fs::copy_options::recursive);
        fs::current_path(m_root);
    }
    ~AssetsCopy()
    {
        std::error_code error;
        fs::current_path(m_previous, error);
        fs::remove_all(m_root, error);
    }

private:
    fs::path m_previous;
    fs::path m_root;
};

Entity* SpawnWithTransform(const std::string& name, const std::string& component)
{
    Entity* entity = FactorySys::Instance()->CreateEntity(name);
    entity->AddComponent("transform");
    entity->AddComponent(component);
    return entity;
}

// Spread over the whole window, slow and long-lived: every slot stays alive.
EmitterComponent* SpawnFullEmitter()
{
    Entity* entity = SpawnWithTransform("Fountain", EmitterComponent::kTypeName);
    auto* emitter = entity->GetComponent<EmitterComponent>();
    emitter->m_animation = ResourceManager::Instance()->CopyAnimationResource("ParticleGlow");
    emitter->SetMaxParticles(kParticles);
    emitter->m_rate = 1.0e9f;
    emitter->m_life = 1.0e6f;
    emitter->m_modLife = 1.0e3f;
    emitter->m_modPos = {1200.0f, 680.0f, 0.0f};
    emitter->m_modVel = {20.0f, 20.0f, 0.0f};
    emitter->m_scale = 6.0f;
    emitter->m_modScale = 4.0f;
    emitter->m_modColour = {0, 80, 160, 100};
    return emitter;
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
        sample.simulateMs += engine.m_systemTimes["ParticleSys"];
        sample.drawMs += engine.m_systemTimes["Graphics"];
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    sample.fps = frames / elapsed;
    sample.simulateMs /= frames;
    sample.drawMs /= frames;
    return sample;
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
    for (int i = 0; i < 3; ++i)
        frame();
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    double elapsed = 0.0;
    while (elapsed < kSampleSeconds)
    {
        frame();
        ++frames;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return frames / elapsed;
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
    AssetsCopy assets(fs::path(TOLVARA_SOURCE_DIR) / "Assets");
    const bool headless = std::getenv("DISPLAY") == nullptr;
    g_launchOptions = LaunchOptions{};
    g_launchOptions.headless = headless;
    g_launchOptions.level = "Assets/Data/Levels/Empty.xml";
    g_headless = headless;
    platform::UseVirtualClock(kFrameSeconds);
    std::vector<double> fps, simulate, draw, sdl, instancedFps, instancedDraw;
    uint64_t drawn = 0;
    int32_t live = 0;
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
    }
    platform::UseRealClock();
    const bool gl = !headless;
    std::printf(
        "particles: one emitter, %d live of %u slots, empty level, %s; median of %d samples of %.0f s\n",
        live, kParticles,
        gl ? (drawn == kParticles ? "simulated and drawn" : "simulated, NOT all drawn")
           : "simulated only (no display, no GL)",
        kSamples, kSampleSeconds);
    const auto [fpsLow, fpsHigh] = std::minmax_element(fps.begin(), fps.end());
    const auto [simulateLow, simulateHigh] = std::minmax_element(simulate.begin(), simulate.end());
    std::printf("  ravelin: %.1f frames/s (%.1f .. %.1f), simulation %.3f ms a frame (%.3f .. %.3f), "
                "renderer %.2f ms a frame\n",
                Median(fps), *fpsLow, *fpsHigh, Median(simulate), *simulateLow, *simulateHigh, Median(draw));
    if (!instancedFps.empty())
    {
        const auto [low, high] = std::minmax_element(instancedFps.begin(), instancedFps.end());
        std::printf("  ravelin, one instance a particle (the reference draw): %.1f frames/s (%.1f .. %.1f), "
                    "renderer %.2f ms a frame\n",
                    Median(instancedFps), *low, *high, Median(instancedDraw));
    }
    if (!sdl.empty())
    {
        const double reference = instancedFps.empty() ? 0.0 : Median(instancedFps);
        const auto [low, high] = std::minmax_element(sdl.begin(), sdl.end());
        std::printf("  SDL_Renderer, the same 100 000 quads: %.1f frames/s (%.1f .. %.1f)\n", Median(sdl),
                    *low, *high);
        std::printf("  ratio (Ravelin / SDL frames a second): %.2f; with the reference draw %.2f\n",
                    Median(fps) / Median(sdl), reference / Median(sdl));
    }
    return 0;
}
