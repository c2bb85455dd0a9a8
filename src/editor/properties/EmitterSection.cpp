/*
 * Draws the particle emitter's rows: its animation, its field list, the live particle count and
 * the particle limit.
 */
#include "editor/FieldRows.h"
#include "editor/PropertyRows.h"
#include "editor/properties/Sections.h"
#include "particles/EmitterComponent.h"
#include "resources/ResourceManager.h"

void EmitterSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& emitter = static_cast<EmitterComponent&>(component);
    const NameList& animations = ResourceManager::Instance()->AnimationNames();
    int index = emitter.m_animationIndex;
    // The index is checked against the list before it is stored and used to look up the name.
    if (rows::Combo("Animation", "##psselect", index, animations) && index >= 0 &&
        static_cast<size_t>(index) < animations.m_names.size())
    {
        emitter.m_animationIndex = index;
        emitter.m_animation = ResourceManager::Instance()->CopyAnimationResource(animations.m_names[index]);
        // The old sprite index belonged to the previous animation, so the new one starts from 0.
        emitter.m_curr_sprite = 0;
    }
    field_rows::Draw(EmitterComponent::Fields(), emitter);
    int32_t current = emitter.LiveCount();
    // The row edits a local copy and its result is ignored, so typing here changes nothing.
    rows::IntField("Curr particle", "##psparticlecur", current); // a count kept by the system
    int32_t maxParticles = static_cast<int32_t>(emitter.MaxParticles());
    // Without the sign check, -1 would become 4294967295 in the unsigned cast.
    if (rows::IntField("Max particle", "##psparticlemax", maxParticles) && maxParticles >= 0)
        emitter.SetMaxParticles(static_cast<uint32_t>(maxParticles));
}
