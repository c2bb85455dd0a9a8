/*
 * Draws an entity's property sections from a single table that ties a type name to a header, an
 * optional check box and an optional function for the rows. DrawSections walks the table, asks the
 * entity for a component of each type and passes what it finds to DrawSection. Held types that the
 * table lacks go through the same DrawSection with an entry made on the spot. The position of an
 * entry in the table therefore decides where its section appears in the panel.
 */
#include "editor/properties/Sections.h"

#include "audio/AudioComponent.h"
#include "editor/PropertyRows.h"
#include "editor/properties/FieldSection.h"
#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/AABB.h"
#include "physics/BC.h"
#include "physics/RigidBody.h"
#include "scripts/AudioPlayer.h"
#include "scripts/camera/Background.h"
#include "scripts/camera/CameraBehaviour.h"
#include "scripts/creatures/BirdBehaviour.h"
#include "scripts/creatures/WildBoarBehaviour.h"
#include "scripts/cutscenes/ChaseBossBehaviour.h"
#include "scripts/cutscenes/Cinematic_Ending.h"
#include "scripts/cutscenes/CutScene.h"
#include "scripts/cutscenes/PanToBossDeath.h"
#include "scripts/cutscenes/PlayerCutScene.h"
#include "scripts/levelflow/CheckpointBehaviour.h"
#include "scripts/levelflow/LevelExitScript.h"
#include "scripts/levelflow/SignBehaviour.h"
#include "scripts/mechanisms/BWPbehaviour.h"
#include "scripts/mechanisms/FrozenWaterBehaviour.h"
#include "scripts/mechanisms/MovingSpikes.h"
#include "scripts/mechanisms/PlantBehaviour.h"
#include "scripts/mechanisms/PressurePlateBehaviour.h"
#include "scripts/mechanisms/TotemBehaviour.h"
#include "scripts/mechanisms/VineBridgeBehaviour.h"
#include "scripts/mechanisms/WaterBehaviour.h"
#include "scripts/menus/Button.h"
#include "scripts/menus/IntroScript.h"
#include "scripts/menus/MainMenuScript.h"
#include "scripts/menus/PauseMenuScript.h"
#include "scripts/menus/SplashScreen.h"
#include "scripts/player/HitBoxBehaviour.h"
#include "scripts/player/JumpCheckBehaviour.h"
#include "scripts/player/PlayerController.h"
#include "scripts/weather/CaveTilesBehaviour.h"
#include "scripts/weather/UIBehaviour.h"
#include "scripts/weather/WeatherBehaviour.h"

#include <cstring>
#include <imgui.h>

