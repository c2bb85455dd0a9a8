/*
 * Gives the circle collider its saved radius, debug outline and collision answer. One field list
 * drives both loading and saving, so the two agree on the radius's name and place. Collide reports
 * no overlap whatever it is given.
 */
#include "physics/BC.h"

#include "core/Log.h"
#include "entities/Entity.h"
#include "entities/FieldList.h"
#include "entities/TransformComponent.h"
#include "physics/PhysicsSys.h"

namespace
{
const Colour kRadiusColour{255, 255, 0, 255};
}

// Its type is the circle's, so that a box never mistakes it for another box.
BC::BC() : ComponentClass(ComponentKind::BC, kTypeName, kCircle) {}

const FieldList<BC>& BC::Fields()
{
    // Built on the first call and shared by every BC, since it holds member pointers rather than
    // values.
    static const FieldList<BC> list{{
                                        Saved("theta", &BC::radius)
                                            .In("radius")
                                            .Checked()
                                            .FloatRow("Radius : ", "##Collider Radius: ")
                                            .Accept(FieldAccept::NonNegative),
                                    },
                                    "BC::Deserialize"};
    return list;
}

void BC::Deserialize(pugi::xml_node component)
{
    ReadFields(Fields(), *this, component);
}

void BC::Serialize(pugi::xml_node parent) const
{
    WriteFields(Fields(), *this, AppendTypedElement(parent));
}

void BC::DrawDebug() const
{
    const TransformComponent* transform = m_owner ? m_owner->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return;
    // The transform's position alone is used; no rigid body offset is added.
    const Vec3 centre = transform->m_position;
    DebugDrawList& list = PhysicsSys::Instance()->m_debugDraw;
    list.AddShape({centre.x, centre.y}, {radius, radius}, 36, DebugShape::kCircle);
    // With centre (2, 3) and radius 0.5, the two lines end at (2.5, 3) and (2, 3.5).
    list.AddLine(centre, centre + Vec3{radius, 0.0f, 0.0f}, kRadiusColour, 0.0f);
    list.AddLine(centre, centre + Vec3{0.0f, radius, 0.0f}, kRadiusColour, 0.0f);
}

bool BC::Collide(const Collider& other, ContactTable&) const
{
    // Only the log depends on the other type.
    if (other.colliderType != kBox && other.colliderType != kCircle)
        Log("BC is colliding with another object without a collision mask assigned to it");
    return false;
}
