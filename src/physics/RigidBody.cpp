/*
 * Loads, saves, repairs and advances the state of a physics body. One field table drives both
 * reading and writing, and Deserialize then repairs the mass, which later divisions rely on.
 * Integrate moves the transform with the velocity left by the previous step and only then computes
 * the next one, so a force set before a call shows in the position one call later. The fields are
 * public and can be overwritten between steps, so RejectUndefined replaces non-finite values and
 * uses the cheap HasUsableValues test to leave early.
 */
#include "physics/RigidBody.h"

#include "core/ConfigValues.h"
#include "core/Log.h"
#include "entities/Entity.h"
#include "entities/FieldList.h"
#include "entities/SystemLink.h"
#include "entities/TransformComponent.h"
#include "physics/Finite.h"
#include "physics/PhysicsSys.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
const char* const kReadContext = "RigidBody::Deserialize";

// Text without digits converts to 0 and gives Static with no diagnostic. strtoll clamps a number
// too large for long long to its limit, which the range check then rejects.
int32_t ReadState(const pugi::xml_attribute& attribute)
{
    if (!attribute)
        return RigidBody::Static;
    // As the C conversion reads it: white space, a sign and digits, the rest ignored ("1.0" is 1).
    const long long state = std::strtoll(attribute.value(), nullptr, 10);
    if (state >= RigidBody::Static && state <= RigidBody::Kinematic)
        return static_cast<int32_t>(state);
    LogError(std::string(kReadContext) + "::State \"" + attribute.value() +
             "\" is not 0, 1 or 2, using Static");
    return RigidBody::Static;
}

// Positive and with a finite inverse: the resolution divides by it.
bool IsUsableMass(float mass)
{
    // A tiny mass can pass the first two tests and fail the last: 1 / 1e-39 is 1e39, beyond the
    // largest float of about 3.4e38, and becomes infinity. NaN fails the first comparison.
    return mass > 0.0f && std::isfinite(mass) && std::isfinite(1.0f / mass);
}

// A sure subset of the usable masses that needs no division (1 / 1e-30 is far from overflow).
bool IsPlainlyUsableMass(float mass)
{
    // NaN fails both comparisons and infinity the second. A mass of 1e-35 fails here yet passes
    // IsUsableMass, so failing this test alone does not get a mass replaced.
    return mass >= 1e-30f && mass <= FLT_MAX;
}

bool RejectNonFinite(float& value, float replacement)
{
    if (std::isfinite(value))
        return false;
    value = replacement;
    return true;
}

bool RejectNonFinite(Vec3& value)
{
    // Three separate calls, because joining them directly with || would stop at the first bad
    // component and leave the later ones unrepaired.
    const bool x = RejectNonFinite(value.x, 0.0f);
    const bool y = RejectNonFinite(value.y, 0.0f);
    const bool z = RejectNonFinite(value.z, 0.0f);
    return x || y || z;
}

std::string OwnerName(const RigidBody& body)
{
    return body.m_owner ? body.m_owner->m_name : std::string("(no owner)");
}
} // namespace

RigidBody::RigidBody() : ComponentClass(ComponentKind::RigidBody, kTypeName) {}

std::unique_ptr<RigidBody> RigidBody::MakeCopy() const
{
    auto body = std::make_unique<RigidBody>(*this);
    body->inWater = false;
    return body;
}

void RigidBody::Register()
{
    EnterSystem(this, &PhysicsSys::AddBody);
}

void RigidBody::Unregister()
{
    LeaveSystem(this, &PhysicsSys::ForgetBody);
}

