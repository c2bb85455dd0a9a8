/*
 * Turns a camera's size, zoom and owner position into the matrices that draws use, and converts
 * points between window and world. The camera stores no position: it is read from the owner's
 * transform, so a move writes the transform first and then rebuilds the view. New sizes, planes or
 * m_Scale reach the projection only when UpdateMatrices runs, which the renderer's
 * UpdateProjection does for the active camera alone. The renderer holds plain pointers to cameras,
 * so destruction must take this one out of its list.
 */
#include "graphics/Camera.h"

#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "graphics/GraphicsSys.h"

Camera::Camera() : ComponentClass(ComponentKind::Camera, kTypeName) {}

Camera::~Camera()
{
    // Detached cameras never unregister; the renderer must not keep pointing at one.
    Unregister();
}

void Camera::Register()
{
    GraphicsSys::Instance()->RegisterCamera(this);
}

void Camera::Unregister()
{
    // A camera may go after the renderer has gone; then there is no list left to leave.
    if (GraphicsSys::HasInstance())
        GraphicsSys::Instance()->UnregisterCamera(this);
}

void Camera::Deserialize(pugi::xml_node component)
{
    ReadEnabled(component);
}

void Camera::Serialize(pugi::xml_node parent) const
{
    AppendComponentElement(parent).append_child("camera");
}

TransformComponent* Camera::Transform() const
{
    return m_owner ? m_owner->GetComponent<TransformComponent>() : nullptr;
}

Vec3 Camera::Position() const
{
    const TransformComponent* transform = Transform();
    return transform ? transform->m_position : Vec3{};
}

void Camera::UpdateMatrices()
{
    m_projection = mat4::Identity();
    // Indices are column, then row. At width 1920 and m_Scale 1, x = 960 gives 960 * 2 / 1920 = 1,
    // the right edge; at m_Scale 2 that edge lies at 1920.
    mat4::At(m_projection, 0, 0) = 2.0f / (m_width * m_Scale);
    mat4::At(m_projection, 1, 1) = 2.0f / (m_height * m_Scale);
    mat4::At(m_projection, 2, 2) = -2.0f / (m_far - m_near);
    mat4::At(m_projection, 3, 2) = (m_near + m_far) / (m_near - m_far);
    UpdateView();
}

void Camera::UpdateView()
{
    m_view = mat4::LookAt({0.0f, 0.0f, m_Scale}, {0.0f, 0.0f, 0.0f}, m_up);
    if (!m_owner)
        return;
    const Vec3 position = Position();
    // The eye looks straight along z, so x and y stay unrotated and the translation can be written
    // directly. An owner at (300, 50) gives (-300, -50), which brings that point to the centre.
    mat4::At(m_view, 3, 0) = -position.x;
    mat4::At(m_view, 3, 1) = -position.y;
}

void Camera::SetPosition(float x, float y, float z)
{
    if (TransformComponent* transform = Transform())
        transform->SetPosition(x, y, z);
    UpdateView();
}

void Camera::MoveTo(float x, float y, float z)
{
    SetPosition(x, y, z);
    GraphicsSys::Instance()->UpdateProjection();
}

void Camera::Reset()
{
    SetPosition(0.0f, 0.0f, 0.0f);
    m_Scale = 1.0f;
    GraphicsSys::Instance()->UpdateProjection();
}

void Camera::DrawBounds() const
{
    const GameComponent* script = m_owner ? m_owner->GetComponent("camerabehaviour") : nullptr;
    // The cast of a null script is null too, so this one test covers no owner, no script and a
    // script without limits.
    const auto* source = dynamic_cast<const CameraLimitsSource*>(script);
    if (!source)
        return;
    const Colour yellow{255, 255, 0, 255};
    for (const LineSegment& line : BoundsLines(source->GetCameraLimits()))
        GraphicsSys::Instance()->DrawDebugLine(line.from, line.to, yellow, 0.0f);
}

std::array<LineSegment, 4> Camera::BoundsLines(const CameraLimits& limits) const
{
    // A tenth of the visible width and height beyond each limit.
    const float mx = m_width * 0.5f * m_Scale * 0.2f;
    // At height 1080 and m_Scale 1 this is 540 * 0.2 = 108 units.
    const float my = m_height * 0.5f * m_Scale * 0.2f;
    const float left = limits.left - mx;
    const float right = limits.right + mx;
    const float bottom = limits.bottom - my;
    const float top = limits.top + my;
    return {{{{left, bottom, 0.0f}, {right, bottom, 0.0f}},
             {{left, top, 0.0f}, {right, top, 0.0f}},
             {{left, top, 0.0f}, {left, bottom, 0.0f}},
             {{right, top, 0.0f}, {right, bottom, 0.0f}}}};
}

Vec2 Camera::WorldToWindow(float x, float y, float clientWidth, float clientHeight) const
{
    const Vec3 position = Position();
    // Keeps a zero scale from dividing by zero and a negative one from mirroring the text's place.
    const float scale = m_Scale > 0.0f ? m_Scale : 1.0f;
    return {(x - position.x) / scale + clientWidth * 0.5f, (y - position.y) / scale + clientHeight * 0.5f};
}

Vec2 Camera::ScreenToWorld(float mx, float my, float clientWidth, float clientHeight) const
{
    const Vec3 position = Position();
    // Window y runs down and world y up, hence the swapped subtraction: with height 1080, m_Scale
    // 1 and the camera at y 0, my = 0 gives 540. WorldToWindow measures y from the bottom, so the
    // two are not inverses without a flip.
    return {(mx - clientWidth * 0.5f) * m_Scale + position.x,
            (clientHeight * 0.5f - my) * m_Scale + position.y};
}
