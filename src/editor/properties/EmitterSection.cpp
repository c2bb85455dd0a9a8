/*
 * Draws an emitter's rows in the properties panel and writes edits straight into the component.
 * Plain numbers and flags bind directly to their fields, while values with a lower limit are
 * edited in a local copy and stored only after a check. Picking an animation changes the index,
 * the copied resource and the current sprite together, so the three stay in step.
 */
#include "editor/PropertyRows.h"
#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "particles/EmitterComponent.h"
#include "resources/ResourceManager.h"

namespace
{
bool Vector3(const char* label, const char* id, Vec3& v)
{
    float values[3] = {v.x, v.y, v.z};
    if (!rows::VectorField(label, id, values, 3, 2))
        return false;
    v = {values[0], values[1], values[2]};
    return true;
}

// Edits a copy so that a rejected value never reaches the field: typing -3 over 5 returns false
// and leaves 5 in place.
bool NonNegative(const char* label, const char* id, int32_t& field)
{
    int32_t value = field;
    if (!rows::IntField(label, id, value) || value < 0)
        return false;
    field = value;
    return true;
}
} // namespace

void EmitterSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& emitter = static_cast<EmitterComponent&>(component);
    const NameList& animations = ResourceManager::Instance()->AnimationNames();
    int index = emitter.m_animationIndex;
    // The pick must lie inside the name list, because it is used right after to look up the name
    // to copy.
    if (rows::Combo("Animation", "##psselect", index, animations) && index >= 0 &&
        static_cast<size_t>(index) < animations.m_names.size())
    {
        emitter.m_animationIndex = index;
        emitter.m_animation = ResourceManager::Instance()->CopyAnimationResource(animations.m_names[index]);
        // The old sprite number belonged to the previous animation and may not exist in the new
        // one, so it starts over.
        emitter.m_curr_sprite = 0;
    }
    NonNegative("Curr sprite", "##psspritecur", emitter.m_curr_sprite);
    rows::Checkbox("Emite", "##psemitting", emitter.m_emitting);
    rows::Checkbox("Animate", "##psanimating", emitter.m_animating);
    rows::FloatField("Rate", "##psrate", emitter.m_rate);
    Vector3("Velocity", "##psdefvel", emitter.m_defVel);
    rows::FloatField("Scale", "##psdefscale", emitter.m_scale);
    sections::ColourField("Color", "Color Picker##3b", "ColPicker##4", emitter.m_colour);
    rows::FloatField("Life", "##psdeflife", emitter.m_life);
    Vector3("Position Modifier", "##psmodpos", emitter.m_modPos);
    Vector3("Velocity Modifier", "##psmodvel", emitter.m_modVel);
    rows::FloatField("Scale Modifier", "##psmodscale", emitter.m_modScale);
    sections::ColourField("Color Modifier", "Mod Color Picker##3b", "ColModPicker##4", emitter.m_modColour);
    rows::FloatField("Life  Modifier", "##psmodlife", emitter.m_modLife);
    // The row edits only this local, so anything typed into it is dropped.
    int32_t current = emitter.LiveCount();
    rows::IntField("Curr particle", "##psparticlecur", current); // a count kept by the system
    NonNegative("Max frame", "##psframemax", emitter.m_max_frames);
    NonNegative("Curr frame", "##psframecur", emitter.m_curr_frames);
    // A signed copy lets a negative entry be recognised; converted unchecked, -1 would ask for
    // 4294967295 particles.
    int32_t maxParticles = static_cast<int32_t>(emitter.MaxParticles());
    if (rows::IntField("Max particle", "##psparticlemax", maxParticles) && maxParticles >= 0)
        emitter.SetMaxParticles(static_cast<uint32_t>(maxParticles));
    Vector3("Offset", "##particleoffset", emitter.m_offset);
}
