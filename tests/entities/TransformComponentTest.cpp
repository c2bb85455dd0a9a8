/*
 * Checks how a transform component keeps its position, scale and matrix, writes itself to XML and
 * reads itself back. The save tests send a component through Serialize into a pugixml document,
 * and some load that document into a second entity. The movement tests link small families with
 * AddChild before moving a member, because the links decide what is carried along. The last test
 * follows transforms into the physics table, which is reached through a singleton, and checks
 * whose entry goes when an entity is destroyed.
 */
#include "entities/TransformComponent.h"
#include "core/Serializer.h"
#include "entities/EntityWorld.h"
#include "physics/PhysicsSys.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <pugixml.hpp>

namespace
{
class TransformTest : public test::EntityWorld
{
protected:
    // The component is looked up by name on each call, and the tests dereference the result
    // directly, so the entity must already have a transform.
    TransformComponent* TransformOf(Entity* entity)
    {
        return entity->GetComponent<TransformComponent>("transform");
    }
    Vec3 PositionOf(Entity* entity) { return TransformOf(entity)->GetPosition(); }
};

// Builds the matrix a transform should hold: scale on the diagonal (0, 5, 10), position in 12 to
// 14, 1 in the last place and zeros elsewhere. Comparisons against it are exact, with no
// tolerance.
std::array<float, 16> Diagonal(float x, float y, float z, Vec3 position = {})
{
    std::array<float, 16> m{};
    m[0] = x;
    m[5] = y;
    m[10] = z;
    m[12] = position.x;
    m[13] = position.y;
    m[14] = position.z;
    m[15] = 1.0f;
    return m;
}

TEST_F(TransformTest, CreatedTransformHasDefaultScaleAndMatrixAndReloadsWithScaleZOne)
{
    Entity* entity = Factory()->CreateEntity("E");
    ASSERT_EQ(entity->AddComponent("transform"), Entity::kAdded);
    TransformComponent* transform = TransformOf(entity);
    EXPECT_EQ(transform->m_scale, (Vec3{128.0f, 128.0f, 0.0f}));
    EXPECT_EQ(transform->m_model, Diagonal(128.0f, 128.0f, 0.0f));

    pugi::xml_document document;
    transform->Serialize(document);
    Entity reread(false, "R");
    reread.AddComponent("transform");
    TransformOf(&reread)->Deserialize(document.child("component"));
    // The scale element carries just x and y, so the z of 0 that a new transform starts with is
    // not restored: loading sets it to 1, and the matrix follows.
    EXPECT_EQ(TransformOf(&reread)->m_scale, (Vec3{128.0f, 128.0f, 1.0f}));
    EXPECT_EQ(TransformOf(&reread)->m_model, Diagonal(128.0f, 128.0f, 1.0f));
}

TEST_F(TransformTest, WritesItsElementsInOrderWithNineDigits)
{
    Entity entity(false, "E");
    entity.AddComponent("transform");
    TransformComponent* transform = TransformOf(&entity);
    transform->SetPosition(0.1f, -2.5f, 3.0f);
    transform->m_theta = 1.0f / 3.0f;
    transform->m_immovable = true;
    transform->m_enabled = false;
    pugi::xml_document document;
    transform->Serialize(document);
    std::ostringstream text;
    document.save(text, "", pugi::format_raw);
    // Nine significant digits are enough to bring a float back to the same value: 0.1f becomes
    // 0.100000001, while -2.5 needs no more digits. The raw format adds no whitespace, so the text
    // also pins the order of elements and attributes.
    EXPECT_EQ(text.str(),
              "<?xml version=\"1.0\"?><component comp_type=\"transform\"><enabled comp_enabled=\"false\"/>"
              "<position x=\"0.100000001\" y=\"-2.5\" z=\"3\"/><rotation theta=\"0.333333343\"/>"
              "<scale x=\"128\" y=\"128\"/><immovable is_immovable=\"true\"/></component>");

    // A value that is not finite never reaches the file.
    transform->SetPosition(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                           1.0f);
    // A new document, because child() returns the first match and the earlier one already holds a
    // component.
    pugi::xml_document screened;
    transform->Serialize(screened);
    const pugi::xml_node position = screened.child("component").child("position");
    EXPECT_STREQ(position.attribute("x").value(), "0");
    EXPECT_STREQ(position.attribute("y").value(), "0");
    EXPECT_STREQ(position.attribute("z").value(), "1");
}

TEST_F(TransformTest, MissingOrUnparsableValuesReadAsZero)
{
    pugi::xml_document document;
    document.load_string("<component comp_type='transform'><enabled comp_enabled='yes'/>"
                         "<position x='abc' y='nan' z='1e999'/><scale y='4'/></component>");
    Entity entity(false, "E");
    entity.AddComponent("transform");
    TransformComponent* transform = TransformOf(&entity);
    // Set to something other than zero first, so that the zero expected below proves a missing
    // rotation element overwrites the old angle.
    transform->m_theta = 9.0f;
    transform->Deserialize(document.child("component"));
    EXPECT_TRUE(transform->m_enabled);
    EXPECT_EQ(transform->GetPosition(), (Vec3{}));
    EXPECT_EQ(transform->m_theta, 0.0f);
    // The absent x reads as 0, y is taken from the file, and z is 1 although the file says nothing
    // of it.
    EXPECT_EQ(transform->m_scale, (Vec3{0.0f, 4.0f, 1.0f}));
    EXPECT_FALSE(transform->m_immovable);
}

TEST_F(TransformTest, ChildPositionIsWrittenRelativeAndReadBackAbsolute)
{
    Entity* parent = Spawn("Parent", 100.0f, 0.0f);
    Entity* child = Spawn("Child", 110.0f, 20.0f);
    parent->AddChild(child);
    pugi::xml_document document;
    // The parent stands at (100, 0) and the child at (110, 20), so the offset written is (10, 20).
    TransformOf(child)->Serialize(document);
    const pugi::xml_node position = document.child("component").child("position");
    EXPECT_EQ(position.attribute("x").as_float(), 10.0f);
    EXPECT_EQ(position.attribute("y").as_float(), 20.0f);

    Entity reread(true, "Reread");
    // The parent must be linked before Deserialize, which adds its position to the stored offset:
    // 100 + 10 gives 110.
    parent->AddChild(&reread);
    reread.AddComponent("transform");
    TransformOf(&reread)->Deserialize(document.child("component"));
    EXPECT_EQ(PositionOf(&reread), (Vec3{110.0f, 20.0f, 0.0f}));
}

TEST_F(TransformTest, TranslateMovesTheWholeFamily)
{
    Entity* parent = Spawn("Parent", 1.0f, 1.0f);
    Entity* child = Spawn("Child", 2.0f, 2.0f);
    Entity* grandchild = Spawn("Grandchild", 3.0f, 3.0f);
    Entity* bare = Factory()->CreateEntity("NoTransform"); // a child without a transform is passed over
    parent->AddChild(child);
    parent->AddChild(bare);
    child->AddChild(grandchild);
    TransformOf(grandchild)->m_immovable = true; // Translate moves immovable members too

    // SetPosition hands its difference down the family: from (1, 1, 0) to (11, 21, 5) is (10, 20,
    // 5), which takes the child from (2, 2, 0) to (12, 22, 5).
    TransformOf(parent)->SetPosition(11.0f, 21.0f, 5.0f);
    EXPECT_EQ(PositionOf(child), (Vec3{12.0f, 22.0f, 5.0f}));
    EXPECT_EQ(PositionOf(grandchild), (Vec3{13.0f, 23.0f, 5.0f}));
    EXPECT_EQ(TransformOf(grandchild)->m_model, Diagonal(128.0f, 128.0f, 0.0f, {13.0f, 23.0f, 5.0f}));

    // The two-dimensional move leaves z alone, so the grandchild keeps its 5.
    TransformOf(parent)->Translate2D({-1.0f, -1.0f});
    EXPECT_EQ(PositionOf(grandchild), (Vec3{12.0f, 22.0f, 5.0f}));
}

TEST_F(TransformTest, TranslateMovableLeavesImmovableChildrenButCarriesMovableFamilies)
{
    Entity* body = Spawn("Body");
    Entity* anchored = Spawn("Anchored", 5.0f, 5.0f);
    Entity* rider = Spawn("Rider", 1.0f, 0.0f);
    Entity* riderChild = Spawn("RiderChild", 2.0f, 0.0f);
    body->AddChild(anchored);
    body->AddChild(rider);
    rider->AddChild(riderChild);
    TransformOf(anchored)->m_immovable = true;
    TransformOf(riderChild)->m_immovable = true;

    // The flag holds back the body's direct child, but not one further down: riderChild is
    // immovable, yet it goes from 2 to 12 because its movable parent carries it.
    TransformOf(body)->TranslateMovable({10.0f, 0.0f, 0.0f});
    EXPECT_EQ(PositionOf(body), (Vec3{10.0f, 0.0f, 0.0f}));
    EXPECT_EQ(PositionOf(anchored), (Vec3{5.0f, 5.0f, 0.0f}));
    EXPECT_EQ(PositionOf(rider), (Vec3{11.0f, 0.0f, 0.0f}));
    EXPECT_EQ(PositionOf(riderChild), (Vec3{12.0f, 0.0f, 0.0f}));
}

TEST_F(TransformTest, RotationIsNotPartOfTheMatrix)
{
    Entity* entity = Spawn("E", 4.0f, 5.0f);
    // A copy of the array, so the rebuild below cannot change it.
    const auto before = TransformOf(entity)->m_model;
    TransformOf(entity)->m_theta = 1.5f;
    TransformOf(entity)->UpdateMatrix();
    EXPECT_EQ(TransformOf(entity)->m_model, before);
}

TEST_F(TransformTest, AttachedTransformsAreInThePhysicsTableUnderTheirOwnersId)
{
    auto& table = PhysicsSys::Instance()->m_transforms;
    Entity* first = Spawn("First");
    Entity detached(false, "Detached");
    detached.AddComponent("transform");
    Entity* copy = Factory()->AddEntity(std::make_unique<Entity>(*first, true, false, false));
    // The two are first and its copy; the detached entity has a transform but no entry.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.find(first->m_uid)->second, TransformOf(first));
    EXPECT_EQ(table.find(copy->m_uid)->second, TransformOf(copy));

    // Ids repeat after a level change: only the destroyed entity's own entry goes.
    Entity* sameId = Spawn("SameId");
    table.Clear();
    table.Add(7, TransformOf(first));
    table.Add(7, TransformOf(sameId));
    // Both entities now answer to id 7, like the two entries above, so removal has to tell them
    // apart by the component pointer and not by the id alone.
    sameId->m_uid = first->m_uid = 7;
    Factory()->DestroyEntity(sameId);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.begin()->second, TransformOf(first));
}
} // namespace
