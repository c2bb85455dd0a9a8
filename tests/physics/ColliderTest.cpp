/*
 * Checks what box and circle colliders answer when asked directly, what a physics step makes of
 * them, and how they are registered, saved and drawn for debugging. Direct checks hand Collide a
 * ContactTable of their own, so it holds just what those calls wrote, while checks of a step read
 * the tables inside Physics(). Boxes added without a half size reach 0.5 from their centre, so two
 * of them overlap when their centres are less than 1 apart on both axes.
 */
#include "physics/PhysicsWorld.h"

#include "core/Globals.h"
#include "entities/ComponentRegistry.h"
#include "physics/BC.h"
#include "physics/Contact.h"

#include <cmath>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace test
{
namespace
{
using ColliderTest = PhysicsWorld;

TEST_F(ColliderTest, BoxBoxOverlapPicksTheAxisOfLeastOverlap)
{
    struct Case
    {
        const char* name;
        Vec2 centreA;
        Vec2 centreB;
        bool overlaps;
        // Points from B towards A, the way A must move to get clear.
        Vec3 normal;
        float penetration;
    };
    // In the first case the overlap is 1 - 0.9 = 0.1 in x and 1 - 0.2 = 0.8 in y, so x wins with
    // penetration 0.1, and A lies to the right, giving +x. Equal overlaps go to y, equal centres
    // count as A above, and an overlap of exactly 0 is no contact.
    const Case cases[] = {
        {"0.9 apart in x, 0.2 in y", {0.9f, 0.2f}, {0.0f, 0.0f}, true, {1.0f, 0.0f, 0.0f}, 0.1f},
        {"B to the right", {0.0f, 0.0f}, {0.9f, 0.2f}, true, {-1.0f, 0.0f, 0.0f}, 0.1f},
        {"mostly above", {0.2f, 0.9f}, {0.0f, 0.0f}, true, {0.0f, 1.0f, 0.0f}, 0.1f},
        {"mostly below", {0.0f, 0.0f}, {0.2f, 0.9f}, true, {0.0f, -1.0f, 0.0f}, 0.1f},
        {"equal overlaps choose y", {0.5f, 0.5f}, {0.0f, 0.0f}, true, {0.0f, 1.0f, 0.0f}, 0.5f},
        {"equal overlaps below", {0.0f, 0.0f}, {0.5f, 0.5f}, true, {0.0f, -1.0f, 0.0f}, 0.5f},
        {"same centre", {2.0f, 2.0f}, {2.0f, 2.0f}, true, {0.0f, 1.0f, 0.0f}, 1.0f},
        {"touching in x", {1.0f, 0.0f}, {0.0f, 0.0f}, false, {}, 0.0f},
        {"touching in y", {0.0f, -1.0f}, {0.0f, 0.0f}, false, {}, 0.0f},
        {"apart", {3.0f, 0.0f}, {0.0f, 0.0f}, false, {}, 0.0f},
    };
    for (const Case& c : cases)
    {
        Entity* a = AddBox("A", {c.centreA.x, c.centreA.y, 0.0f});
        Entity* b = AddBox("B", {c.centreB.x, c.centreB.y, 0.0f});
        ContactTable contacts;
        EXPECT_EQ(Box(a).Collide(Box(b), contacts), c.overlaps) << c.name;
        // Stops the test here on a wrong count, since the checks below index the first record.
        ASSERT_EQ(contacts.Count(), c.overlaps ? 1u : 0u) << c.name;
        if (c.overlaps)
        {
            EXPECT_EQ(contacts[0].normal, c.normal) << c.name;
            // A tolerance is needed because 1 - 0.9 is not exactly 0.1 in floats, whereas the
            // normal is made of exact values.
            EXPECT_NEAR(contacts[0].penetration, c.penetration, 1e-6f) << c.name;
            EXPECT_EQ(contacts[0].first, &Body(a)) << c.name;
            EXPECT_EQ(contacts[0].second, &Body(b)) << c.name;
        }
        // Each case needs the world to itself. The contact table still points at these bodies, but
        // it is not read again and ends with this pass.
        Destroy(a);
        Destroy(b);
    }
}

TEST_F(ColliderTest, BoxCentreIncludesTheBodyOffsetAndContactCombinesTheBodies)
{
    Entity* a = AddBox("A", {0.0f, 0.0f, 0.0f});
    Entity* b = AddBox("B", {3.0f, 0.0f, 0.0f});
    // Moves A's centre to 2.5, which is 0.5 from B's. Without the offset the boxes would be 3
    // apart and would not touch.
    Body(a).offset = {2.5f, 0.0f, 0.0f};
    Body(a).restitution = 0.8f;
    Body(b).restitution = 0.25f;
    Body(a).friction = 0.5f;
    Body(b).friction = 2.0f;
    Body(b).ghost = true;
    ContactTable contacts;
    ASSERT_TRUE(Box(a).Collide(Box(b), contacts));
    EXPECT_EQ(contacts[0].normal, (Vec3{-1.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(contacts[0].penetration, 0.5f);
    // The smaller of the two restitutions is taken, and one ghost is enough to make the contact a
    // trigger.
    EXPECT_EQ(contacts[0].restitution, 0.25f);
    EXPECT_FLOAT_EQ(contacts[0].friction, 1.0f);
    EXPECT_TRUE(contacts[0].trigger);
    EXPECT_EQ(contacts[0].impulse, 0.0f);
}

TEST_F(ColliderTest, PointsOnTheEdgeAreInsideOnlyForRotatedBoxes)
{
    Entity* entity = AddBox("Box", {10.0f, 0.0f, 0.0f}, {1.0f, 1.0f});
    AABB& box = Box(entity);
    Body(entity).offset = {100.0f, 0.0f, 0.0f}; // not part of the point test
    struct Case
    {
        Vec3 point;
        bool insideUnrotated;
        bool insideRotated;
    };
    // The box spans 9 to 11 in x and -1 to 1 in y. (11, 0) and (9, -1) lie on its border and tell
    // the two tests apart, z = 99 shows that depth is ignored, and (110, 0) is where the centre
    // would be if the offset counted.
    const Case cases[] = {
        {{10.0f, 0.0f, 0.0f}, true, true},   {{11.0f, 0.0f, 0.0f}, false, true},
        {{9.0f, -1.0f, 0.0f}, false, true},  {{10.5f, 0.5f, 99.0f}, true, true},
        {{12.0f, 0.0f, 0.0f}, false, false}, {{110.0f, 0.0f, 0.0f}, false, false},
    };
    for (const Case& c : cases)
    {
        box.rotated = false;
        EXPECT_EQ(box.ContainsPoint(c.point), c.insideUnrotated) << c.point.x << ", " << c.point.y;
        // Only the flag changes, so both answers concern the same square.
        box.rotated = true;
        EXPECT_EQ(box.ContainsPoint(c.point), c.insideRotated) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(ColliderTest, RotatedPairsTestTheSecondBoxsCornersAndWriteNoContact)
{
    Entity* a = AddBox("A", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f});
    Entity* b = AddBox("B", {1.5f, 1.5f, 0.0f}, {1.0f, 1.0f});
    // One rotated box in the pair is enough to select the corner test, which reports an overlap
    // but has no normal or penetration to record.
    Box(a).rotated = true;
    ContactTable contacts;
    EXPECT_TRUE(Box(a).Collide(Box(b), contacts)) << "B's lower left corner lies in A";
    EXPECT_EQ(contacts.Count(), 0u);

    // A small box inside a large one: none of the large box's corners lies in the small one.
    Entity* large = AddBox("Large", {0.0f, 10.0f, 0.0f}, {5.0f, 5.0f});
    // The answer depends on which box is asked: the small box's corners at ±0.5 lie inside the
    // large one, but the large box's corners at ±5 lie outside the small one.
    Entity* small = AddBox("Small", {0.0f, 10.0f, 0.0f}, {0.5f, 0.5f});
    Box(large).rotated = true;
    EXPECT_TRUE(Box(large).Collide(Box(small), contacts));
    EXPECT_FALSE(Box(small).Collide(Box(large), contacts));
    EXPECT_EQ(contacts.Count(), 0u);
}

TEST_F(ColliderTest, RotatedPairOverlapsInTheStepWithoutPushing)
{
    Entity* a = AddBox("A", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f});
    // Each box has a corner on the other's centre, so the overlap is found whichever of the two is
    // asked.
    Entity* b = AddBox("B", {1.0f, 1.0f, 0.0f}, {1.0f, 1.0f});
    Box(b).rotated = true;
    // With no gravity, a push from the pair is all that could move A, so its position must stay
    // exactly zero.
    Physics().m_gravity = 0.0f;
    Step();
    EXPECT_EQ(Physics().m_contacts.Count(), 0u);
    // The pair is listed as a collision although no contact was written, so collision pairs do not
    // depend on contact records.
    ASSERT_EQ(Physics().m_previousCollisions.Size(), 1u);
    EXPECT_EQ(Physics().m_previousCollisions[0], (EntityPair{a, b}));
    EXPECT_EQ(Transform(a).m_position, Vec3{});
}

TEST_F(ColliderTest, CirclesNeverOverlap)
{
    Entity* box = AddBox("Box", {});
    // Lives on the stack, outside the fixture's entities, and is destroyed before TearDown runs.
    Entity other(true, "Circle");
    other.AddComponent("transform");
    ASSERT_EQ(other.AddComponent(BC::kTypeName), Entity::kAdded);
    const BC& circle = *other.GetComponent<BC>();
    ContactTable contacts;
    EXPECT_FALSE(Box(box).Collide(circle, contacts));
    EXPECT_FALSE(circle.Collide(Box(box), contacts));
    EXPECT_FALSE(circle.ContainsPoint({}));
    EXPECT_EQ(contacts.Count(), 0u);
    // The circle is registered like any other collider, so the step below has it in its table and
    // must pass over it.
    EXPECT_EQ(Physics().m_colliders.count(other.m_uid), 1u);

    // Same place, in the step: the pair loop only looks for boxes.
    Body(box).ghost = true;
    Step();
    EXPECT_EQ(Physics().m_contacts.Count(), 0u);
}

TEST_F(ColliderTest, ColliderOfUnknownTypeIsReportedAndNeverOverlaps)
{
    Entity* a = AddBox("A", {});
    Entity* b = AddBox("B", {});
    Box(b).colliderType = 5;
    g_verbose = true;
    // Capture has to start before the call and end before the check, as GetCapturedStdout both
    // stops it and returns the text.
    testing::internal::CaptureStdout();
    ContactTable contacts;
    EXPECT_FALSE(Box(a).Collide(Box(b), contacts));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("AABB is colliding with another object without a collision mask assigned to it"),
              std::string::npos);
}

// Two registry names lead to the same box class, and a component made under either one carries the
// type name "AABB collider".
TEST_F(ColliderTest, RegistryNamesMakeTheColliderClasses)
{
    for (const char* name : {"AABB collider", "collision mesh"})
    {
        const auto made = FindPrototype(name)->Create(nullptr, false);
        EXPECT_NE(dynamic_cast<AABB*>(made.get()), nullptr) << name;
        EXPECT_EQ(made->m_typeName, "AABB collider") << name;
        EXPECT_EQ(made->m_kind, ComponentKind::AABB) << name;
    }
    const auto circle = FindPrototype("BC collider")->Create(nullptr, false);
    EXPECT_EQ(circle->m_kind, ComponentKind::BC);
    EXPECT_EQ(FindPrototype("rigidbody")->m_kind, ComponentKind::RigidBody);

    Entity* entity = AddBox("Box", {});
    EXPECT_EQ(Physics().m_colliders.count(entity->m_uid), 1u);
    // Removing the collider takes out its own entry, keyed by the entity's uid, and leaves the
    // body registered.
    entity->RemoveComponent(AABB::kTypeName);
    EXPECT_EQ(Physics().m_colliders.count(entity->m_uid), 0u);
    EXPECT_EQ(Physics().m_bodies.count(entity->m_uid), 1u);
}

TEST_F(ColliderTest, BoxXmlRoundTripAndBadValues)
{
    AABB box;
    box.colliderType = 0;
    box.m_enabled = false;
    box.minPos = {-2.0f, -3.0f, 0.0f};
    box.maxPos = {2.0f, 3.0f, 0.0f};
    box.rotated = true;
    box.theta = 0.25f;
    box.corners = {Vec3{-1.0f, -1.0f, 0.0f}, Vec3{1.0f, -1.5f, 0.0f}, Vec3{1.0f, 1.0f, 0.0f},
                   Vec3{-1.0f, 1.0f, 0.0f}};
    pugi::xml_document document;
    box.Serialize(document);
    const pugi::xml_node component = document.child("component");
    // Pins the element names and their order in the saved file.
    EXPECT_EQ(ChildNames(component),
              (std::vector<std::string>{"collision_mask", "enabled", "minPos", "maxPos", "rotated",
                                        "rotation", "corners0", "corners1", "corners2", "corners3"}));
    AABB read;
    read.Deserialize(component);
    EXPECT_FALSE(read.m_enabled);
    EXPECT_EQ(read.minPos, box.minPos);
    EXPECT_EQ(read.maxPos, box.maxPos);
    EXPECT_TRUE(read.rotated);
    EXPECT_EQ(read.theta, 0.25f);
    EXPECT_EQ(read.corners, box.corners);

    pugi::xml_document bad;
    bad.load_string(R"(<component><maxPos x="wide" y="nan" z="1"/><corners1 x="inf"/></component>)");
    AABB defaults;
    // Reading into the box that still holds the round trip's values shows that old ones do not
    // survive. maxPos had x = 2 and y = 3, yet the unreadable "wide" and "nan" give the default
    // 0.5, while the valid z = 1 is taken. A missing element differs from a bad number: minPos
    // becomes 0 and rotated becomes false.
    read.Deserialize(bad.child("component"));
    EXPECT_EQ(read.maxPos, (Vec3{0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(read.minPos, Vec3{}) << "missing values read as 0";
    EXPECT_EQ(read.corners[1].x, defaults.corners[1].x);
    EXPECT_FALSE(read.rotated);
}

TEST_F(ColliderTest, CircleSavesOnlyItsRadius)
{
    BC circle;
    circle.radius = 12.5f;
    circle.m_enabled = false;
    pugi::xml_document document;
    circle.Serialize(document);
    const pugi::xml_node component = document.child("component");
    EXPECT_STREQ(component.attribute("comp_type").value(), "BC collider");
    EXPECT_EQ(ChildNames(component), std::vector<std::string>{"radius"});
    BC read;
    read.Deserialize(component);
    EXPECT_EQ(read.radius, 12.5f);
    // The disabled state is not written, so the circle read back keeps the enabled state it was
    // constructed with.
    EXPECT_TRUE(read.m_enabled);
}

TEST_F(ColliderTest, DebugDrawingListsOutlinesAndAxes)
{
    Entity* entity = AddBox("Box", {10.0f, 20.0f, 0.0f}, {2.0f, 1.0f});
    Body(entity).offset = {1.0f, 0.0f, 0.0f};
    Box(entity).theta = 0.5f;
    Box(entity).DrawDebug();
    // A reference to the live list, so the circle drawn further down is appended after the box's
    // one shape and two lines.
    const DebugDrawList& list = Physics().m_debugDraw;
    ASSERT_EQ(list.shapes.size(), 1u);
    // The body offset counts here: 10 + 1 = 11. The size is the full extent, twice the half size
    // of (2, 1).
    EXPECT_EQ(list.shapes[0].centre, (Vec2{11.0f, 20.0f}));
    EXPECT_EQ(list.shapes[0].size, (Vec2{4.0f, 2.0f}));
    EXPECT_EQ(list.shapes[0].vertexCount, 4);
    EXPECT_EQ(list.shapes[0].kind, DebugShape::kBox);
    ASSERT_EQ(list.lines.size(), 2u);
    // The axes run from the centre to the right edge, 11 + 2 = 13, and to the top edge, 20 + 1 =
    // 21. Their end points are not turned by theta, which travels separately as angleOffset.
    EXPECT_EQ(list.lines[0].to, (Vec3{13.0f, 20.0f, 0.0f}));
    EXPECT_EQ(list.lines[1].to, (Vec3{11.0f, 21.0f, 0.0f}));
    EXPECT_EQ(list.lines[1].colour, (Colour{255, 250, 205, 255}));
    EXPECT_EQ(list.lines[1].angleOffset, 0.5f);

    Entity other(true, "Circle");
    other.AddComponent("transform");
    other.GetComponent<TransformComponent>("transform")->SetPosition(-5.0f, 0.0f, 0.0f);
    other.AddComponent(BC::kTypeName);
    BC& circle = *other.GetComponent<BC>();
    circle.radius = 3.0f;
    circle.DrawDebug();
    ASSERT_EQ(list.shapes.size(), 2u);
    // A circle's size is its radius on both axes, unlike a box's full extent.
    EXPECT_EQ(list.shapes[1].size, (Vec2{3.0f, 3.0f}));
    EXPECT_EQ(list.shapes[1].vertexCount, 36);
    EXPECT_EQ(list.shapes[1].kind, DebugShape::kCircle);
    EXPECT_EQ(list.lines[3].to, (Vec3{-5.0f, 3.0f, 0.0f}));
    EXPECT_EQ(list.lines[3].colour, (Colour{255, 255, 0, 255}));
}
TEST_F(ColliderTest, OutliningCollidersSkipsDisabledOnesAndInactiveEntities)
{
    AddBox("Shown", {1.0f, 0.0f, 0.0f});
    Box(AddBox("Disabled", {2.0f, 0.0f, 0.0f})).m_enabled = false;
    AddBox("Inactive", {3.0f, 0.0f, 0.0f})->m_active = false;
    Physics().OutlineColliders();
    const DebugDrawList& list = Physics().m_debugDraw;
    ASSERT_EQ(list.shapes.size(), 1u);
    // The x positions differ so that the centre tells which of the three boxes was outlined.
    EXPECT_EQ(list.shapes[0].centre, (Vec2{1.0f, 0.0f}));
}

TEST_F(ColliderTest, DebugDrawingSwitchRecordsVelocityLinesWhileOn)
{
    Body(AddBox("Box", {})).velocity = {5.0f, 0.0f, 0.0f};
    // Switching debug drawing off brings this flag back to its earlier value rather than clearing
    // it, so the test notes that value first instead of assuming false.
    const bool buildChoice = Physics().m_drawVelocities;
    Physics().SetDebugDrawing(true);
    EXPECT_TRUE(Physics().DebugDrawing());
    Step();
    EXPECT_EQ(Physics().m_velocityLines.lines.size(), 1u);
    Physics().SetDebugDrawing(false);
    EXPECT_FALSE(Physics().DebugDrawing());
    EXPECT_EQ(Physics().m_drawVelocities, buildChoice);
}
} // namespace
} // namespace test
