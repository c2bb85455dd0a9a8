#pragma once

#include "engine/SingleInstance.h"
#include "engine/Systems.h"

// Owns every live entity; reads and writes level, archetype and tag files.
class FactorySys : public Systems, public SingleInstance<FactorySys>
{
public:
    ~FactorySys() override;
    void Update(double dt) override;

private:
    friend class SingleInstance<FactorySys>;
    FactorySys();
};
