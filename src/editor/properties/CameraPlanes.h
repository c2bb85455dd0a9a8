#pragma once

// The camera's near and far planes from the distances typed into the properties panel.
namespace camera_planes
{
constexpr float kMinGap = 0.1f;

// `typed` in front of a camera at `cameraZ`; a negative distance keeps the smallest gap.
constexpr float Near(float cameraZ, float typed)
{
    return typed < 0.0f ? cameraZ - kMinGap : cameraZ - typed;
}
// `typed` past the near plane, taken only when it is beyond the near plane itself.
constexpr float Far(float nearPlane, float typed)
{
    return typed > nearPlane ? typed + nearPlane : nearPlane + kMinGap;
}
} // namespace camera_planes
