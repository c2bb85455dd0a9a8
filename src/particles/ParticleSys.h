#pragma once

#include "engine/SingleInstance.h"
#include "engine/Systems.h"

// Particle emitters and their instanced renderer.
class ParticleSys : public Systems, public SingleInstance<ParticleSys>
{
public:
    ~ParticleSys() override;
    void Update(double dt) override;
    void LoadShader();

private:
    friend class SingleInstance<ParticleSys>;
    ParticleSys();
};
