#pragma once

#include "engine/SingleInstance.h"
#include "engine/Systems.h"

#include <cstdint>
#include <map>

class TransformComponent;

// Rigid bodies, colliders and the fixed physics step.
class PhysicsSys : public Systems, public SingleInstance<PhysicsSys>
{
public:
    ~PhysicsSys() override;
    void Update(double dt) override;
    // Empties every component table (the factory calls it once all entities are gone).
    void ClearComponentTables();

    // Attached transforms by owner id (entered and removed by the transforms themselves).
    std::multimap<int32_t, TransformComponent*> m_transforms;
    // Forgets the last step's contacts (level unloading).
    void ClearContacts() {}

private:
    friend class SingleInstance<PhysicsSys>;
    PhysicsSys();
};
