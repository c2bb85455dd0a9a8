#include "scripts/Script.h"

#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "scripts/GameLogic.h"

Script::Script(std::string typeName, int32_t scriptKind)
    : GameComponent(ComponentKind::Script, std::move(typeName)), m_scriptKind(scriptKind)
{
}

void Script::Deserialize(pugi::xml_node component)
{
    ReadEnabled(component);
}

void Script::Serialize(pugi::xml_node parent) const
{
    AppendComponentElement(parent);
}

void Script::Unregister()
{
    // At shutdown the game logic may already be gone, and with it the registry.
    if (m_owner && GameLogic::HasInstance())
        GameLogic::Instance()->Scripts().Remove(m_owner->m_uid, *this);
}

std::unique_ptr<GameComponent> Script::Adopt(std::unique_ptr<Script> script, Entity* owner,
                                             bool registerWithLogic)
{
    script->m_owner = owner;
    if (registerWithLogic && owner)
        GameLogic::Instance()->Scripts().Add(owner->m_uid, script.get());
    return script;
}

TransformComponent* Script::OwnerTransform() const
{
    return OwnerComponent<TransformComponent>(TransformComponent::kTypeName);
}

Entity* Script::FindEntity(const std::string& name)
{
    return FactorySys::Instance()->FindEntityByName(name);
}

std::vector<Entity*> Script::FindEntitiesWithTag(const std::string& tag)
{
    return FactorySys::Instance()->FindEntitiesByTag(tag);
}

Entity* Script::FindPlayer()
{
    return FactorySys::Instance()->FindPlayer();
}

void Script::MoveEntityTo(Entity* entity, const Vec3& point)
{
    if (!entity)
        return;
    if (auto* transform = entity->GetComponent<TransformComponent>(TransformComponent::kTypeName))
        transform->SetPosition(point.x, point.y, point.z);
}
