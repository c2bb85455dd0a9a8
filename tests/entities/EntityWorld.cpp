/*
 * Puts the engine into a known state around a test and offers shortcuts that run the factory's own
 * code. SetUp resets the engine, makes the asset folder and registers fake prototypes; TearDown
 * resets again. The scene helpers pass text through files under that folder, so saving and loading
 * take the normal disk path. Fake components share one counter, raised by Create and Clone and
 * lowered by Unregister.
 */
#include "entities/EntityWorld.h"

#include "core/Serializer.h"
#include "entities/ComponentRegistry.h"
#include "entities/TransformComponent.h"
#include "entities/XmlValues.h"

namespace test
{
std::unique_ptr<GameComponent> FakeComponent::Create(Entity* owner, bool registerWithSystem) const
{
    auto component = std::make_unique<FakeComponent>(m_kind, m_typeName);
    component->m_owner = owner;
    s_registered += registerWithSystem ? 1 : 0;
    return component;
}

std::unique_ptr<GameComponent> FakeComponent::Clone(Entity* owner, bool registerWithSystem) const
{
    // Copying keeps m_value, which a component from Create starts at 0. The owner is set
    // afterwards, whatever the copy held.
    auto component = std::make_unique<FakeComponent>(*this);
    component->m_owner = owner;
    s_registered += registerWithSystem ? 1 : 0;
    return component;
}

void FakeComponent::Deserialize(pugi::xml_node component)
{
    ReadEnabled(component);
    m_value = ReadFloat(component.child("value").attribute("v"));
}

void FakeComponent::Serialize(pugi::xml_node parent) const
{
    WriteFloat(AppendComponentElement(parent).append_child("value").append_attribute("v"), m_value);
}

void EntityWorld::SetUp()
{
    ResetEngineState();
    m_assets = std::make_unique<TempAssets>();
    FactorySys::Instance();
    // The counter is static and outlives a test, so it must start from 0 here for tests to compare
    // exact numbers.
    FakeComponent::s_registered = 0;
    const std::pair<const char*, ComponentKind> fakes[] = {
        {"rigidbody", ComponentKind::RigidBody},     {"AABB collider", ComponentKind::AABB},
        {"BC collider", ComponentKind::BC},          {"camera", ComponentKind::Camera},
        {"sprite", ComponentKind::Sprite},           {"camerabehaviour", ComponentKind::Script},
        {"playercontroller", ComponentKind::Script},
    };
    for (const auto& [name, kind] : fakes)
        RegisterComponent(name, std::make_shared<FakeComponent>(kind, name));
    // This prototype reports "AABB collider" as its type name, so the name a component is created
    // under can differ from the one it carries.
    RegisterComponent("collision mesh",
                      std::make_shared<FakeComponent>(ComponentKind::AABB, "AABB collider"));
}

void EntityWorld::TearDown()
{
    ResetEngineState();
    m_assets.reset();
}

std::vector<std::string> EntityWorld::LiveNames() const
{
    std::vector<std::string> names;
    for (const auto& entity : Factory()->m_entities)
        names.push_back(entity->m_name);
    return names;
}

Entity* EntityWorld::Spawn(const std::string& name, float x, float y)
{
    Entity* entity = Factory()->CreateEntity(name);
    entity->AddComponent("transform");
    entity->GetComponent<TransformComponent>("transform")->SetPosition(x, y, 0.0f);
    return entity;
}

std::string EntityWorld::SaveLevelText(const std::string& relative)
{
    // EXPECT is needed because ASSERT cannot be used in a function that returns a value. Pass
    // `relative` with its ".xml": SaveLevel appends a missing one, and the read below would then
    // look for another name.
    EXPECT_TRUE(Factory()->SaveLevel((m_assets->Root() / relative).string()));
    return m_assets->Read(relative);
}

bool EntityWorld::ReadSceneText(const std::string& xml)
{
    m_assets->Write("scene.xml", xml);
    // False means either that the text did not parse or that the factory refused the scene. The
    // scene.xml written above stays, so a test can load it again.
    if (!Serializer::Instance()->Load((m_assets->Root() / "scene.xml").string()))
        return false;
    return Factory()->ReadScene(Serializer::Instance()->Document().child("scene"));
}

std::string NestedScene(int depth)
{
    // A depth of 2 gives two entities, the outer at depth 0 and the inner at depth 1, whose own
    // children element is empty. The deepest entity is thus at depth - 1.
    std::string text = "<scene>";
    for (int i = 0; i < depth; ++i)
        text += "<entity_name name=\"e\"><children>";
    for (int i = 0; i < depth; ++i)
        text += "</children></entity_name>";
    return text + "</scene>";
}
} // namespace test
