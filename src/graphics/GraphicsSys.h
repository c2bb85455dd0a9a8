#pragma once

#include "engine/SingleInstance.h"
#include "engine/Systems.h"

class Camera;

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

    // The camera every draw uses; null selects the editor's own camera.
    void SetActiveCamera(Camera* camera);
    Camera* GetActiveCamera() const { return m_activeCamera; }
    // One step of the current fade phase of a level change; true when the phase is over.
    bool Fade();

private:
    friend class SingleInstance<GraphicsSys>;
    GraphicsSys();

    Camera* m_activeCamera = nullptr;
    bool m_fadeArmed = true;
    float m_fadeDuration = 0.0f;
};
