// The one list of component classes, grouped by family. Each class adds its line to its
// group; a level names a class by the string registered here.
#include "audio/AudioComponent.h"
#include "audio/AudioPlayer.h"
#include "entities/ComponentRegistry.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/AABB.h"
#include "physics/BC.h"
#include "physics/RigidBody.h"
#include "scripts/mechanisms/BWPbehaviour.h"

void RegisterAllComponents()
{
    // Engine components.
    RegisterComponent<TransformComponent>(TransformComponent::kTypeName);
    RegisterComponent<SpriteComponent>(SpriteComponent::kTypeName);
    RegisterComponent<Camera>(Camera::kTypeName);
    RegisterComponent<EmitterComponent>(EmitterComponent::kTypeName);
    RegisterComponent<AudioComponent>(AudioComponent::kTypeName);

    // Physics. "collision mesh" is the older name of the box collider, still read.
    RegisterComponent<AABB>(AABB::kTypeName);
    RegisterComponent<BC>(BC::kTypeName);
    RegisterComponent<RigidBody>(RigidBody::kTypeName);
    RegisterComponent<AABB>(AABB::kAliasTypeName);

    // Player.

    // Camera and backgrounds.

    // Creatures.

    // Menus.

    // Level flow: exits, checkpoints, sound players.
    RegisterComponent<AudioPlayer>(AudioPlayer::kTypeName);

    // Cutscenes.

    // Weather.

    // Mechanisms.

    // Inert: levels may name it; it does nothing.
    RegisterComponent<BWPbehaviour>(BWPbehaviour::kTypeName);
}
