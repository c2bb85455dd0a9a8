#pragma once

#include "engine/SingleInstance.h"
#include "engine/Systems.h"

// The OpenGL renderer.
class GraphicsSys : public Systems, public SingleInstance<GraphicsSys>
{
public:
    ~GraphicsSys() override;
    void Update(double dt) override;
    // Empties every component table (the factory calls it once all entities are gone).
    void ClearComponentTables();
    void LoadShaders();
    void Resize();

private:
    friend class SingleInstance<GraphicsSys>;
    GraphicsSys();
};