// The table is built on the first call and is const from then on, so references to it and the
// pointers FindSection hands out stay valid until the program ends.
const std::vector<SectionEntry>& Sections()
{
    // The type name and the rows function of an entry must belong to the same class, because the
    // functions cast the component without a check. With null rows a section shows only its
    // "Active" box. An entry with both the id and the rows null, as for BWPbehaviour, is a bare
    // header; it still matters, since without it the type would fall to the second loop of
    // DrawSections and gain an "Active" box. A type listed twice would be drawn twice.
    static const std::vector<SectionEntry> sections = {
        // Engine components.
        {TransformComponent::kTypeName, "Transform", nullptr, &TransformSection},
        {SpriteComponent::kTypeName, "Sprite data", "##activespritedata", &SpriteSection},
        {Camera::kTypeName, "Camera", "##activecamera", &CameraSection},
        {EmitterComponent::kTypeName, "Particle System", "##activeparticlesys", &EmitterSection},
        {AudioComponent::kTypeName, "Audio", "##activeaudiocomp", &AudioSection},
        // Physics.
        {AABB::kTypeName, "AABB Collider", "##activeaabbmesh", &AabbSection},
        {BC::kTypeName, "BC Collider", "##activebcmesh", &FieldSection<BC>},
        {RigidBody::kTypeName, "Rigidbody", "##activerigidbody", &FieldSection<RigidBody>},
        // Player.
        {PlayerController::kTypeName, "PlayerController", "##activeplayercontrollercomp",
         &PlayerControllerSection},
        {HitBoxBehaviour::kTypeName, "HitBoxBehaviour", "##activehitboxbehaviourcomp", nullptr},
        {JumpCheckBehaviour::kTypeName, "JumpCheckBehaviour", "##activejumpcheckbehaviourcomp", nullptr},
        // Camera and backgrounds.
        {CameraBehaviour::kTypeName, "CameraBehaviour", "##activecamerabehaviourcomp",
         &FieldSection<CameraBehaviour>},
        {Background::kTypeName, "Background", "##activebackgroundcomp", &FieldSection<Background>},
        // Creatures.
        {WildBoarBehaviour::kTypeName, "WildBoarBehaviour", "##activewildboarbehaviourcomp",
         &WildBoarSection},
        {BirdBehaviour::kTypeName, "BirdBehaviour", "##activebirdbehaviourcomp", &BirdSection},
        // Menus.
        {Button::kTypeName, "Button", "##activebuttoncomp", &FieldSection<Button>},
        {MainMenuScript::kTypeName, "MainMenuScript", "##activemainmenuscriptcomp", nullptr},
        {PauseMenuScript::kTypeName, "PauseMenuScript", "##activepausemenuscriptcomp", nullptr},
        {SplashScreen::kTypeName, "SplashScreen", "##activesplashscreencomp", nullptr},
        {IntroScript::kTypeName, "IntroScript", "##activeintroscriptcomp", nullptr},
        // Level flow: exits, checkpoints, sound players.
        {AudioPlayer::kTypeName, "AudioPlayer", "##activeaudioplayercomp", nullptr},
        {LoadLevel1Script::kTypeName, "LoadLevel1Script", "##activeloadlevel1scriptcomp", nullptr},
        {LoadLevel2Script::kTypeName, "LoadLevel2Script", "##activeloadlevel2scriptcomp", nullptr},
        {LoadLevel3Script::kTypeName, "LoadLevel3Script", "##activeloadlevel3scriptcomp", nullptr},
        {LoadLevel4Script::kTypeName, "LoadLevel4Script", "##activeloadlevel4scriptcomp", nullptr},
        {LoadLevelEnd::kTypeName, "LoadLevelEnd", "##activeloadlevelendcomp", nullptr},
        {CheckpointBehaviour::kTypeName, "CheckpointBehaviour", "##activecheckpointbehaviourcomp", nullptr},
        // Cutscenes.
        {CutScene::kTypeName, "Cinematic", "##activecinematiccomp", &FieldSection<CutScene>},
        {PlayerCutScene::kTypeName, "PlayerCutScene", "##activeplayercutscenecomp", nullptr},
        {Cinematic_Ending::kTypeName, "Cinematic_Ending", "##activecinematicendingcomp", nullptr},
        {ChaseBossBehaviour::kTypeName, "ChaseBossBehaviour", "##activechasebossbehaviourcomp", nullptr},
        {PanToBossDeath::kTypeName, "PanToBossDeath", "##activepantobossdeathcomp", nullptr},
        // Weather.
        {WeatherBehaviour::kTypeName, "WeatherBehaviour", "##activeweatherbehaviourcomp", nullptr},
        {UIBehaviour::kTypeName, "UIBehaviour", "##activeuibehaviourcomp", nullptr},
        {CaveTilesBehaviour::kTypeName, "cavetilebehaviour", "##activecavetilebehaviourcomp", nullptr},
        // Mechanisms.
        {WaterBehaviour::kTypeName, "WaterBehaviour", "##activewaterbehaviourcomp",
         &FieldSection<WaterBehaviour>},
        {FrozenWaterBehaviour::kTypeName, "FrozenWaterBehaviour", "##activefrozenwaterbehaviourcomp",
         nullptr},
        {VineBridgeBehaviour::kTypeName, "VineBridgeBehaviour", nullptr, &FieldSection<VineBridgeBehaviour>},
        {PlantBehaviour::kTypeName, "PlantBehaviour", "##activeplantbehaviourcomp", nullptr},
        {MovingSpikes::kTypeName, "MovingSpikes", "##activemovingspikescomp", nullptr},
        {PressurePlateBehaviour::kTypeName, "PressurePlateBehaviour", "##activepressureplatebehaviourcomp",
         nullptr},
        {TotemBehaviour::kTypeName, "TotemBehaviour", "##activetotembehaviourcomp", nullptr},
        {SignBehaviour::kTypeName, "Sign", "##activesignbehaviourcomp", &FieldSection<SignBehaviour>},
        // Inert.
        {BWPbehaviour::kTypeName, "BWPbehaviour", nullptr, nullptr},
    };
    return sections;
}

// A linear search that compares the characters, not the pointers, so a name built at run time
// matches too. `typeName` must not be null, as strcmp reads it. If a type were listed twice, the
// first entry would win.
const SectionEntry* FindSection(const char* typeName)
{
    for (const SectionEntry& entry : Sections())
        if (std::strcmp(entry.typeName, typeName) == 0)
            return &entry;
    // DrawSections relies on this null to spot the held types that need a section made for them.
    return nullptr;
}

namespace
{
// Draws one section. The rows function runs only while the header is open, so nothing that must
// happen every frame can depend on it.
void DrawSection(const SectionEntry& entry, Entity& entity, GameComponent& component,
                 const SectionContext& context)
{
    // The type name becomes part of the ids of the widgets inside. The entries made in
    // DrawSections all use "##active", so without this their check boxes would share one id.
    ImGui::PushID(entry.typeName);
    if (ImGui::CollapsingHeader(entry.title))
    {
        // The box writes to this component's m_enabled alone; the other selected entities keep
        // theirs, even with "Modify All" on.
        if (entry.activeId)
            rows::Checkbox("Active", entry.activeId, component.m_enabled);
        // `context` is passed through untouched; whether an edit reaches the rest of the selection
        // is up to the rows function.
        if (entry.rows)
            entry.rows(entity, component, context);
    }
    // Outside the `if`, because the push above also happens for a closed header and ImGui needs
    // the two to balance.
    ImGui::PopID();
}
} // namespace

// Two passes that together show each held component or script. The second one builds a temporary
// entry whose strings point into the container's own key, which is enough because DrawSection uses
// them only during the call. Both containers are being iterated at that point, so drawing must not
// add or remove components; with null rows, only the check box can change anything.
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
