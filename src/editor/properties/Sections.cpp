/*
 * Holds the table of property sections and draws the ones an entity needs. DrawSections first
 * walks the table, asking the entity for each listed type, then walks the entity's own components
 * and scripts to pick up types the table lacks. Both passes end in DrawSection, which draws the
 * header, the optional "Active" box and the optional rows.
 */
#include "editor/properties/Sections.h"

#include "audio/AudioComponent.h"
#include "audio/AudioPlayer.h"
#include "editor/PropertyRows.h"
#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/AABB.h"
#include "physics/BC.h"
#include "physics/RigidBody.h"
#include "scripts/mechanisms/BWPbehaviour.h"

#include <cstring>
#include <imgui.h>

const std::vector<SectionEntry>& Sections()
{
    // Built on the first call and kept for the whole run, so the entry pointers FindSection
    // returns stay valid. The order here is the order of the headers in the panel.
    static const std::vector<SectionEntry> sections = {
        // Engine components.
        {TransformComponent::kTypeName, "Transform", nullptr, &TransformSection},
        {SpriteComponent::kTypeName, "Sprite data", "##activespritedata", nullptr},
        {Camera::kTypeName, "Camera", "##activecamera", nullptr},
        {EmitterComponent::kTypeName, "Particle System", "##activeparticlesys", nullptr},
        {AudioComponent::kTypeName, "Audio", "##activeaudiocomp", nullptr},
        // Physics.
        {AABB::kTypeName, "AABB Collider", "##activeaabbmesh", nullptr},
        {BC::kTypeName, "BC Collider", "##activebcmesh", nullptr},
        {RigidBody::kTypeName, "Rigidbody", "##activerigidbody", nullptr},
        // Player.
        // Camera and backgrounds.
        // Creatures.
        // Menus.
        // Level flow: exits, checkpoints, sound players.
        {AudioPlayer::kTypeName, "AudioPlayer", "##activeaudioplayercomp", nullptr},
        // Cutscenes.
        // Weather.
        // Mechanisms.
        // Inert.
        {BWPbehaviour::kTypeName, "BWPbehaviour", nullptr, nullptr},
    };
    return sections;
}

// Compares the text rather than the pointers, since DrawSections passes names held by the entity's
// own maps.
const SectionEntry* FindSection(const char* typeName)
{
    for (const SectionEntry& entry : Sections())
        if (std::strcmp(entry.typeName, typeName) == 0)
            return &entry;
    return nullptr;
}

namespace
{
// The entry is used only during the call, which lets DrawSections pass a temporary one for a type
// without a table entry.
void DrawSection(const SectionEntry& entry, Entity& entity, GameComponent& component,
                 const SectionContext& context)
{
    // Scopes the widget ids by type name, so that sections sharing an id such as "##active" do not
    // clash. PopID has to run for a collapsed header too, which is why it sits outside the if.
    ImGui::PushID(entry.typeName);
    if (ImGui::CollapsingHeader(entry.title))
    {
        if (entry.activeId)
            rows::Checkbox("Active", entry.activeId, component.m_enabled);
        if (entry.rows)
            entry.rows(entity, component, context);
    }
    ImGui::PopID();
}
} // namespace

void DrawSections(Entity& entity, const SectionContext& context)
{
    // In table order, which puts the components before the scripts.
    for (const SectionEntry& entry : Sections())
        if (GameComponent* component = entity.GetComponent(entry.typeName))
            DrawSection(entry, entity, *component, context);
    // A class registered without a table entry still shows, under its type name.
    for (auto* held : {&entity.m_components, &entity.m_scripts})
        for (auto& [typeName, component] : *held)
            if (!FindSection(typeName.c_str()))
                DrawSection(SectionEntry{typeName.c_str(), typeName.c_str(), "##active", nullptr}, entity,
                            *component, context);
}
