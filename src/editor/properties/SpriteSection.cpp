/*
 * Draws the sprite's rows: adding and removing animations, its layer, the current animation and
 * the field list. Adding or removing changes m_animations, and the name list behind the combos is
 * rebuilt straight after so that positions in both agree.
 */
#include "editor/FieldRows.h"
#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "resources/ResourceManager.h"

#include <imgui.h>

void SpriteSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& sprite = static_cast<SpriteComponent&>(component);
    const NameList& all = ResourceManager::Instance()->AnimationNames();

    int& toAdd = sections::Picked("##animtoadd", all.m_names.size());
    rows::Combo("Add Animations", "##animtoadd", toAdd, all);
    ImGui::SameLine();
    if (ImGui::Button(" Add Animation  ") && !all.Empty())
    {
        sprite.m_animations.push_back(ResourceManager::Instance()->CopyAnimationResource(all.m_names[toAdd]));
        sprite.RebuildAnimationNameList();
    }

    // Counted after the add button, so an animation added in this frame is included.
    const size_t held = sprite.m_animations.size();
    int& toRemove = sections::Picked("##animtorm", held);
    rows::Combo("Rm Animations ", "##animtorm", toRemove, sprite.m_animationNameList);
    ImGui::SameLine();
    // With no animations held, 0 < 0 fails and nothing is erased.
    if (ImGui::Button("Remove Animation") && static_cast<size_t>(toRemove) < held)
    {
        sprite.m_animations.erase(sprite.m_animations.begin() + toRemove);
        sprite.RebuildAnimationNameList();
        // Removing the last of three while it is current leaves index 2 against a size of 2, so it
        // returns to 0.
        if (sprite.m_currAnim >= sprite.m_animations.size())
            sprite.m_currAnim = 0;
    }

    // The layer is changed through GraphicsSys, not by writing m_layer here; negative input is
    // ignored.
    int32_t layer = static_cast<int32_t>(sprite.m_layer);
    if (rows::IntField("Layer", "##animlayer", layer) && layer >= 0)
        GraphicsSys::Instance()->ChangeLayer(&sprite, static_cast<uint32_t>(layer));

    sections::ComboField("Curr animation", "##animselect", sprite.m_currAnim,
                         sprite.m_animationNameList.ComboItems());
    field_rows::Draw(SpriteComponent::Fields(), sprite);
}
