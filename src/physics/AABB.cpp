/*
 * Tests boxes against boxes and points, and handles the box's saved fields and debug drawing.
 * Collide gathers each box with its body and transform into a BoxView and hands both to
 * CollideBoxes. Upright pairs are compared by their overlap on x and y and append a Contact, while
 * a pair with a rotated box goes through a corner test that gives only a yes or no. The corner
 * order set by CornersOfBounds is what the rotated point test relies on.
 */
#include "physics/AABB.h"

#include "core/Log.h"
#include "entities/Entity.h"
#include "entities/FieldList.h"
#include "entities/TransformComponent.h"
#include "entities/XmlValues.h"
#include "physics/Contact.h"
#include "physics/PhysicsSys.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
const char* const kReadContext = "AABB::Deserialize";
const Colour kAxisColour{255, 250, 205, 255};

// Box-box tests run only against boxes; circles never overlap, and a collider of an
// unknown type is a content error worth a diagnostic.
bool TakesBoxTest(int32_t otherType)
{
    if (otherType == Collider::kBox)
        return true;
    if (otherType != Collider::kCircle)
        Log("AABB is colliding with another object without a collision mask assigned to it");
    return false;
}

bool RotatedOverlap(const BoxView& a, const BoxView& b)
{
    if (!a.transform || !b.transform || !b.body)
        return false;
    const Vec3 shift = b.transform->m_position + b.body->offset;
    return std::any_of(b.box->corners.begin(), b.box->corners.end(),
                       [&](const Vec3& corner)
                       { return a.box->ContainsPointAround(corner + shift, a.transform->m_position); });
}

// False when the table is full and the contact is dropped.
bool WriteContact(const BoxView& a, const BoxView& b, float dx, float dy, float overlapX, float overlapY,
                  ContactTable& contacts)
{
    Contact* record = contacts.Append();
    if (!record)
        return false;
    Contact& contact = *record;
    // The axis with the smaller overlap is the shortest way apart: overlaps of 0.5 on x and 2 on y
    // give a normal along x and a penetration of 0.5. Equal overlaps take y. The normal points
    // from b towards a, so a at x 1 and b at x 3 give dx -2 and a normal of -1; a difference of 0
    // counts as positive.
    if (overlapY > overlapX)
    {
        contact.normal = {dx < 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f};
        contact.penetration = overlapX;
    }
    else
    {
        contact.normal = {0.0f, dy < 0.0f ? -1.0f : 1.0f, 0.0f};
        contact.penetration = overlapY;
    }
    contact.first = a.body;
    contact.second = b.body;
    contact.firstTransform = a.transform;
    contact.secondTransform = b.transform;
    contact.restitution = std::min(a.body->restitution, b.body->restitution);
    // Negative frictions would give a NaN root; the value is only stored.
    contact.friction = std::sqrt(std::max(0.0f, a.body->friction * b.body->friction));
    // One ghost body is enough to make the pair a trigger; the contact still carries its normal
    // and penetration.
    contact.trigger = a.body->ghost || b.body->ghost;
    return true;
}
} // namespace

bool CollideBoxes(const BoxView& a, const BoxView& b, ContactTable& contacts)
{
    if (!TakesBoxTest(b.box->colliderType))
        return false;
    if (a.box->rotated || b.box->rotated)
        return RotatedOverlap(a, b);
    // Both bodies are needed here for their offsets, and WriteContact reads them again without a
    // test of its own.
    if (!a.transform || !b.transform || !a.body || !b.body)
        return false;
    const float dx =
        (a.transform->m_position.x + a.body->offset.x) - (b.transform->m_position.x + b.body->offset.x);
    const float dy =
        (a.transform->m_position.y + a.body->offset.y) - (b.transform->m_position.y + b.body->offset.y);
    // Written as "not greater" so that a NaN position overlaps nothing.
    const float overlapX = (a.box->maxPos.x + b.box->maxPos.x) - std::fabs(dx);
    // maxPos serves as the half-size measured from the centre: half-widths 2 and 1 with centres
    // 2.5 apart overlap by 0.5. At a distance of 3 the overlap is 0, so boxes that merely touch do
    // not collide.
    if (!(overlapX > 0.0f))
        return false;
    const float overlapY = (a.box->maxPos.y + b.box->maxPos.y) - std::fabs(dy);
    if (!(overlapY > 0.0f))
        return false;
    // A full table makes this false although the boxes overlap, so for upright boxes true means
    // that a contact was written.
    return WriteContact(a, b, dx, dy, overlapX, overlapY, contacts);
}

// The corners are computed from the default minPos and maxPos, so both members must be declared
// ahead of corners to be initialised by then.
AABB::AABB() : ComponentClass(ComponentKind::AABB, kTypeName, kBox), corners(CornersOfBounds()) {}

