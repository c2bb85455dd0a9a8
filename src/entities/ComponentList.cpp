// The one list of component classes. Each class adds its line here.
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
#include "scripts/BWPbehaviour.h"

void RegisterAllComponents()
{
    RegisterComponent<TransformComponent>("transform");
    RegisterComponent<SpriteComponent>("sprite");
    RegisterComponent<Camera>("camera");
    RegisterComponent<EmitterComponent>("particle system");
    RegisterComponent<BWPbehaviour>(BWPbehaviour::kTypeName);
    RegisterComponent<AudioComponent>("audio");
    RegisterComponent<AudioPlayer>(AudioPlayer::kTypeName);
    RegisterComponent<AABB>(AABB::kTypeName);
    RegisterComponent<BC>(BC::kTypeName);
    RegisterComponent<RigidBody>(RigidBody::kTypeName);
    RegisterComponent<AABB>(AABB::kAliasTypeName);
}
