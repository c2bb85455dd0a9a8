// One emitter with 100 000 live particles, simulated and drawn every frame by the whole
// engine (window, renderer, particle system). The engine works on a temporary copy of the
// repository's Assets/ so that nothing it writes back at shutdown touches the repository.
// Without a display it runs headless, which leaves only the simulation.
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/LaunchOptions.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "particles/EmitterComponent.h"
#include "particles/ParticleSys.h"
#include "platform/Clock.h"
#include "resources/ResourceManager.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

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

void ParticleFrames(benchmark::State& state)
{
    AssetsCopy assets(fs::path(TOLVARA_SOURCE_DIR) / "Assets");
    const bool headless = std::getenv("DISPLAY") == nullptr;
    g_launchOptions = LaunchOptions{};
    g_launchOptions.headless = headless;
    g_headless = headless;
    platform::UseVirtualClock(kFrameSeconds);
    {
        Engine engine;
        engine.Initialize();
        if (engine.StartupFailed())
        {
            state.SkipWithError(engine.StartupError().c_str());
            return;
        }
        Entity* view = SpawnWithTransform("View", "camera");
        GraphicsSys::Instance()->SetActiveCamera(view->GetComponent<Camera>("camera"));
        GraphicsSys::Instance()->Resize();
        EmitterComponent* emitter = SpawnFullEmitter();
        engine.RunFrame(); // fills every slot
        if (emitter->LiveCount() != static_cast<int32_t>(kParticles))
        {
            state.SkipWithError("the emitter did not fill its slots");
            return;
        }

        for (auto _ : state)
            engine.RunFrame();

        const bool drawn =
            ParticleSys::Instance()->ParticlesDrawn() == kParticles && GraphicsSys::Instance()->HasGL();
        state.SetLabel(drawn ? "simulated and drawn" : "simulated only (no GL)");
        const double frames = static_cast<double>(state.iterations());
        state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        state.counters["particles_per_second"] =
            benchmark::Counter(frames * kParticles, benchmark::Counter::kIsRate);
    }
    platform::UseRealClock();
}
} // namespace

BENCHMARK(ParticleFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
