#include "editor/PropertyRows.h"
#include "editor/properties/CameraPlanes.h"
#include "editor/properties/Sections.h"
#include "graphics/Camera.h"

#include <numbers>

void CameraSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& camera = static_cast<Camera&>(component);
    const float z = camera.Position().z;
    bool changed = false;

    // The planes are typed as distances (from the camera, and past the near plane), so
    // the fields show them that way and their - and + buttons step the distance.
    float nearDistance = z - camera.m_near;
    if (rows::FloatField("Near Plane", "##nearplane", nearDistance))
    {
        camera.m_near = camera_planes::Near(z, nearDistance);
        changed = true;
    }
    float farDistance = camera.m_far - camera.m_near;
    if (rows::FloatField("Far Plane", "##farplane", farDistance))
    {
        camera.m_far = camera_planes::Far(camera.m_near, farDistance);
        changed = true;
    }
    float degrees = camera.m_fov * 180.0f / std::numbers::pi_v<float>;
    if (rows::FloatField("FOV", "##fov", degrees))
        camera.m_fov = degrees * std::numbers::pi_v<float> / 180.0f;
    float scale = camera.m_Scale;
    // A zoom of 0 or less would fold the projection; such a value is not taken.
    if (rows::FloatField("Distance", "##zoom", scale) && scale > 0.0f)
    {
        camera.m_Scale = scale;
        changed = true;
    }
    if (changed)
        camera.UpdateMatrices();
}
