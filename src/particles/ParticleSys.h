#pragma once

#include "core/SingleInstance.h"
#include "core/Systems.h"
#include "entities/ComponentTable.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/QuadRecorder.h"
#include "particles/ParticleBudget.h"
#include "particles/ParticleRandom.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class EmitterComponent;
class Entity;
class ParticleRenderer;

// Owns the emitter table, the random source every emitter draws from and the instanced
// particle renderer. Each frame it advances the emitters (in play every active one,
// while editing only the editor's selection; nothing while paused), and it draws them
// when the renderer calls it between sprite layer 49 and layer 50. Headless everything
// runs but the GL draw.
class ParticleSys : public Systems, public SingleInstance<ParticleSys>
{
public:
    // Owner entity id -> emitter, walked in ascending id.
    using EmitterTable = ComponentTable<EmitterComponent>;

    static constexpr const char* kVertexShader = "ShaderParticle.vs";
    static constexpr const char* kFragmentShader = "ShaderParticle.fs";
    // Shown by an emitter whose own animation has no frames.
    static constexpr const char* kFallbackAnimation = "Default";
    // Live particle slots of all emitters together.
    static constexpr uint64_t kParticleBudget = 1000000;

    ~ParticleSys() override;

    // Emit, then Simulate, for every emitter that runs this frame (see the class comment).
    void Update(double dt) override;
    // Builds the particle program from the shader resources (when there is a GL context)
    // and hands the renderer this system's draw. Called by start-up once the resources
    // are loaded and the renderer's own programs are built.
    void LoadShader();
    // Draws every emitter of an active owner that is enabled and emitting, in table
    // order, through the active camera; while editing only the selection's.
    void DrawAll();

    // Emitter registration under the owner's id (emitters call these); an emitter is
    // entered once however often it registers.
    void RegisterEmitter(EmitterComponent* emitter);
    void UnregisterEmitter(EmitterComponent* emitter);
    const EmitterTable& Emitters() const { return m_emitters; }

    // The level editor's selected entity: the one whose emitters run while play is stopped.
    void SetEditorSelection(std::function<const Entity*()> selection)
    {
        m_editorSelection = std::move(selection);
    }

    ParticleRandom& Random() { return m_random; }
    // The GL side; null headless or without the particle shader.
    ParticleRenderer* Renderer() const { return m_renderer.get(); }

    // Gives `share` up to `wanted` slots of the budget (what it held goes back first).
    // Short of slots, says once per level that emitters got fewer than they asked for.
    uint32_t ClaimSlots(ParticleShare& share, uint32_t wanted);
    const ParticleBudget& Budget() const { return *m_budget; }
    // A level named `name` is being loaded (its shortage is reported once, naming it).
    void BeginLevel(const std::string& name);
    // Emitters and particles the last DrawAll found drawable (emitting, with a cell and a
    // sheet); counted headless too, where nothing reaches the GPU.
    uint32_t EmittersDrawn() const { return m_emittersDrawn; }
    uint64_t ParticlesDrawn() const { return m_particlesDrawn; }

    // Emitters sort and age their particles in one merging pass where a frame allows; unset,
    // in two plain passes (the reference; the same bits).
    bool m_fusedSimulation = true;

private:
    friend class SingleInstance<ParticleSys>;
    ParticleSys();

    // In play every emitter of an active owner that is enabled; while editing only the
    // selection's.
    bool Runs(const EmitterComponent& emitter) const;
    void Draw(EmitterComponent& emitter);
    void UseFallbackAnimation(EmitterComponent& emitter);
    void Record(const ParticleBatch& batch, const QuadRecorder& recorder) const;

    ParticleRandom m_random;
    std::shared_ptr<ParticleBudget> m_budget = std::make_shared<ParticleBudget>(kParticleBudget);
    std::string m_levelName;
    bool m_shortageReported = false;
    EmitterTable m_emitters;
    std::unique_ptr<ParticleRenderer> m_renderer; // null headless
    std::function<const Entity*()> m_editorSelection;
    uint32_t m_emittersDrawn = 0;
    uint64_t m_particlesDrawn = 0;
};
