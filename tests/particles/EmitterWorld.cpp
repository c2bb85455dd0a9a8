/*
 * Builds the world the particle tests run in: the engine state is reset, a temporary asset folder
 * is created and play is switched on before each test, and the reset is repeated afterwards.
 * Spawned emitters get a one-cell animation assigned by hand, so they simulate with no files on
 * disk. Tests that look an animation up by name write it into the temporary folder first and have
 * ResourceManager scan it from there.
 */
#include "particles/EmitterWorld.h"

#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "particles/ParticleSys.h"
#include "resources/ResourceManager.h"
#include "resources/TestImages.h"

#include <algorithm>

namespace test
{
void EmitterWorld::SetUp()
{
    ResetEngineState();
    m_assets = std::make_unique<TempAssets>();
    FactorySys::Instance();
    ParticleSys::Instance();
    g_playing = true;
}

void EmitterWorld::TearDown()
{
    // The engine state is reset before the folder goes, while the files it was loaded from still
    // exist.
    ResetEngineState();
    m_assets.reset();
}

Entity* EmitterWorld::SpawnEntity(const std::string& name, float x, float y, uint32_t slots)
{
    Entity* entity = FactorySys::Instance()->CreateEntity(name);
    entity->AddComponent("transform");
    entity->GetComponent<TransformComponent>("transform")->SetPosition(x, y, 0.0f);
    EXPECT_EQ(entity->AddComponent("particle system"), Entity::kAdded);
    EmitterComponent* emitter = EmitterOf(entity);
    emitter->m_animation = Animation{"Dot", "DotSheet", {AnimationFrame{0, 0, 1, 1}}, 1};
    // The emitter may get fewer slots than it asks for, even none, once other emitters have used
    // up the shared budget.
    emitter->SetMaxParticles(slots);
    return entity;
}

EmitterComponent* EmitterWorld::EmitterOf(const Entity* entity)
{
    return entity->GetComponent<EmitterComponent>();
}

void EmitterWorld::AddAnimation(const std::string& name, const std::string& sheet, uint32_t u, uint32_t uMax,
                                bool withSheet)
{
    // A folder per call: a scan registers every file below its folder.
    const std::string folder = "Resources/" + name;
    m_assets->Write(folder + "/Animations/" + name + ".xml",
                    "<Animation animName=\"" + name + "\" sheetName=\"" + sheet + "\"><sprite0 u=\"" +
                        std::to_string(u) + "\" v=\"0\" uMax=\"" + std::to_string(uMax) +
                        "\" vMax=\"1\"/></Animation>");
    ResourceManager* resources = ResourceManager::Instance();
    resources->LoadDirectory(ResourceKind::Animation, (m_assets->Root() / folder / "Animations").string());
    if (!withSheet)
        return;
    m_assets->Write(folder + "/Sprites/" + sheet + ".png", PngBytes(4, 4));
    resources->LoadDirectory(ResourceKind::Sprite, (m_assets->Root() / folder / "Sprites").string());
}

int EmitterWorld::AliveCount(const EmitterComponent& emitter)
{
    // Counts from the records themselves, so the result does not depend on the emitter's own
    // LiveCount.
    const auto& particles = emitter.Particles();
    return static_cast<int>(
        std::count_if(particles.begin(), particles.end(), [](const Particle& p) { return p.life > 0.0f; }));
}
} // namespace test
