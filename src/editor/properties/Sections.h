#pragma once

#include <vector>

class Entity;
class GameComponent;

// What a section needs besides its own component: the entities the editor has
// selected and whether the rows marked for it act on all of them ("Modify All trans").
struct SectionContext
{
    const std::vector<Entity*>& selection;
    bool modifyAll = false;
};

// One collapsing header of the properties panel for one component or script.
using SectionFunction = void (*)(Entity& entity, GameComponent& component, const SectionContext& context);

struct SectionEntry
{
    const char* typeName; // the registered type name (ComponentList.cpp, game/GameScripts.cpp)
    const char* title;    // the header
    const char* activeId; // id of the "Active" check box; null: the section has none
    SectionFunction rows; // the rows after "Active"; null until the section is written
};

// The table of every section, grouped as the registration lists are (ComponentList.cpp,
// game/GameScripts.cpp).
const std::vector<SectionEntry>& Sections();
// The table entry for `typeName`; null when there is none.
const SectionEntry* FindSection(const char* typeName);

// The section of every component and script `entity` holds, in table order.
void DrawSections(Entity& entity, const SectionContext& context);

// Sections with rows of their own besides their field list (<Name>Section.cpp); a section that is
// only its class's field list is FieldSection<Class> (FieldSection.h).
void TransformSection(Entity& entity, GameComponent& component, const SectionContext& context);
void SpriteSection(Entity& entity, GameComponent& component, const SectionContext& context);
void CameraSection(Entity& entity, GameComponent& component, const SectionContext& context);
void EmitterSection(Entity& entity, GameComponent& component, const SectionContext& context);
void AudioSection(Entity& entity, GameComponent& component, const SectionContext& context);
void AabbSection(Entity& entity, GameComponent& component, const SectionContext& context);
void PlayerControllerSection(Entity& entity, GameComponent& component, const SectionContext& context);
void WildBoarSection(Entity& entity, GameComponent& component, const SectionContext& context);
void BirdSection(Entity& entity, GameComponent& component, const SectionContext& context);
