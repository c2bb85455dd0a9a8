#pragma once

#include "core/Vec.h"
#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "physics/AABB.h"
#include "physics/PhysicsSys.h"
#include "physics/RigidBody.h"

#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace test
{
// A fresh process state with the real component prototypes, g_playing set, and helpers
// that build attached entities carrying a transform, a box and its rigid body.
class PhysicsWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An attached entity at `position` with a box of half size `half` and a body in `state`.
    Entity* AddBox(const std::string& name, Vec3 position, Vec2 half = {0.5f, 0.5f},
                   int32_t state = RigidBody::Dynamic);
    // Destroys an entity made by AddBox.
    void Destroy(Entity* entity);
    void Step(int times = 1);

    static RigidBody& Body(const Entity* entity) { return *entity->GetComponent<RigidBody>(); }
    static AABB& Box(const Entity* entity) { return *entity->GetComponent<AABB>(); }
    static TransformComponent& Transform(const Entity* entity)
    {
        return *entity->GetComponent<TransformComponent>();
    }
    static PhysicsSys& Physics() { return *PhysicsSys::Instance(); }

    std::vector<std::unique_ptr<Entity>> m_entities;
};

// Float bits, so that results can be compared bit for bit.
uint32_t Bits(float value);
// The names of the element's child elements, in order.
std::vector<std::string> ChildNames(const pugi::xml_node& element);
} // namespace test
