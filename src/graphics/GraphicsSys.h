#pragma once

#include "engine/SingleInstance.h"
#include "engine/Systems.h"

// The OpenGL renderer.
class GraphicsSys : public Systems, public SingleInstance<GraphicsSys>
{
public:
    ~GraphicsSys() override;
    void Update(double dt) override;
    void LoadShaders();
    void Resize();

private:
    friend class SingleInstance<GraphicsSys>;
    GraphicsSys();
};
