#include "particles/EmitterComponent.h"

#include "core/Log.h"
#include "entities/Entity.h"
#include "entities/SystemLink.h"
#include "entities/TransformComponent.h"
#include "entities/XmlValues.h"
#include "particles/ParticleRandom.h"
#include "particles/ParticleSys.h"
#include "resources/ResourceManager.h"

#include <algorithm>
#include <string>

namespace
{
constexpr size_t kFloatsPerInstance = 4;
constexpr size_t kBytesPerColour = 4;

using ChannelNames = const char* [4];
constexpr ChannelNames kColourNames = {"red", "green", "blue", "alpha"};
constexpr ChannelNames kSpreadNames = {"modRed", "modGreen", "modBlue", "modAlpha"};

void WriteUnsigned(pugi::xml_node component, const char* name, uint32_t value)
{
    component.append_attribute(name).set_value(value);
}

// Channels are read as unsigned integers keeping the low 8 bits.
Colour ReadColour(pugi::xml_node component, const ChannelNames& names)
{
    auto channel = [&](int i)
    { return static_cast<uint8_t>(component.attribute(names[i]).as_uint() & 0xFF); };
    return {channel(0), channel(1), channel(2), channel(3)};
}

void WriteColour(pugi::xml_node component, const ChannelNames& names, const Colour& colour)
{
    const uint8_t channels[] = {colour.r, colour.g, colour.b, colour.a};
    for (int i = 0; i < 4; ++i)
        WriteUnsigned(component, names[i], channels[i]);
}

// Counters are signed in memory but saved unsigned; reading casts back, so -1 survives.
void WriteCounter(pugi::xml_node component, const char* name, int32_t value)
{
    WriteUnsigned(component, name, static_cast<uint32_t>(value));
}

int32_t ReadCounter(const pugi::xml_attribute& attribute)
{
    return static_cast<int32_t>(attribute.as_uint());
}

int32_t AnimationNameIndex(const std::string& name)
{
    const std::vector<std::string>& names = ResourceManager::Instance()->AnimationNames().m_names;
    const auto found = std::find(names.begin(), names.end(), name);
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

void EmitterComponent::Deserialize(pugi::xml_node component)
{
    ReadEnabled(component);
    m_scale = ReadFloat(component.attribute("scale"));
    const uint32_t maxParticles = component.attribute("max_particle").as_uint();
    m_curr_sprite = ReadCounter(component.attribute("curr_sprite"));
    m_curr_frames = ReadCounter(component.attribute("curr_frames"));
    m_max_frames = ReadCounter(component.attribute("max_frames"));
    m_emitting = ReadBool(component.attribute("emitting"));
    m_animating = ReadBool(component.attribute("animating"));
    const std::string animationName = component.attribute("animation_name").value();
    m_animation = ResourceManager::Instance()->CopyAnimationKeepingName(animationName);
    m_animationIndex = AnimationNameIndex(m_animation.m_name);
    m_rate = ReadFloat(component.attribute("rate"));
    m_colour = ReadColour(component, kColourNames);
    m_life = ReadFloat(component.attribute("life"));
    m_modScale = ReadFloat(component.attribute("modScale"));
    m_modColour = ReadColour(component, kSpreadNames);
    m_modLife = ReadFloat(component.attribute("modLife"));
    m_defVel = ReadVec3(component.child("defVel"));
    m_modPos = ReadVec3(component.child("modPos"));
    m_modVel = ReadVec3(component.child("modVel"));
    m_offset = ReadVec3(component.child("offset"), "offset_x", "offset_y", "offset_z");
    m_emitAccumulator = 0.0f;
    SetMaxParticles(maxParticles);
}

void EmitterComponent::Serialize(pugi::xml_node parent) const
{
    pugi::xml_node component = AppendComponentElement(parent);
    WriteFloat(component.append_attribute("scale"), m_scale);
    WriteUnsigned(component, "max_particle", m_max_particle);
    WriteCounter(component, "curr_sprite", m_curr_sprite);
    WriteCounter(component, "curr_frames", m_curr_frames);
    WriteCounter(component, "max_frames", m_max_frames);
    WriteBool(component.append_attribute("emitting"), m_emitting);
    WriteBool(component.append_attribute("animating"), m_animating);
    component.append_attribute("animation_name").set_value(m_animation.m_name.c_str());
    WriteFloat(component.append_attribute("rate"), m_rate);
    WriteColour(component, kColourNames, m_colour);
    WriteFloat(component.append_attribute("life"), m_life);
    WriteFloat(component.append_attribute("modScale"), m_modScale);
    WriteColour(component, kSpreadNames, m_modColour);
    WriteFloat(component.append_attribute("modLife"), m_modLife);
    WriteVec3(component.append_child("defVel"), m_defVel);
    WriteVec3(component.append_child("modPos"), m_modPos);
    WriteVec3(component.append_child("modVel"), m_modVel);
    WriteVec3(component.append_child("offset"), m_offset, "offset_x", "offset_y", "offset_z");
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
    m_emitAccumulator += static_cast<float>(m_rate * dt);
    const Vec2 centre = OwnerPosition();
    const size_t slots = m_slots.Size();
    // Live slots are skipped in one search: the debt does not change while skipping.
    for (size_t index = 0; m_emitAccumulator > 1.0f; ++index)
    {
        index = m_slots.FirstFree(index);
        if (index == slots)
        {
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
    const float life = random.Spread(m_life, m_modLife);
    Colour colour;
    colour.r = random.SpreadChannel(m_colour.r, m_modColour.r);
    colour.g = random.SpreadChannel(m_colour.g, m_modColour.g);
    colour.b = random.SpreadChannel(m_colour.b, m_modColour.b);
    colour.a = random.SpreadChannel(m_colour.a, m_modColour.a);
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
    const uint32_t frameCount = std::min<uint32_t>(m_animation.m_frameCount, m_animation.m_frames.size());
    if (frameCount == 0)
        return nullptr;
    // Compared unsigned so that a negative cell is out of range too.
    if (static_cast<uint32_t>(m_curr_sprite) >= frameCount)
        m_curr_sprite = 0;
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
    m_liveCount = static_cast<int32_t>(live);
}
