/*
 * Hands a collider to the physics system's add and forget calls, and answers false to point tests
 * that no subclass overrides.
 */
#include "physics/Collider.h"

#include "core/Log.h"
#include "entities/Entity.h"
#include "entities/SystemLink.h"
#include "physics/PhysicsSys.h"

void Collider::Register()
{
    EnterSystem(this, &PhysicsSys::AddCollider);
}

void Collider::Unregister()
{
    LeaveSystem(this, &PhysicsSys::ForgetCollider);
}

bool Collider::ContainsPoint(const Vec3&) const
{
    Log("This should never come into this function.");
    Log("This function has no definition.");
    return false;
}
