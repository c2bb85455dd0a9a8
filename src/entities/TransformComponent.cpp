/*
 * Keeps an entity's position, scale and model matrix in step and carries moves down to its
 * children. Positions are held in world space: the parent's position is added on loading and
 * subtracted on saving, so a parent has to be linked and loaded before its children. The matrix is
 * a stored copy, so code that changes position or scale has to call UpdateMatrix afterwards.
 */
#include "entities/TransformComponent.h"

#include "entities/Entity.h"
#include "entities/FieldList.h"
#include "entities/SystemLink.h"
#include "entities/XmlValues.h"
#include "physics/PhysicsSys.h"

namespace
{
// Just under two pi; the rotation slider runs this far either side of 0.
constexpr float kFullTurn = 6.283184f;

TransformComponent* TransformOf(const Entity* entity)
{
    return entity ? entity->GetComponent<TransformComponent>() : nullptr;
}

Vec3 ParentPosition(const Entity* owner)
{
    // One level is enough, because the parent's own position is already absolute. Without an
    // owner, parent or parent transform the result is zero, and the saved position equals the
    // absolute one.
    const TransformComponent* parent = owner ? TransformOf(owner->m_parent) : nullptr;
    return parent ? parent->m_position : Vec3{};
}
} // namespace

TransformComponent::TransformComponent() : ComponentClass(ComponentKind::Transform, kTypeName)
{
    UpdateMatrix();
}

std::unique_ptr<TransformComponent> TransformComponent::MakeCopy() const
{
    auto transform = std::make_unique<TransformComponent>(*this);
    transform->m_enabled = true;
    return transform;
}

void TransformComponent::Register()
{
    EnterSystem(this, &PhysicsSys::m_transforms);
}

void TransformComponent::Unregister()
{
    LeaveSystem(this, &PhysicsSys::m_transforms);
}

// A child's position is saved relative to its parent; the scale's z is not saved.
const FieldList<TransformComponent>& TransformComponent::Fields()
{
    using T = TransformComponent;
    static const FieldList<T> list{
        Saved("position", &T::m_position)
            .ReadWith(
                [](T& transform, pugi::xml_node component) {
                    // With the parent at (100, 50, 0), a stored (10, 0, 0) becomes (110, 50, 0);
                    // the writer below subtracts the same parent position to get (10, 0, 0) back.
                    transform.m_position =
                        ReadVec3(component.child("position")) + ParentPosition(transform.m_owner);
                })
            .WriteWith(
                [](const T& transform, pugi::xml_node component) {
                    WriteVec3(component.append_child("position"),
                              transform.m_position - ParentPosition(transform.m_owner));
                }),
        Saved("theta", &T::m_theta)
            .In("rotation")
            .SliderRow("Rotation", "##rot", -kFullTurn, kFullTurn, "%.4f", 3.0f)
            .AllSelected(),
        Saved("scale", &T::m_scale)
            .Keys("x", "y", nullptr)
            .VectorRow("Scale", "##scale", 4)
            .AllSelected()
            .OnChange([](T& transform) { transform.UpdateMatrix(); }),
        Saved("is_immovable", &T::m_immovable).In("immovable").CheckRow("Is Immovable", "##isimmovable"),
    };
    return list;
}

void TransformComponent::Deserialize(pugi::xml_node component)
{
    ReadEnabled(component);
    ReadFields(Fields(), *this, component);
    // The list has no key for z, so it is set after ReadFields; the matrix comes last to take in
    // this z and the loaded position.
    m_scale.z = 1.0f;
    UpdateMatrix();
}

void TransformComponent::Serialize(pugi::xml_node parent) const
{
    WriteFields(Fields(), *this, AppendComponentElement(parent));
}

void TransformComponent::Translate(const Vec3& delta)
{
    m_position += delta;
    UpdateMatrix();
    if (!m_owner)
        return;
    // Families are bounded by Entity::kMaxDepth and free of cycles, so recursion is shallow.
    for (Entity* child : m_owner->m_children)
        if (TransformComponent* transform = TransformOf(child))
            transform->Translate(delta);
}

void TransformComponent::TranslateMovable(const Vec3& delta)
{
    m_position += delta;
    UpdateMatrix();
    if (!m_owner)
        return;
    // The flag is tested on direct children only. Translate does not look at it, so an immovable
    // grandchild still moves along with a movable child.
    for (Entity* child : m_owner->m_children)
    {
        TransformComponent* transform = TransformOf(child);
        if (transform && !transform->m_immovable)
            transform->Translate(delta);
    }
}

void TransformComponent::Translate2D(const Vec2& delta)
{
    Translate({delta.x, delta.y, 0.0f});
}

void TransformComponent::SetPosition(float x, float y, float z)
{
    // Moving from x = 10 to x = 15 passes on a delta of 5, so a child at 12 ends at 17.
    Translate(Vec3{x, y, z} - m_position);
}

void TransformComponent::UpdateMatrix()
{
    m_model.fill(0.0f);
    m_model[0] = m_scale.x;
    m_model[5] = m_scale.y;
    m_model[10] = m_scale.z;
    m_model[12] = m_position.x;
    m_model[13] = m_position.y;
    m_model[14] = m_position.z;
    m_model[15] = 1.0f;
}
