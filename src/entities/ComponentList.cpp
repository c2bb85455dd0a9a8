// The one list of component classes. Each class adds its line here.
#include "entities/ComponentRegistry.h"
#include "entities/TransformComponent.h"
#include "physics/AABB.h"
#include "physics/BC.h"
#include "physics/RigidBody.h"

void RegisterAllComponents()
{
    RegisterComponent<TransformComponent>("transform");
    RegisterComponent<AABB>(AABB::kTypeName);
    RegisterComponent<BC>(BC::kTypeName);
    RegisterComponent<RigidBody>(RigidBody::kTypeName);
    RegisterComponent<AABB>(AABB::kAliasTypeName);
}
