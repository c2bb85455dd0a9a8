/*
 * Runs one emitter's particles from spawn to draw data. Emit turns rate and time into a debt of
 * particles and pays it by filling free slots; Simulate sorts, ages and moves them and writes the
 * instance arrays, so a new particle has no draw entry before the next Simulate. SetMaxParticles
 * sizes slots and arrays together, and loading and copying both end with it. Sorting moves
 * particles, so a slot number does not identify one across frames.
 */
#include "particles/EmitterComponent.h"

#include "core/Log.h"
#include "entities/Entity.h"
#include "entities/FieldList.h"
#include "entities/SystemLink.h"
#include "entities/TransformComponent.h"
#include "particles/ParticleRandom.h"
#include "particles/ParticleSys.h"
#include "resources/ResourceManager.h"

#include <algorithm>
#include <string>

namespace
{
// Both sizes must match what ParticleSlots writes per particle, since it gets bare pointers
// without a length: 100 slots need 400 floats and 400 bytes.
constexpr size_t kFloatsPerInstance = 4;
constexpr size_t kBytesPerColour = 4;

int32_t AnimationNameIndex(const std::string& name)
{
    const std::vector<std::string>& names = ResourceManager::Instance()->AnimationNames().m_names;
    const auto found = std::find(names.begin(), names.end(), name);
    // An unknown name gives 0, the same as the first name in the list, so the result does not tell
    // whether the name was found.
    return found == names.end() ? 0 : static_cast<int32_t>(found - names.begin());
}
} // namespace

EmitterComponent::EmitterComponent() : ComponentClass(ComponentKind::Emitter, kTypeName) {}

std::unique_ptr<EmitterComponent> EmitterComponent::MakeFresh() const
{
    auto emitter = std::make_unique<EmitterComponent>();
    emitter->SetMaxParticles(m_max_particle);
    return emitter;
}

std::unique_ptr<EmitterComponent> EmitterComponent::MakeCopy() const
{
    auto emitter = std::make_unique<EmitterComponent>(*this);
    // The copied share is empty while the slots and draw data came over from the source, so this
    // call claims slots of the copy's own and starts it without particles.
    emitter->SetMaxParticles(m_max_particle);
    return emitter;
}

void EmitterComponent::Register()
{
    EnterSystem(this, &ParticleSys::RegisterEmitter);
}

void EmitterComponent::Unregister()
{
    LeaveSystem(this, &ParticleSys::UnregisterEmitter);
}

// Every value is an attribute of the component element but the four vectors, which follow as
// child elements.
const FieldList<EmitterComponent>& EmitterComponent::Fields()
{
    using E = EmitterComponent;
    static const FieldList<E> list{
        Saved("scale", &E::m_scale).FloatRow("Scale", "##psdefscale"),
        Saved("max_particle", &E::m_max_particle).ReadApart(), // sizes the slots, after the rest
        // The counters are signed in memory but saved unsigned; reading casts back, so -1 survives.
        Saved("curr_sprite", &E::m_curr_sprite)
            .Wraps()
            .IntRow("Curr sprite", "##psspritecur")
            .Accept(FieldAccept::NonNegative),
        Saved("curr_frames", &E::m_curr_frames)
            .Wraps()
            .IntRow("Curr frame", "##psframecur")
            .Accept(FieldAccept::NonNegative),
        Saved("max_frames", &E::m_max_frames)
            .Wraps()
            .IntRow("Max frame", "##psframemax")
            .Accept(FieldAccept::NonNegative),
        Saved("emitting", &E::m_emitting).CheckRow("Emite", "##psemitting"),
        Saved("animating", &E::m_animating).CheckRow("Animate", "##psanimating"),
        Special<E>(
            [](E& emitter, pugi::xml_node component)
            {
                const std::string name = component.attribute("animation_name").value();
                emitter.m_animation = ResourceManager::Instance()->CopyAnimationKeepingName(name);
                emitter.m_animationIndex = AnimationNameIndex(emitter.m_animation.m_name);
            },
            [](const E& emitter, pugi::xml_node component)
            { component.append_attribute("animation_name").set_value(emitter.m_animation.m_name.c_str()); }),
        Saved("rate", &E::m_rate).FloatRow("Rate", "##psrate"),
        // Colour channels keep the low 8 bits of the number read.
        Saved(nullptr, &E::m_colour)
            .Keys("red", "green", "blue", "alpha")
            .Wraps()
            .ColourRow("Color", "Color Picker##3b", "ColPicker##4"),
        Saved("life", &E::m_life).FloatRow("Life", "##psdeflife"),
        Saved("modScale", &E::m_modScale).FloatRow("Scale Modifier", "##psmodscale"),
        Saved(nullptr, &E::m_modColour)
            .Keys("modRed", "modGreen", "modBlue", "modAlpha")
            .Wraps()
            .ColourRow("Color Modifier", "Mod Color Picker##3b", "ColModPicker##4"),
        Saved("modLife", &E::m_modLife).FloatRow("Life  Modifier", "##psmodlife"),
        Saved("defVel", &E::m_defVel).VectorRow("Velocity", "##psdefvel", 2),
        Saved("modPos", &E::m_modPos).VectorRow("Position Modifier", "##psmodpos", 2),
        Saved("modVel", &E::m_modVel).VectorRow("Velocity Modifier", "##psmodvel", 2),
        Saved("offset", &E::m_offset)
            .Keys("offset_x", "offset_y", "offset_z")
            .VectorRow("Offset", "##particleoffset", 2),
    };
    return list;
}

