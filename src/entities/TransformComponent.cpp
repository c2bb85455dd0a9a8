/*
 * Keeps positions in world space in memory but relative to the parent in XML: Deserialize adds the
 * parent's position and Serialize subtracts it. Movement goes through Translate, which hands the
 * same delta down to the children, so a child's position is not recomputed from its parent. The
 * model matrix is a cache of scale and position, so code that writes those fields directly must
 * call UpdateMatrix afterwards.
 */
#include "entities/TransformComponent.h"

#include "entities/Entity.h"
#include "entities/SystemLink.h"
#include "entities/XmlValues.h"
#include "physics/PhysicsSys.h"

namespace
{
TransformComponent* TransformOf(const Entity* entity)
{
    return entity ? entity->GetComponent<TransformComponent>() : nullptr;
}

Vec3 ParentPosition(const Entity* owner)
{
    // No owner, no parent or a parent without a transform all give (0, 0, 0), which makes the
    // stored position a world position.
    const TransformComponent* parent = owner ? TransformOf(owner->m_parent) : nullptr;
    return parent ? parent->m_position : Vec3{};
}
} // namespace

TransformComponent::TransformComponent() : ComponentClass(ComponentKind::Transform, kTypeName)
{
    // m_model starts as all zeros, so it is built once here from the default scale and position.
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
    // Removal is keyed by the owner's id, so this must run while m_owner still points to a live
    // entity.
    LeaveSystem(this, &PhysicsSys::m_transforms);
}

void TransformComponent::Deserialize(pugi::xml_node component)
{
    ReadEnabled(component);
    // The parent's transform must already hold its final position, so parents are read before
    // their children. A parent at (100, 50, 0) and a stored (10, 0, 0) give (110, 50, 0).
    m_position = ReadVec3(component.child("position")) + ParentPosition(m_owner);
    m_theta = ReadFloat(component.child("rotation").attribute("theta"));
    const pugi::xml_node scale = component.child("scale");
    m_scale = {ReadFloat(scale.attribute("x")), ReadFloat(scale.attribute("y")), 1.0f};
    m_immovable = ReadBool(component.child("immovable").attribute("is_immovable"));
    UpdateMatrix();
}

void TransformComponent::Serialize(pugi::xml_node parent) const
{
    pugi::xml_node component = AppendComponentElement(parent);
    WriteVec3(component.append_child("position"), m_position - ParentPosition(m_owner));
    WriteFloat(component.append_child("rotation").append_attribute("theta"), m_theta);
    pugi::xml_node scale = component.append_child("scale");
    WriteFloat(scale.append_attribute("x"), m_scale.x);
    WriteFloat(scale.append_attribute("y"), m_scale.y);
    WriteBool(component.append_child("immovable").append_attribute("is_immovable"), m_immovable);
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
    // Going from (10, 0, 0) to (25, 0, 0) is a delta of (15, 0, 0), so a child at (12, 0, 0) ends
    // at (27, 0, 0).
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
