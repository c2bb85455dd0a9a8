/*
 * Steps the registered emitters and turns their particles into draw batches. Update runs Emit and
 * then Simulate on the emitters that pass Runs. DrawAll, reached through the callback LoadShader
 * gives to GraphicsSys, applies the same test again and builds one batch for each drawable
 * emitter, which goes to the quad recorder if one is set and then to the renderer. Slots are
 * claimed from one shared budget through ClaimSlots.
 */
#include "particles/ParticleSys.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "entities/Entity.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "resources/ResourceManager.h"
#include "resources/ShaderResource.h"
#include "resources/SpriteResource.h"

#include <algorithm>

ParticleSys::ParticleSys() : Systems("ParticleSys") {}

ParticleSys::~ParticleSys()
{
    // The callback captures this object, so it has to be cleared before the table and renderer it
    // uses are gone. GraphicsSys may have been destroyed first, hence the test.
    if (GraphicsSys::HasInstance())
        GraphicsSys::Instance()->SetParticleDraw(nullptr);
    m_renderer.reset();
    m_emitters.Clear();
}

void ParticleSys::RegisterEmitter(EmitterComponent* emitter)
{
    if (!emitter || !emitter->m_owner)
        return;
    m_emitters.Add(emitter->m_owner->m_uid, emitter);
}

void ParticleSys::UnregisterEmitter(EmitterComponent* emitter)
{
    if (!emitter || !emitter->m_owner)
        return;
    // The key comes from the owner, so an emitter has to unregister while m_owner is still set.
    m_emitters.Remove(emitter->m_owner->m_uid, emitter);
}

uint32_t ParticleSys::ClaimSlots(ParticleShare& share, uint32_t wanted)
{
    const uint32_t granted = share.Take(m_budget, wanted);
    // A grant can fall short, for example 100 of 500 wanted, so callers must work with the
    // returned count. The flag keeps later shortages quiet until BeginLevel clears it.
    if (granted < wanted && !m_shortageReported)
    {
        m_shortageReported = true;
        Log("ParticleSys::Budget::The emitters" +
            (m_levelName.empty() ? std::string() : " of level '" + m_levelName + "'") +
            " ask for more than " + std::to_string(kParticleBudget) +
            " particles in all: an emitter asking for " + std::to_string(wanted) + " got " +
            std::to_string(granted) + ", and later ones get what is left");
    }
    return granted;
}

void ParticleSys::BeginLevel(const std::string& name)
{
    m_levelName = name;
    m_shortageReported = false;
}

bool ParticleSys::Runs(const EmitterComponent& emitter) const
{
    if (!emitter.m_owner || !emitter.m_owner->m_active || !emitter.m_enabled)
        return false;
    if (g_playing)
        return true;
    const Entity* selected = m_editorSelection ? m_editorSelection() : nullptr;
    return selected != nullptr && selected == emitter.m_owner;
}

void ParticleSys::Update(double dt)
{
    // Only the stepping stops: DrawAll does not look at g_paused, so the particles stay on screen
    // where they were.
    if (g_paused)
        return;
    for (const auto& [uid, emitter] : m_emitters)
    {
        if (!Runs(*emitter))
            continue;
        // The emitters share one random source, so the walking order decides which numbers each
        // one gets.
        emitter->Emit(dt, m_random);
        emitter->Simulate(dt, m_fusedSimulation);
    }
}

void ParticleSys::LoadShader()
{
    GraphicsSys* graphics = GraphicsSys::Instance();
    // Installed before the GL test, so that DrawAll still counts emitters and particles in a
    // headless run.
    graphics->SetParticleDraw([this](double) { DrawAll(); });
    if (!graphics->HasGL())
        return;
    const ResourceManager* resources = ResourceManager::Instance();
    const std::shared_ptr<ShaderResource> vertex = resources->GetShaderResource(kVertexShader);
    const std::shared_ptr<ShaderResource> fragment = resources->GetShaderResource(kFragmentShader);
    if (!vertex || !fragment)
    {
        Log("ParticleSys::LoadShader::Failed: particles are not drawn without their shader sources");
        return;
    }
    m_renderer = std::make_unique<ParticleRenderer>(vertex->m_source, fragment->m_source);
}

