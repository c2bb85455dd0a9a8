#pragma once

#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "entities/GameComponent.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace test
{
// A stand-in for the component classes other subsystems bring (bodies, colliders,
// camera, scripts): it has their kind and type name, keeps one saved value and counts
// its registrations, which is all the entity and file code can observe.
class FakeComponent : public GameComponent
{
public:
    FakeComponent(ComponentKind kind, std::string typeName) : GameComponent(kind, std::move(typeName)) {}

    std::unique_ptr<GameComponent> Create(Entity* owner, bool registerWithSystem) const override;
    std::unique_ptr<GameComponent> Clone(Entity* owner, bool registerWithSystem) const override;
    void Deserialize(pugi::xml_node component) override;
    void Serialize(pugi::xml_node parent) const override;
    void Unregister() override { --s_registered; }

    float m_value = 0.0f;
    inline static int s_registered = 0; // live registrations across all fakes
};

// A fresh process state with a temporary Assets tree, the factory, and fake prototypes
// for "rigidbody", "AABB collider", "BC collider", "collision mesh", "camera", "sprite",
// "camerabehaviour" and "playercontroller" beside the real "transform".
class EntityWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    FactorySys* Factory() const { return FactorySys::Instance(); }
    // Names of the factory's entities, in list order.
    std::vector<std::string> LiveNames() const;
    // An attached entity in the factory's list, with a transform at (x, y).
    Entity* Spawn(const std::string& name, float x = 0.0f, float y = 0.0f);
    // Saves the live level to `relative` under the Assets root and returns the file text.
    std::string SaveLevelText(const std::string& relative);
    // Parses `xml` into the shared document and reads its "scene" into the factory.
    bool ReadSceneText(const std::string& xml);

    std::unique_ptr<TempAssets> m_assets;
};

// Level text with one family nested `depth` entities deep below one top-level entity.
std::string NestedScene(int depth);
} // namespace test
