// The engine's own component classes, grouped by family; the game's scripts have their own
// list (game/GameScripts.cpp). A level names a class by the string registered here.
#include "audio/AudioComponent.h"
#include "entities/ComponentRegistry.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/AABB.h"
#include "physics/BC.h"
#include "physics/RigidBody.h"
#include "scripts/AudioPlayer.h"

void RegisterEngineComponents()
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

    // Sound players: ambience and music looped from the start of a level.
    RegisterComponent<AudioPlayer>(AudioPlayer::kTypeName);
}