void ParticleSys::DrawAll()
{
    m_emittersDrawn = 0;
    m_particlesDrawn = 0;
    for (const auto& [uid, emitter] : m_emitters)
    {
        if (Runs(*emitter))
            Draw(*emitter);
    }
}

void ParticleSys::UseFallbackAnimation(EmitterComponent& emitter)
{
    // The emitter draws the fallback's cells but keeps the name it refers to, so a level
    // saved afterwards still names the animation that is missing.
    const std::string referenced = emitter.m_animation.m_name;
    // This overwrites the whole animation, name included, which is why the name was copied out
    // first. An emitter that named none keeps the name that comes with the copy.
    emitter.m_animation = ResourceManager::Instance()->CopyAnimationResource(kFallbackAnimation);
    if (!referenced.empty())
        emitter.m_animation.m_name = referenced;
}

void ParticleSys::Draw(EmitterComponent& emitter)
{
    if (!emitter.m_emitting)
        return;
    if (emitter.m_animation.m_frameCount == 0)
        UseFallbackAnimation(emitter);
    // Has to follow the fallback swap, so that the cell belongs to the animation now in place.
    const AnimationFrame* cell = emitter.ClampToCurrentFrame();
    if (!cell || cell->uMax == 0 || cell->vMax == 0)
        return;
    const std::shared_ptr<SpriteResource> sheet =
        ResourceManager::Instance()->GetSpriteResource(emitter.m_animation.m_sheetName);
    if (!sheet)
        return;
    // Counted ahead of the renderer and camera test, so the totals do not depend on a GL context.
    ++m_emittersDrawn;
    m_particlesDrawn += static_cast<uint64_t>(emitter.LiveCount());
    const Camera* camera = GraphicsSys::Instance()->ActiveCamera();
    if (!m_renderer || !camera)
        return;
    // The batch holds bare pointers to the emitter's arrays, which must stay unchanged until the
    // recorder and renderer are done with it.
    ParticleBatch batch;
    batch.texture = sheet->Texture();
    batch.projView = camera->ProjView();
    batch.texMat = SpriteComponent::CellTextureMatrix(*cell, false);
    batch.instances = emitter.InstanceData().data();
    batch.colours = emitter.InstanceColours().data();
    batch.count = static_cast<uint32_t>(emitter.LiveCount());
    if (const QuadRecorder& recorder = GraphicsSys::Instance()->Recorder())
        Record(batch, recorder);
    m_renderer->Draw(batch);
}

void ParticleSys::Record(const ParticleBatch& batch, const QuadRecorder& recorder) const
{
    // The particle quad's corners, around it, with v turned as the particle program turns it.
    constexpr float kCorners[4][4] = {{-0.5f, -0.5f, 0.0f, 1.0f},
                                      {0.5f, -0.5f, 1.0f, 1.0f},
                                      {0.5f, 0.5f, 1.0f, 0.0f},
                                      {-0.5f, 0.5f, 0.0f, 0.0f}};
    RecordedQuad quad;
    quad.texture = batch.texture;
    // The whole batch shows one cell, so the texture coordinates are worked out once, outside the
    // particle loop.
    for (int i = 0; i < 4; ++i)
        quad.uvs[i] = quad_recording::Apply(batch.texMat, kCorners[i][2], kCorners[i][3]);
    for (uint32_t p = 0; p < batch.count; ++p)
    {
        // Each particle takes four floats (x, y, z, size), so particle 2 starts at float 8. With x
        // 10 and size 4 its corners lie at x 8 and 12.
        const float* instance = batch.instances + 4 * p;
        for (int i = 0; i < 4; ++i)
            quad.corners[i] =
                quad_recording::Project(batch.projView, instance[0] + kCorners[i][0] * instance[3],
                                        instance[1] + kCorners[i][1] * instance[3]);
        const uint8_t* colour = batch.colours + 4 * p;
        quad.tint = {colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f};
        recorder(quad);
    }
}
