#pragma once

#include "core/Colour.h"
#include "core/Vec.h"
#include "entities/ComponentClass.h"
#include "graphics/ParticleRenderer.h"
#include "particles/Particle.h"
#include "particles/ParticleBudget.h"
#include "particles/ParticleSlots.h"
#include "resources/Animation.h"

#include <cstdint>
#include <vector>

template <class T> struct FieldList;

class ParticleRandom;

// Turns its entity into a fountain of textured quads: spawns particles at `m_rate` per
// second around the entity's position, each property drawn from its base ± half its
// spread, moves them in straight lines until their life runs out, and keeps the draw
// data of the live ones. Every particle shows cell `m_curr_sprite` of `m_animation`.
// Type name "particle system"; registered emitters sit in the particle system's table
// under their owner's id. Scripts switch `m_emitting` and change `m_rate` directly.
class EmitterComponent : public ComponentClass<EmitterComponent>
{
public:
    static constexpr const char* kTypeName = "particle system";
    // What one emitter's share of the GPU buffers holds.
    static constexpr uint32_t kMaxParticles = ParticleRenderer::kMaxInstances;

    EmitterComponent();

    // Created: an emitter with the defaults, its slots built for this prototype's slot
    // count. Copied: every setting, the slots rebuilt fresh for the same count.
    std::unique_ptr<EmitterComponent> MakeFresh() const;
    std::unique_ptr<EmitterComponent> MakeCopy() const;
    // Reads the attributes and child elements written by Serialize; the animation is
    // copied from the resource named "animation_name", the accumulator starts at 0 and
    // the slots are rebuilt for "max_particle".
    void Deserialize(pugi::xml_node component) override;
    void Serialize(pugi::xml_node parent) const override;
    // Every saved or edited field, in file order.
    static const FieldList<EmitterComponent>& Fields();
    // Leaves the particle system's table.
    void Unregister() override;

    // Asks for n fresh slots and zeroed draw data: every particle is gone. More than
    // kMaxParticles is limited to kMaxParticles (with a diagnostic). The slots come from
    // the particle system's budget, which may grant fewer (Particles().size()); the
    // number asked for is what is saved.
    void SetMaxParticles(uint32_t n);
    uint32_t MaxParticles() const { return m_max_particle; }

    // Adds rate × dt to the particles owed and spawns them into free slots, lowest index
    // first, while more than one is owed. With every slot alive the debt is capped at the
    // slot count, so a burst follows as slots free up.
    void Emit(double dt, ParticleRandom& random);
    // Ages and moves the live particles by dt and writes their draw data, live ones
    // first (longest life first, ties in slot order). Does nothing while the animation
    // has no frames. `fused` as in ParticleSlots::SortAndAdvance (unset: the plain passes).
    void Simulate(double dt, bool fused = true);
    // Resets m_curr_sprite to 0 when it is past the animation's last frame; the cell
    // shown, or null when the animation has no frames.
    const AnimationFrame* ClampToCurrentFrame();

    const ParticleSlots& Slots() const { return m_slots; }
    // A copy of every slot as a record (for tools and checks; the frame never builds one).
    std::vector<Particle> Particles() const;
    // x, y, z, size per live particle, then zeros.
    const std::vector<float>& InstanceData() const { return m_instanceData; }
    // r, g, b, a per live particle.
    const std::vector<uint8_t>& InstanceColours() const { return m_instanceColours; }
    // Particles written by the last Simulate: the first LiveCount() draw entries.
    int32_t LiveCount() const { return m_liveCount; }
    float EmitAccumulator() const { return m_emitAccumulator; }

    Animation m_animation;
    int32_t m_animationIndex = 0; // position of the animation's name in the editor's list
    Vec3 m_defVel{};              // base velocity (x and y used)
    float m_scale = 1.0f;         // base size
    bool m_emitting = true;       // drawn; a stopped emitter still spawns and ages
    bool m_animating = false;     // saved and edited only
    int32_t m_curr_sprite = 0;    // the cell every particle shows; never advances by itself
    int32_t m_curr_frames = 0;    // saved and edited only
    int32_t m_max_frames = 60;    // saved and edited only
    float m_rate = 0.0f;          // particles per second
    Colour m_colour;              // base colour
    float m_life = 1.0f;          // base life in seconds
    Vec3 m_modPos{};              // spawn position spread
    Vec3 m_modVel{};              // velocity spread
    float m_modScale = 0.0f;      // size spread
    Colour m_modColour{0, 0, 0, 0};
    float m_modLife = 0.0f;
    Vec3 m_offset{}; // spawn centre relative to the entity's position

private:
    friend class ComponentClass<EmitterComponent>;
    void Register();
    void Spawn(size_t slot, Vec2 centre, ParticleRandom& random);
    Vec2 OwnerPosition() const;

    uint32_t m_max_particle = 0; // the name scripts and tools already use
    ParticleShare m_share;
    int32_t m_liveCount = 0;
    float m_emitAccumulator = 0.0f;
    ParticleSlots m_slots;
    std::vector<float> m_instanceData;
    std::vector<uint8_t> m_instanceColours;
};
