#pragma once

#include "core/Vec.h"
#include "graphics/Camera.h"
#include "scripts/Script.h"

#include <cstdint>
#include <string>

// Moves the active camera every frame: trails the target (the player) with a first-order
// lag, or pans towards a point, keeps the view inside rectangular limits and can shake.
// Cutscene scripts steer it through the operations below or the fields. Type name
// "camerabehaviour"; file element "cameraBehaviour" (its "lookAhead", "offsetY" and
// "keepInView" attributes only where a level frames its play).
class CameraBehaviour : public ScriptClass<CameraBehaviour>, public CameraLimitsSource
{
public:
    static constexpr const char* kTypeName = "camerabehaviour";

    // The follow/pan pair stored as one 16-bit value (follow in the low byte).
    static constexpr uint16_t kModeFollow = 1;
    static constexpr uint16_t kModePan = 256;
    static constexpr uint16_t kModeIdle = 0;
    // Part of the view extent the limits keep inside, and of an entity's scale that
    // counts towards the computed limits.
    static constexpr float kLimitFactor = 0.4f;

    CameraBehaviour();

    void Init() override;
    void Update(double dt) override;
    // Its settings, read and written by ScriptClass after the frame, in its own element.
    static constexpr const char* kFileElement = "cameraBehaviour";
    static const FieldList<CameraBehaviour>& Fields();
    // The fields, and which limits the file gave as NaN or infinity.
    void Deserialize(pugi::xml_node component) override;

    // Modes.
    void FollowTarget() { SetMode(kModeFollow); }
    void PanTo(const Vec3& point);
    void SetMode(uint16_t mode);
    uint16_t Mode() const;
    // Shakes the view by up to 5 units each way for `seconds` (while a mode is set).
    void Shake(float seconds);

    // Limits.
    void SetLimits(float minX, float minY, float maxX, float maxY);
    CameraLimits GetCameraLimits() const override;
    // The limits from every live entity's transform (position ± 0.4 scale).
    void ComputeSmartLimits();
    // The limits applied to a view centred at `centre` of `width` x `height` at `zoom`.
    Vec2 ClampCentre(Vec2 centre, float width, float height, float zoom) const;

    Entity* m_target = nullptr;
    Vec3 m_panPoint{};
    bool m_follow = true;
    bool m_panToPoint = false;
    bool m_enablelimits = false;
    bool m_smartcap = false;
    float m_maxSpeed = 1.0f;
    float m_zoom = 1.0f;
    float m_clamp_0 = -10000.0f;
    float m_clamp_1 = -10000.0f;
    float m_clamp_2 = 10000.0f;
    float m_clamp_3 = 10000.0f;
    float m_shakeTimer = 0.0f;
    bool m_shaking = false;
    // Framing while following: the aim lies `m_lookAhead` ahead of the way the target faces
    // and `m_offsetY` above it, and the target never leaves the middle `m_keepInView` of the
    // view (0: no such bound). All 0 is the plain follow.
    float m_lookAhead = 0.0f;
    float m_offsetY = 0.0f;
    float m_keepInView = 0.0f;
    // Whether any framing value is set.
    bool Framed() const;

private:
    std::string m_nonFiniteLimits; // the clamp entries the file gave as NaN or infinity
    Vec3 FramingAim(const Vec3& target) const;
    void KeepInView(TransformComponent& view, const Camera& camera, const Vec3& target) const;
};