const FieldList<RigidBody>& RigidBody::Fields()
{
    using R = RigidBody;
    // Built on the first call and then shared by all bodies. The combo labels stand in the order
    // of Static 0, Dynamic 1 and Kinematic 2, so labels and constants must change together.
    static const FieldList<R> list{
        {
            Saved("ghost", &R::ghost).In("ghost").CheckRow("Ghost", "##triggered"),
            Saved("rigidbody_state", &R::state)
                .In("states")
                .ReadWith([](R& body, pugi::xml_node component)
                          { body.state = ReadState(component.child("states").attribute("rigidbody_state")); })
                .ComboRow("RigidBody State", "##body", "Static\0Dynamic\0Kinematic\0"),
            Saved("curr_velocity", &R::velocity).Checked().VectorRow("Velocity", "##vel", 3),
            Saved("offset", &R::offset)
                .Keys("off_x", "off_y", "off_z")
                .Checked()
                .VectorRow("Offset", "##offset", 3),
            // The resolution divides by the mass: a dragged 0 is kept off it.
            Saved("mass", &R::mass)
                .In("additional")
                .Checked()
                .DragRow("Object Mass", "##mass", 0.1f, 0.0f, 5000.0f, "%.3f")
                .Accept(FieldAccept::Positive),
            Saved("restitution", &R::restitution)
                .In("additional")
                .Checked()
                .DragRow("Restitution", "##rest", 0.01f, 0.0f, 1.0f, "%.3f"),
            Saved("friction", &R::friction)
                .In("additional")
                .Checked()
                .DragRow("Friction", "##frict", 0.01f, 0.0f, 1.0f, "%.3f"),
        },
        kReadContext};
    return list;
}

void RigidBody::Deserialize(pugi::xml_node component)
{
    ReadEnabled(component);
    ReadFields(Fields(), *this, component);
    // Runs after ReadFields, since a missing mass reads as 0 and would otherwise stay in the body.
    if (!IsUsableMass(mass))
    {
        Log(std::string(kReadContext) + "::Mass " + std::to_string(mass) + " of " + OwnerName(*this) +
            " is not positive, using 1");
        mass = 1.0f;
    }
}

void RigidBody::Serialize(pugi::xml_node parent) const
{
    WriteFields(Fields(), *this, AppendComponentElement(parent));
}

bool RigidBody::IsIntegrated() const
{
    // A body without an owner counts as having an active one.
    return m_enabled && state != Static && !ghost && (!m_owner || m_owner->m_active);
}

void RigidBody::Integrate(TransformComponent& transform, float dt, float gravity)
{
    previousPosition = transform.m_position;
    // Uses the old velocity, so it must come before the update below; previousPosition is taken
    // first to keep the point the move started from.
    transform.TranslateMovable(velocity * dt);
    if (inWater)
        acceleration.y -= kWaterSink;
    else
        acceleration.y += gravity;
    acceleration += force * dt;
    acceleration.y = std::clamp(acceleration.y, -kMaxAcceleration, kMaxAcceleration);
    velocity += acceleration * dt;
    // With a damping of 0.5 and a dt of 0.1 the factor is 1 - 0.05 = 0.95.
    velocity = velocity * (1.0f - damping * dt);
    force = {};
    velocity.y = inWater ? std::clamp(velocity.y, kMinSinkSpeed, kMaxSwimSpeed)
                         : std::clamp(velocity.y, kMinFallSpeed, kMaxRiseSpeed);
    velocity.x = std::clamp(velocity.x, -kMaxSideSpeed, kMaxSideSpeed);
}

bool RigidBody::HasUsableValues() const
{
    return AllFinite(velocity.x, velocity.y, velocity.z, previousPosition.x, previousPosition.y,
                     previousPosition.z, acceleration.x, acceleration.y, acceleration.z, force.x, force.y,
                     force.z, offset.x, offset.y, offset.z, restitution, friction, damping) &&
           IsPlainlyUsableMass(mass);
}

bool RigidBody::RejectUndefined()
{
    if (HasUsableValues())
        return false;
    bool changed = false;
    // The |= operator evaluates its right side even when `changed` is already true, so one bad
    // vector does not keep the next from being repaired.
    for (Vec3* vector : {&velocity, &previousPosition, &acceleration, &force, &offset})
        changed |= RejectNonFinite(*vector);
    changed |= RejectNonFinite(restitution, 0.0f);
    changed |= RejectNonFinite(friction, 1.0f);
    changed |= RejectNonFinite(damping, 0.5f);
    if (changed)
        Log("RigidBody::Step::Non-finite values of " + OwnerName(*this) + " replaced");
    // Also reached when only the quick mass test failed: a mass of 1e-35 is kept, and the result
    // is false if nothing else was replaced.
    if (IsUsableMass(mass))
        return changed;
    Log("RigidBody::Step::Mass " + std::to_string(mass) + " of " + OwnerName(*this) +
        " is not positive, using 1");
    mass = 1.0f;
    return true;
}