void EmitterComponent::Deserialize(pugi::xml_node component)
{
    ReadEnabled(component);
    ReadFields(Fields(), *this, component);
    m_emitAccumulator = 0.0f;
    // Last, because it claims and rebuilds the slots; a missing attribute reads as 0 and leaves
    // the emitter without any.
    SetMaxParticles(component.attribute("max_particle").as_uint());
}

void EmitterComponent::Serialize(pugi::xml_node parent) const
{
    WriteFields(Fields(), *this, AppendComponentElement(parent));
}

void EmitterComponent::SetMaxParticles(uint32_t n)
{
    if (n > kMaxParticles)
    {
        Log("EmitterComponent::SetMaxParticles::Limited " + std::to_string(n) + " particles to " +
            std::to_string(kMaxParticles));
        n = kMaxParticles;
    }
    m_max_particle = n;
    // New vectors rather than assign, so that a smaller grant also gives memory back.
    m_share.Drop();
    // For n of 0 nothing is claimed, and the Drop above alone hands the old slots back. With 300
    // left in the budget, a request for 500 within the limit gets 300 slots while m_max_particle
    // stays 500.
    const uint32_t slots = n == 0 ? 0 : ParticleSys::Instance()->ClaimSlots(m_share, n);
    m_slots.Reset(slots);
    m_instanceData = std::vector<float>(kFloatsPerInstance * slots, 0.0f);
    m_instanceColours = std::vector<uint8_t>(kBytesPerColour * slots, 255);
    // The old draw data is gone with the particles.
    m_liveCount = 0;
}

Vec2 EmitterComponent::OwnerPosition() const
{
    const TransformComponent* transform = m_owner ? m_owner->GetComponent<TransformComponent>() : nullptr;
    return transform ? Vec2{transform->m_position.x, transform->m_position.y} : Vec2{};
}

void EmitterComponent::Emit(double dt, ParticleRandom& random)
{
    // At rate 30 and dt 0.1 an empty accumulator becomes 3: two particles spawn and 1 stays owed,
    // because the loop needs more than 1.
    m_emitAccumulator += static_cast<float>(m_rate * dt);
    const Vec2 centre = OwnerPosition();
    const size_t slots = m_slots.Size();
    // Live slots are skipped in one search: the debt does not change while skipping.
    for (size_t index = 0; m_emitAccumulator > 1.0f; ++index)
    {
        // The search never goes back, so each slot is filled at most once per call and the loop
        // ends even when the lives drawn are 0 or less, which leave their slots free.
        index = m_slots.FirstFree(index);
        if (index == slots)
        {
            // With 10 slots, 4 of them free, and 25 owed, 4 spawn and the remaining 21 are cut to
            // 10. An emitter without slots ends with no debt.
            m_emitAccumulator = std::min(m_emitAccumulator, static_cast<float>(slots));
            return;
        }
        Spawn(index, centre, random);
        m_emitAccumulator -= 1.0f;
    }
}

// The draw order of the random numbers is part of a run's sequence: keep it.
void EmitterComponent::Spawn(size_t slot, Vec2 centre, ParticleRandom& random)
{
    const float x = random.Spread(centre.x + m_offset.x, m_modPos.x);
    const float y = random.Spread(m_offset.y + centre.y, m_modPos.y);
    const float velocityX = random.Spread(m_defVel.x, m_modVel.x);
    const float velocityY = random.Spread(m_defVel.y, m_modVel.y);
    const float size = random.Spread(m_scale, m_modScale);
    // A base of 1 with a spread of 3 draws between -0.5 and 2.5; a life of 0 or less leaves the
    // slot free.
    const float life = random.Spread(m_life, m_modLife);
    Colour colour;
    colour.r = random.SpreadChannel(m_colour.r, m_modColour.r);
    colour.g = random.SpreadChannel(m_colour.g, m_modColour.g);
    colour.b = random.SpreadChannel(m_colour.b, m_modColour.b);
    colour.a = random.SpreadChannel(m_colour.a, m_modColour.a);
    // The draws are separate statements above because C++ leaves the evaluation order of arguments
    // open; drawn inside this call, the sequence could change.
    m_slots.Spawn(slot, x, y, velocityX, velocityY, size, life, colour);
}

std::vector<Particle> EmitterComponent::Particles() const
{
    std::vector<Particle> particles(m_slots.Size());
    for (size_t i = 0; i < particles.size(); ++i)
        particles[i] = m_slots.At(i);
    return particles;
}

const AnimationFrame* EmitterComponent::ClampToCurrentFrame()
{
    // The smaller of the two counts keeps the index inside m_frames when they disagree.
    const uint32_t frameCount = std::min<uint32_t>(m_animation.m_frameCount, m_animation.m_frames.size());
    if (frameCount == 0)
        return nullptr;
    // Compared unsigned so that a negative cell is out of range too.
    if (static_cast<uint32_t>(m_curr_sprite) >= frameCount)
        m_curr_sprite = 0;
    // With 4 frames, a cell of 4 or -1 has become 0 here.
    return &m_animation.m_frames[m_curr_sprite];
}

void EmitterComponent::Simulate(double dt, bool fused)
{
    if (m_animation.m_frameCount == 0)
        return;
    ClampToCurrentFrame();
    // Sorted, so the live particles are the leading slots.
    const size_t live = m_slots.SortAndAdvance(static_cast<float>(dt), m_instanceData.data(),
                                               m_instanceColours.data(), fused);
    // Counted before ageing, so a particle with 0.01 seconds left still has a draw entry after a
    // step of 0.02, while its slot is already free for the next Emit.
    m_liveCount = static_cast<int32_t>(live);
}
