#pragma once

#include "entities/ComponentClass.h"
#include "physics/Collider.h"

template <class T> struct FieldList;

// The circle collider: an inert component with a radius. It loads, saves and draws its
// outline, but takes part in no collision test (the pair loop only looks for boxes).
// Type name "BC collider".
class BC : public ComponentClass<BC, Collider>
{
public:
    static constexpr const char* kTypeName = "BC collider";

    BC();

    // Only the radius is read and written (the "theta" attribute of "radius"); the
    // enabled state is not saved.
    void Deserialize(pugi::xml_node component) override;
    void Serialize(pugi::xml_node parent) const override;
    // Every saved or edited field, in file order.
    static const FieldList<BC>& Fields();

    // Circle outline at the owner's position and two radius lines.
    void DrawDebug() const override;
    // Never overlaps.
    bool Collide(const Collider& other, ContactTable& contacts) const override;

    float radius = 0.0f;
};
