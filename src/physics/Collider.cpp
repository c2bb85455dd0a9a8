#include "physics/Collider.h"

#include "engine/Log.h"
#include "entities/Entity.h"
#include "physics/PhysicsSys.h"

void Collider::Register()
{
    if (m_owner)
        PhysicsSys::Instance()->AddCollider(this);
}

void Collider::Unregister()
{
    if (m_owner && PhysicsSys::HasInstance())
        PhysicsSys::Instance()->ForgetCollider(this);
}

bool Collider::ContainsPoint(const Vec3&) const
{
    Log("This should never come into this function.");
    Log("This function has no definition.");
    return false;
}
