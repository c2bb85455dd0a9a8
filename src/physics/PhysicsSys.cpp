#include "physics/PhysicsSys.h"

PhysicsSys::PhysicsSys() : Systems("PhysicsSys") {}

PhysicsSys::~PhysicsSys() = default;

void PhysicsSys::Update(double) {}
