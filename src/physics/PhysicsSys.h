#pragma once

#include "engine/SingleInstance.h"
#include "engine/Systems.h"

// Rigid bodies, colliders and the fixed physics step.
class PhysicsSys : public Systems, public SingleInstance<PhysicsSys>
{
public:
    ~PhysicsSys() override;
    void Update(double dt) override;

private:
    friend class SingleInstance<PhysicsSys>;
    PhysicsSys();
};
