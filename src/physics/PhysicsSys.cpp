#include "physics/PhysicsSys.h"

PhysicsSys::PhysicsSys() : Systems("PhysicsSys") {}

PhysicsSys::~PhysicsSys() = default;

void PhysicsSys::Update(double) {}

void PhysicsSys::ClearComponentTables()
{
    m_transforms.clear();
}
