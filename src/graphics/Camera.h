#pragma once

#include "core/Mat4.h"
#include "core/Vec.h"
#include "entities/ComponentClass.h"

#include <array>
#include <numbers>

class TransformComponent;

// The limits a camera-follow script keeps its camera within (world units).
struct CameraLimits
{
    float left = 0.0f;   // "clamp_0"
    float bottom = 0.0f; // "clamp_1"
    float right = 0.0f;  // "clamp_2"
    float top = 0.0f;    // "clamp_3"
};

struct LineSegment
{
    Vec3 from;
    Vec3 to;
};

// Implemented by the "camerabehaviour" script so that the camera can outline its limits.
class CameraLimitsSource
{
public:
    virtual ~CameraLimitsSource() = default;
    virtual CameraLimits GetCameraLimits() const = 0;
};

// What part of the world is shown: an orthographic projection of width x height pixels
// scaled by m_Scale, and a view centred on the owner entity's transform position. At
// m_Scale 1 one world unit is one window pixel; above 1 more of the world shows. Type
// name "camera"; registered cameras are given every window size by the renderer.
class Camera : public ComponentClass<Camera>
{
public:
    static constexpr const char* kTypeName = "camera";

    Camera();
    Camera(const Camera&) = default;
    // Leaves the renderer's camera list and active slot if it is still there.
    ~Camera() override;

    // Created: a camera with the initial values; registered: appended to the renderer's
    // camera list. A copy is a fresh camera too: nothing of this one is copied.
    std::unique_ptr<Camera> MakeCopy() const { return MakeFresh(); }
    // Reads "enabled" only.
    void Deserialize(pugi::xml_node component) override;
    void Serialize(pugi::xml_node parent) const override;
    // Takes every occurrence of this camera out of the renderer's list.
    void Unregister() override;

    // Recomputes projection and view from the size, m_Scale and the owner's position.
    void UpdateMatrices();
    // Moves the owner's transform (with its children) to (x, y, z) and rebuilds the view.
    void SetPosition(float x, float y, float z);
    // SetPosition, then the renderer's UpdateProjection.
    void MoveTo(float x, float y, float z);
    // Back to (0, 0, 0) at m_Scale 1, then the renderer's UpdateProjection.
    void Reset();
    // Outlines the limits of the owner's "camerabehaviour" script, widened by a tenth of
    // the visible extent, with yellow debug lines; nothing without that script.
    void DrawBounds() const;
    // The four edges DrawBounds draws for `limits`: bottom, top, left, right.
    std::array<LineSegment, 4> BoundsLines(const CameraLimits& limits) const;

    // The owner's transform, or null.
    TransformComponent* Transform() const;
    // The owner's transform position; (0, 0, 0) without one.
    Vec3 Position() const;
    // projection · view, what every draw through this camera uses.
    Mat4 ProjView() const { return mat4::Multiply(m_projection, m_view); }
    // The window point (mx, my) (pixels, origin top left, y down) as a world point.
    Vec2 ScreenToWorld(float mx, float my, float clientWidth, float clientHeight) const;
    // The world point (x, y) in window pixels from the bottom left corner (y up), the way
    // screen text is placed.
    Vec2 WorldToWindow(float x, float y, float clientWidth, float clientHeight) const;

    Mat4 m_projection = mat4::Identity();
    Mat4 m_view = mat4::Identity();
    Vec3 m_up{0.0f, 1.0f, 0.0f};
    float m_fov = std::numbers::pi_v<float> / 4.0f; // edited, not used by the orthographic projection
    float m_near = -1.0f;
    float m_far = 100.0f;
    float m_width = 1920.0f;
    float m_height = 1080.0f;
    float m_Scale = 1.0f; // zoom, "Distance" in the editor; the capital is the fixed field name

private:
    friend class ComponentClass<Camera>;
    void Register();
    void UpdateView();
};