// The same list drives Deserialize and Serialize, so a field added here is both read and written.
// It is built on the first call and shared from then on. The casts turn pointers to inherited
// members into pointers to members of AABB, the type the list is made for.
const FieldList<AABB>& AABB::Fields()
{
    // The collider type comes before the "Active" flag in this component's frame.
    static const FieldList<AABB> list{
        {
            Saved("collider_type", static_cast<int32_t AABB::*>(&AABB::colliderType)).In("collision_mask"),
            Saved("comp_enabled", static_cast<bool AABB::*>(&AABB::m_enabled)).In("enabled"),
            Saved("minPos", &AABB::minPos).Checked(),
            Saved("maxPos", &AABB::maxPos).Checked(),
            Saved("is_rotated", &AABB::rotated).In("rotated"),
            Saved("theta", &AABB::theta).In("rotation").Checked(),
            Special<AABB>(
                [](AABB& box, pugi::xml_node component)
                {
                    // A fresh box supplies the fallback corners. The corners are read on their own
                    // and not derived from the bounds, so saved data with other bounds has to
                    // carry matching corners.
                    const AABB defaults;
                    for (size_t i = 0; i < box.corners.size(); ++i)
                    {
                        const std::string name = "corners" + std::to_string(i);
                        box.corners[i] =
                            ReadCheckedVec3(component.child(name.c_str()), defaults.corners[i], kReadContext);
                    }
                },
                [](const AABB& box, pugi::xml_node component)
                {
                    for (size_t i = 0; i < box.corners.size(); ++i)
                        WriteVec3(component.append_child(("corners" + std::to_string(i)).c_str()),
                                  box.corners[i]);
                }),
        },
        kReadContext};
    return list;
}

void AABB::Deserialize(pugi::xml_node component)
{
    ReadFields(Fields(), *this, component);
}

void AABB::Serialize(pugi::xml_node parent) const
{
    WriteFields(Fields(), *this, AppendTypedElement(parent));
}

BoxView AABB::View() const
{
    // A box without an owner still gives a view, with null body and transform, so users of a view
    // must test both.
    if (!m_owner)
        return {this, nullptr, nullptr};
    return {this, m_owner->GetComponent<RigidBody>(), m_owner->GetComponent<TransformComponent>()};
}

bool AABB::Collide(const Collider& other, ContactTable& contacts) const
{
    const AABB* otherBox = dynamic_cast<const AABB*>(&other);
    if (!otherBox)
    {
        // Called only for its log message about unknown collider types; the answer is false either
        // way.
        TakesBoxTest(other.colliderType);
        return false;
    }
    return CollideBoxes(View(), otherBox->View(), contacts);
}

bool AABB::ContainsPoint(const Vec3& point) const
{
    const TransformComponent* transform = View().transform;
    return transform && ContainsPointAround(point, transform->m_position);
}

bool AABB::ContainsPointAround(const Vec3& point, const Vec3& origin) const
{
    // Strict comparisons leave a point exactly on an edge outside. Here z plays no part.
    if (!rotated)
        return minPos.x + origin.x < point.x && point.x < maxPos.x + origin.x &&
               minPos.y + origin.y < point.y && point.y < maxPos.y + origin.y;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const Vec3 c = corners[i] + origin;
        const Vec3 n = corners[(i + 1) % corners.size()] + origin;
        // The sign tells on which side of the edge from c to n the point lies. For the edge
        // (-1,-1) to (1,-1), the point (0,0) gives 2 and passes, while (0,-2) gives -2 and is
        // outside. A point on the edge gives 0 and counts as inside.
        if ((point.x - c.x) * (-(n.y - c.y)) + (point.y - c.y) * (n.x - c.x) < 0.0f)
            return false;
    }
    return true;
}

std::array<Vec3, 4> AABB::CornersOfBounds() const
{
    // Counter-clockwise with y up. In the opposite order ContainsPointAround would reject points
    // in the middle of the box.
    return {Vec3{minPos.x, minPos.y, 0.0f}, Vec3{maxPos.x, minPos.y, 0.0f}, Vec3{maxPos.x, maxPos.y, 0.0f},
            Vec3{minPos.x, maxPos.y, 0.0f}};
}

void AABB::DrawDebug() const
{
    const BoxView view = View();
    if (!view.transform || !view.body)
        return;
    const Vec3 centre = view.transform->m_position + view.body->offset;
    const Vec2 size{maxPos.x - minPos.x, maxPos.y - minPos.y};
    DebugDrawList& list = PhysicsSys::Instance()->m_debugDraw;
    list.AddShape({centre.x, centre.y}, size, 4, DebugShape::kBox);
    list.AddLine(centre, centre + Vec3{size.x * 0.5f, 0.0f, 0.0f}, kAxisColour, theta);
    list.AddLine(centre, centre + Vec3{0.0f, size.y * 0.5f, 0.0f}, kAxisColour, theta);
}
