#include "graphics/GraphicsSys.h"

#include "scripts/GameLogic.h"

GraphicsSys::GraphicsSys() : Systems("Graphics") {}

GraphicsSys::~GraphicsSys() = default;

void GraphicsSys::Update(double) {}

void GraphicsSys::LoadShaders() {}

void GraphicsSys::Resize() {}

void GraphicsSys::ClearComponentTables() {}

void GraphicsSys::SetActiveCamera(Camera* camera)
{
    m_activeCamera = camera;
}

bool GraphicsSys::Fade()
{
    if (m_fadeArmed)
    {
        m_fadeDuration = 2.0f;
        m_fadeArmed = false;
    }
    if (m_fadeDuration > GameLogic::Instance()->TransitionTimer())
        return false;
    m_fadeArmed = true;
    return true;
}
