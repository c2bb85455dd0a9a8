#pragma once

#include "core/Vec.h"
#include "entities/ComponentClass.h"

#include <cstdint>

template <class T> struct FieldList;

class TransformComponent;

// A point mass moved by the physics step: no rotation, no friction response. Scripts
// steer it by writing `velocity`, `grounded`, `ghost`, `inWater` and m_enabled directly.
// Type name "rigidbody"; attached bodies are entered in the physics system's bodies
// table under their owner's id.
class RigidBody : public ComponentClass<RigidBody>
{
public:
    static constexpr const char* kTypeName = "rigidbody";

    // `state` values (the editor's "Static", "Dynamic", "Kinematic").
    static constexpr int32_t Static = 0;
    static constexpr int32_t Dynamic = 1;
    static constexpr int32_t Kinematic = 2;

    // Limits of one integration step.
    static constexpr float kMaxAcceleration = 1000.0f; // |acceleration.y|
    static constexpr float kMinFallSpeed = -700.0f;    // velocity.y range out of water
    static constexpr float kMaxRiseSpeed = 1500.0f;
    static constexpr float kMinSinkSpeed = -300.0f; // velocity.y range in water
    static constexpr float kMaxSwimSpeed = 700.0f;
    static constexpr float kMaxSideSpeed = 300.0f; // |velocity.x|
    static constexpr float kWaterSink = 0.01f;     // replaces gravity in water

    RigidBody();

    // Copies every field; the copy starts out of water.
    std::unique_ptr<RigidBody> MakeCopy() const;
    // Missing values read as 0 or false; a mass that is not positive becomes 1 and an
    // unknown state Static, each with a diagnostic.
    void Deserialize(pugi::xml_node component) override;
    void Serialize(pugi::xml_node parent) const override;
    // Every saved or edited field, in file order.
    static const FieldList<RigidBody>& Fields();
    void Unregister() override;

    // Whether the step integrates this body: owner active, enabled, not Static, not a ghost.
    bool IsIntegrated() const;
    // One explicit Euler step of `dt` seconds: the transform moves with the velocity of the
    // previous step, then gravity (or the water drift) and the force feed the accumulated
    // acceleration, which feeds the damped, clamped velocity.
    void Integrate(TransformComponent& transform, float dt, float gravity);
    // Replaces whatever a script or the editor left undefined (a non-finite vector
    // component becomes 0, a mass that is not a positive number becomes 1, other
    // non-finite factors their defaults), with a diagnostic. Returns whether anything changed.
    bool RejectUndefined();
    // Everything RejectUndefined checks is plainly fine: a quick test that leaves the
    // careful one, with its diagnostics, to the rare body that fails it.
    bool HasUsableValues() const;

    int32_t state = Static;
    Vec3 velocity{};         // units per second
    Vec3 previousPosition{}; // transform position at the start of the last integration
    Vec3 acceleration{};     // persistent; gravity accumulates into y
    Vec3 force{};            // added to the acceleration once per step, then cleared
    float mass = 1.0f;       // always positive; the resolution divides by it
    float restitution = 0.0f;
    float friction = 1.0f; // saved and combined into contacts; no step applies it
    float damping = 0.5f;  // velocity damping per second; not saved
    bool grounded = false; // written by the ground sensor, read by the player; physics leaves it
    bool ghost = false;    // trigger body: not integrated, never pushed, reports trigger events
    bool inWater = false;  // changes gravity and the vertical speed limits
    Vec3 offset{};         // box collider centre relative to the transform position

private:
    friend class ComponentClass<RigidBody>;
    void Register();
};
