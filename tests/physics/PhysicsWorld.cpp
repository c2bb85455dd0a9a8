/*
 * Sets up and tears down the engine state around each physics test and builds the boxes the tests
 * use. The fixture owns its entities through m_entities; tests hold plain pointers, valid until
 * Destroy or TearDown.
 */
#include "physics/PhysicsWorld.h"

#include "app/Engine.h"
#include "core/Globals.h"
#include "entities/ComponentRegistry.h"
#include "support/TempAssets.h"

#include <algorithm>
#include <bit>

namespace test
{
void PhysicsWorld::SetUp()
{
    ResetEngineState();
    RegisterAllComponents();
    g_playing = true;
}

// The entities are destroyed first, while the engine state they were made in still exists.
void PhysicsWorld::TearDown()
{
    m_entities.clear();
    ResetEngineState();
}

// No rigid body is added by name: adding the AABB has to bring one, since Body() dereferences what
// it finds.
Entity* PhysicsWorld::AddBox(const std::string& name, Vec3 position, Vec2 half, int32_t state)
{
    auto entity = std::make_unique<Entity>(true, name);
    entity->AddComponent("transform");
    entity->AddComponent(AABB::kTypeName);
    Transform(entity.get()).SetPosition(position.x, position.y, position.z);
    AABB& box = Box(entity.get());
    box.minPos = {-half.x, -half.y, 0.0f};
    box.maxPos = {half.x, half.y, 0.0f};
    // Derived from minPos and maxPos, so it must follow them.
    box.corners = box.CornersOfBounds();
    Body(entity.get()).state = state;
    m_entities.push_back(std::move(entity));
    return m_entities.back().get();
}

void PhysicsWorld::Destroy(Entity* entity)
{
    // The caller's pointer dangles afterwards; one not in the list changes nothing.
    std::erase_if(m_entities,
                  [entity](const std::unique_ptr<Entity>& owned) { return owned.get() == entity; });
}

void PhysicsWorld::Step(int times)
{
    for (int i = 0; i < times; ++i)
        Physics().Step(Engine::kFixedStep);
}

uint32_t Bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

std::vector<std::string> ChildNames(const pugi::xml_node& element)
{
    std::vector<std::string> names;
    for (const pugi::xml_node child : element.children())
        names.push_back(child.name());
    return names;
}
} // namespace test
