#pragma once

#include "core/Vec.h"
#include "entities/GameComponent.h"

#include <cstdint>

class ContactTable;

// Base of the collider components, which give rigid bodies a shape. Attached colliders
// are entered in the physics system's colliders table under their owner's id; the pair
// loop itself finds them through their owners.
class Collider : public GameComponent
{
public:
    // `colliderType` values.
    static constexpr int32_t kBox = 0;
    static constexpr int32_t kCircle = 1;

    // Removes this collider's entry from the colliders table.
    void Unregister() override;

    // Appends the collider's outline and axis lines to the physics system's debug list.
    virtual void DrawDebug() const = 0;
    // Whether this collider and `other` overlap; may append one record to `contacts`.
    virtual bool Collide(const Collider& other, ContactTable& contacts) const = 0;
    // Whether the world point lies inside. Only boxes answer; the base says false.
    virtual bool ContainsPoint(const Vec3& point) const;

    int32_t colliderType; // saved as "collider_type" by boxes

protected:
    Collider(ComponentKind kind, std::string typeName, int32_t type)
        : GameComponent(kind, std::move(typeName)), colliderType(type)
    {
    }
    Collider(const Collider&) = default;

    void Register();
};
