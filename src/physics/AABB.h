#pragma once

#include "entities/ComponentClass.h"
#include "physics/Collider.h"

#include <array>

template <class T> struct FieldList;

class AABB;
class RigidBody;
class TransformComponent;

// What the box tests need of one side of a pair: the box, its owner's rigid body and
// transform (null when the owner has none). The physics step finds them once per step;
// AABB::Collide finds them through the owners.
struct BoxView
{
    const AABB* box = nullptr;
    RigidBody* body = nullptr;
    TransformComponent* transform = nullptr;
};

// The box collider. Unrotated boxes are centred on the owner's position plus the rigid
// body's offset and extend by `maxPos` on each axis; a box marked `rotated` is
// described by its four `corners` instead and takes part in overlap tests without
// producing contacts. Type name "AABB collider" (the registry's "collision mesh" makes
// one too).
class AABB : public ComponentClass<AABB, Collider>
{
public:
    static constexpr const char* kTypeName = "AABB collider";
    static constexpr const char* kAliasTypeName = "collision mesh";

    AABB();

    // Missing values read as 0 or false; values that are not finite numbers take the defaults.
    void Deserialize(pugi::xml_node component) override;
    void Serialize(pugi::xml_node parent) const override;
    // Every saved or edited field, in file order.
    static const FieldList<AABB>& Fields();

    // Outline at the owner's position plus the body offset, and two half-axis lines
    // turned by `theta`. Needs the owner's transform and rigid body; draws nothing without.
    void DrawDebug() const override;
    // A box-box test against another box (circles and unknown types never overlap).
    bool Collide(const Collider& other, ContactTable& contacts) const override;
    // Strictly inside minPos..maxPos around the owner's position; a rotated box tests the
    // point against its corner edges, and a point on an edge counts as inside. The rigid
    // body offset is not applied here.
    bool ContainsPoint(const Vec3& point) const override;
    bool ContainsPointAround(const Vec3& point, const Vec3& origin) const;

    // The corners of minPos..maxPos, counter-clockwise from the lower left.
    std::array<Vec3, 4> CornersOfBounds() const;

    BoxView View() const;

    Vec3 minPos{-0.5f, -0.5f, 0.0f};
    Vec3 maxPos{0.5f, 0.5f, 0.0f}; // x and y are the half-width and half-height of the box test
    bool rotated = false;
    float theta = 0.0f; // radians; only the editor and the debug lines use it
    std::array<Vec3, 4> corners;
};

// The test the physics step runs for one pair: `a` tests `b` as AABB::Collide does.
// Two unrotated boxes that overlap on both x and y append one contact whose normal
// points from b towards a along the axis of least overlap (y on ties). If either box
// is rotated, b's corners are tested against a, and no contact is written. False when
// the boxes do not touch, and when the table is full and the contact is dropped.
bool CollideBoxes(const BoxView& a, const BoxView& b, ContactTable& contacts);
