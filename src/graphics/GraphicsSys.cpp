#include "graphics/GraphicsSys.h"

#include "engine/Globals.h"
#include "entities/Entity.h"
#include "graphics/Camera.h"
#include "graphics/SpriteComponent.h"

#include <algorithm>

GraphicsSys::GraphicsSys() : Systems("Graphics") {}

GraphicsSys::~GraphicsSys() = default;

void GraphicsSys::Update(double) {}

void GraphicsSys::LoadShaders() {}

void GraphicsSys::Resize() {}

void GraphicsSys::Resize(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0)
        return;
    m_width = width;
    m_height = height;
    for (Camera* camera : m_cameras)
    {
        camera->m_width = static_cast<float>(width);
        camera->m_height = static_cast<float>(height);
    }
    UpdateProjection();
}

void GraphicsSys::UpdateProjection()
{
    if (!m_activeCamera)
        return;
    m_zoom = m_activeCamera->m_Scale;
    m_activeCamera->UpdateMatrices();
}

void GraphicsSys::ClearComponentTables()
{
    m_layers.clear();
    m_cameras.clear();
    m_activeCamera = nullptr;
    m_editorCamera = nullptr;
}

void GraphicsSys::RegisterSprite(SpriteComponent* sprite)
{
    if (!sprite || !sprite->m_owner)
        return;
    Layer& layer = m_layers[sprite->m_layer];
    const auto [first, last] = layer.equal_range(sprite->m_owner->m_uid);
    if (std::none_of(first, last, [sprite](const auto& entry) { return entry.second == sprite; }))
        layer.emplace(sprite->m_owner->m_uid, sprite);
}

void GraphicsSys::UnregisterSprite(SpriteComponent* sprite)
{
    if (!sprite || !sprite->m_owner)
        return;
    const auto found = m_layers.find(sprite->m_layer);
    if (found == m_layers.end())
        return;
    Layer& layer = found->second;
    // Only this sprite's entry: ids restart per level, so a kept entity may share its id.
    const auto [first, last] = layer.equal_range(sprite->m_owner->m_uid);
    for (auto entry = first; entry != last;)
        entry = entry->second == sprite ? layer.erase(entry) : std::next(entry);
}

void GraphicsSys::ChangeLayer(SpriteComponent* sprite, uint32_t layer)
{
    if (!sprite || sprite->m_layer == layer)
        return;
    UnregisterSprite(sprite);
    sprite->m_layer = layer;
    RegisterSprite(sprite);
}

void GraphicsSys::RegisterCamera(Camera* camera)
{
    if (camera && std::find(m_cameras.begin(), m_cameras.end(), camera) == m_cameras.end())
        m_cameras.push_back(camera);
}

void GraphicsSys::UnregisterCamera(Camera* camera)
{
    std::erase(m_cameras, camera);
    if (m_activeCamera == camera)
        m_activeCamera = nullptr;
    if (m_editorCamera == camera)
        m_editorCamera = nullptr;
}

void GraphicsSys::SetActiveCamera(Camera* camera)
{
    if (camera)
        RegisterCamera(camera);
    m_activeCamera = camera ? camera : m_editorCamera;
    if (m_activeCamera)
        m_activeCamera->UpdateMatrices();
}

void GraphicsSys::SetMask(const std::string&) {}

void GraphicsSys::SetScreenTint(float r, float g, float b, float a)
{
    m_screenTint[0] = r;
    m_screenTint[1] = g;
    m_screenTint[2] = b;
    m_screenTint[3] = a;
}

bool GraphicsSys::Fade(float transitionTimer, bool)
{
    if (m_fadeArmed)
    {
        m_fadeDuration = kFadeSeconds;
        m_fadeArmed = false;
    }
    if (m_fadeDuration > transitionTimer)
        return false;
    m_fadeArmed = true;
    return true;
}

Shader& GraphicsSys::NamedShader(const std::string& name)
{
    return m_namedShaders[name];
}

void GraphicsSys::DrawDebugShape(Vec2, Vec2, int, int) {}

void GraphicsSys::DrawDebugLine(Vec3, Vec3, Colour, float) {}

void GraphicsSys::DrawDebugBox(Vec2, Vec2, float, Colour) {}

void GraphicsSys::DrawScreenText(const ScreenText& text)
{
    m_queuedText.push_back(text);
}
