#include "physics/PhysicsWorld.h"

#include "physics/ContactResolver.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace test
{
namespace
{
constexpr float kDt = 1.0f / 144.0f;

// Every resolution case runs with the plain scans and with the indexed passes.
class ContactResolutionTest : public PhysicsWorld, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        PhysicsWorld::SetUp();
        m_resolver.m_scan = GetParam();
    }

    // Contacts of A tested against B, as the pair loop would make them.
    ContactTable Touch(Entity* a, Entity* b)
    {
        ContactTable contacts;
        EXPECT_TRUE(Box(a).Collide(Box(b), contacts));
        return contacts;
    }

    ContactResolver m_resolver;
};

INSTANTIATE_TEST_SUITE_P(Passes, ContactResolutionTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Scan" : "Indexed"; });

TEST_P(ContactResolutionTest, PenetrationIsCorrectedUntilBelowEpsilon)
{
    Entity* body = AddBox("Body", {0.0f, 0.5f, 0.0f});
    Entity* ground = AddBox("Ground", {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    ContactTable contacts = Touch(body, ground);
    ASSERT_EQ(contacts[0].normal, (Vec3{0.0f, 1.0f, 0.0f}));
    ASSERT_FLOAT_EQ(contacts[0].penetration, 0.5f);
    m_resolver.ResolvePenetrations(contacts, 0.8f, 0.2f);
    // 0.2 first, then 0.12 of the remaining 0.3; the last 0.18 is below 0.2 and stays.
    EXPECT_FLOAT_EQ(Transform(body).m_position.y, 0.5f + 0.2f + 0.12f);
    EXPECT_FLOAT_EQ(contacts[0].firstMove.y, 0.12f);
    EXPECT_EQ(contacts[0].secondMove, Vec3{});
    EXPECT_FLOAT_EQ(contacts[0].penetration, 0.18f);
    EXPECT_EQ(Transform(ground).m_position, Vec3{});
}

TEST_P(ContactResolutionTest, LandingVelocityFollowsRestitution)
{
    struct Case
    {
        float restitution;
        float expected;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 50.0f - 0.5f * 1000.0f / 144.0f}})
    {
        Entity* body = AddBox("Body", {0.0f, 0.9f, 0.0f});
        Entity* ground = AddBox("Ground", {0.0f, 0.0f, 0.0f}, {5.0f, 0.5f}, RigidBody::Static);
        Body(body).velocity = {0.0f, -100.0f, 0.0f};
        Body(body).acceleration = {0.0f, -1000.0f, 0.0f};
        Body(body).restitution = c.restitution;
        Body(ground).restitution = c.restitution;
        ContactTable contacts = Touch(body, ground);
        m_resolver.ResolveVelocities(contacts, kDt);
        EXPECT_NEAR(Body(body).velocity.y, c.expected, 1e-4f) << c.restitution;
        EXPECT_EQ(Body(ground).velocity, Vec3{}) << c.restitution;
        Destroy(body);
        Destroy(ground);
    }
}

TEST_P(ContactResolutionTest, SeparatingContactRecordsNoImpulse)
{
    Entity* body = AddBox("Body", {0.0f, 0.9f, 0.0f});
    Entity* ground = AddBox("Ground", {0.0f, 0.0f, 0.0f}, {5.0f, 0.5f}, RigidBody::Static);
    Body(body).velocity = {0.0f, 20.0f, 0.0f};
    ContactTable contacts = Touch(body, ground);
    contacts[0].impulse = 5.0f;
    EXPECT_FALSE(CorrectVelocity(contacts[0], kDt));
    EXPECT_EQ(contacts[0].impulse, 0.0f);
    m_resolver.ResolveVelocities(contacts, kDt);
    EXPECT_EQ(Body(body).velocity, (Vec3{0.0f, 20.0f, 0.0f}));
}

TEST_P(ContactResolutionTest, APairThatTakesNoImpulseLeavesThePassToTheOthers)
{
    // A Kinematic body closing fastest on Static ground can take no impulse; the crate
    // beside it on the same ground must still be stopped.
    Entity* floor = AddBox("Floor", {0.0f, 0.0f, 0.0f}, {10.0f, 0.5f}, RigidBody::Static);
    Entity* lift = AddBox("Lift", {-3.0f, 0.95f, 0.0f}, {0.5f, 0.5f}, RigidBody::Kinematic);
    Entity* crate = AddBox("Crate", {3.0f, 0.95f, 0.0f});
    Body(lift).velocity = {0.0f, -20.0f, 0.0f};
    Body(crate).velocity = {0.0f, -10.0f, 0.0f};
    ContactTable contacts;
    ASSERT_TRUE(Box(lift).Collide(Box(floor), contacts));
    ASSERT_TRUE(Box(crate).Collide(Box(floor), contacts));
    m_resolver.ResolveVelocities(contacts, kDt);
    EXPECT_EQ(Body(lift).velocity.y, -20.0f);
    EXPECT_GE(Body(crate).velocity.y, 0.0f);
}

TEST_P(ContactResolutionTest, OnlyDynamicBodiesWeighInTheImpulse)
{
    struct Case
    {
        const char* name;
        int32_t firstState;
        int32_t secondState;
        float firstVelocity;
        float secondVelocity;
    };
    // First above second, closing at 10 units/s, restitution 0.
    const Case cases[] = {
        {"two dynamic bodies meet halfway", RigidBody::Dynamic, RigidBody::Dynamic, 0.0f, 0.0f},
        {"a kinematic body takes the impulse too", RigidBody::Dynamic, RigidBody::Kinematic, 5.0f, -5.0f},
        {"two kinematic bodies change nothing", RigidBody::Kinematic, RigidBody::Kinematic, -5.0f, 5.0f},
    };
    for (const Case& c : cases)
    {
        Entity* first = AddBox("First", {0.0f, 0.9f, 0.0f}, {0.5f, 0.5f}, c.firstState);
        Entity* second = AddBox("Second", {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, c.secondState);
        Body(first).velocity = {0.0f, -5.0f, 0.0f};
        Body(second).velocity = {0.0f, 5.0f, 0.0f};
        ContactTable contacts = Touch(first, second);
        m_resolver.ResolveVelocities(contacts, kDt);
        EXPECT_FLOAT_EQ(Body(first).velocity.y, c.firstVelocity) << c.name;
        EXPECT_FLOAT_EQ(Body(second).velocity.y, c.secondVelocity) << c.name;
        Destroy(first);
        Destroy(second);
    }
}

TEST_P(ContactResolutionTest, EqualPenetrationsCorrectTheLaterFirstForAtMostFivePerContactPlusOne)
{
    // A body squeezed between a floor and a ceiling, 0.5 deep in each: the corrections
    // alternate, starting with the ceiling (the later contact), until the eleventh.
    Entity* body = AddBox("Body", {0.0f, 0.0f, 0.0f});
    Entity* floor = AddBox("Floor", {0.0f, -0.5f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    Entity* ceiling = AddBox("Ceiling", {0.0f, 0.5f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    ContactTable contacts;
    ASSERT_TRUE(Box(body).Collide(Box(floor), contacts));
    ASSERT_TRUE(Box(body).Collide(Box(ceiling), contacts));
    m_resolver.ResolvePenetrations(contacts, 0.8f, 0.2f);
    EXPECT_NEAR(Transform(body).m_position.y, -0.125453f, 1e-5f);
    EXPECT_NEAR(contacts[1].penetration, 0.374547f, 1e-5f);
}

TEST_P(ContactResolutionTest, EqualClosingSpeedsCorrectTheEarlierFirstForAtMostFivePerContact)
{
    // B falls onto A, which falls onto the floor, both closing at 10 units/s: the floor
    // contact goes first, and ten corrections leave both at -0.625. The same after a
    // position pass on another table: a pass run on its own works on its own table.
    for (const bool afterAnotherTable : {false, true})
    {
        Entity* a = AddBox("A", {0.0f, 0.9f, 0.0f});
        Entity* b = AddBox("B", {0.0f, 1.8f, 0.0f});
        Entity* floor = AddBox("Floor", {0.0f, 0.0f, 0.0f}, {8.0f, 0.5f}, RigidBody::Static);
        if (afterAnotherTable)
        {
            // As many contacts, each on its own: two islands where this table has one.
            ContactTable other = Touch(AddBox("Left", {-5.0f, 0.9f, 0.0f}), floor);
            ASSERT_TRUE(Box(AddBox("Right", {5.0f, 0.9f, 0.0f})).Collide(Box(floor), other));
            m_resolver.ResolvePenetrations(other, 0.8f, 0.2f);
        }
        Body(a).velocity = {0.0f, -10.0f, 0.0f};
        Body(b).velocity = {0.0f, -20.0f, 0.0f};
        ContactTable contacts;
        ASSERT_TRUE(Box(a).Collide(Box(floor), contacts));
        ASSERT_TRUE(Box(b).Collide(Box(a), contacts));
        m_resolver.ResolveVelocities(contacts, kDt);
        EXPECT_FLOAT_EQ(Body(a).velocity.y, -0.625f) << afterAnotherTable;
        EXPECT_FLOAT_EQ(Body(b).velocity.y, -0.625f) << afterAnotherTable;
    }
}

// E rises into A from below: the impulse lifts A past 2e38, so that A's separating velocity
// against B (a side contact, closing at 10) overflows to NaN and is never picked, although
// the impulse changed A only along y.
TEST_P(ContactResolutionTest, AVelocityPushedPastOverflowLeavesItsSideContactAlone)
{
    Entity* a = AddBox("A", {0.0f, 0.0f, 0.0f});
    Entity* b = AddBox("B", {0.9f, 0.0f, 0.0f});
    Entity* e = AddBox("E", {0.0f, -0.9f, 0.0f});
    Body(a).velocity = {10.0f, 1.6e38f, 0.0f};
    Body(b).velocity = {0.0f, -1.6e38f, 0.0f};
    Body(e).velocity = {0.0f, 3e38f, 0.0f};
    ContactTable contacts;
    ASSERT_TRUE(Box(a).Collide(Box(b), contacts));
    ASSERT_TRUE(Box(a).Collide(Box(e), contacts));
    ASSERT_EQ(contacts[0].normal, (Vec3{-1.0f, 0.0f, 0.0f}));
    ASSERT_EQ(contacts[1].normal, (Vec3{0.0f, 1.0f, 0.0f}));
    m_resolver.ResolveVelocities(contacts, kDt);
    EXPECT_GT(Body(a).velocity.y, 2e38f);
    EXPECT_EQ(Body(a).velocity.x, 10.0f);
    EXPECT_EQ(Body(b).velocity.x, 0.0f);
}

// A contact between two Static bodies (a hand-made table: a step never tests them together)
// moves nothing and stays the deepest, so it takes every pick up to the limit.
TEST_P(ContactResolutionTest, ADeeperContactThatMovesNothingTakesEveryPenetrationPick)
{
    Entity* wall = AddBox("Wall", {-4.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    Entity* pillar = AddBox("Pillar", {-3.5f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    Entity* body = AddBox("Body", {0.0f, 0.7f, 0.0f});
    Entity* floor = AddBox("Floor", {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    ContactTable contacts;
    ASSERT_TRUE(Box(wall).Collide(Box(pillar), contacts));
    ASSERT_TRUE(Box(body).Collide(Box(floor), contacts));
    ASSERT_GT(contacts[0].penetration, contacts[1].penetration);
    m_resolver.ResolvePenetrations(contacts, 0.8f, 0.2f);
    EXPECT_FLOAT_EQ(Transform(body).m_position.y, 0.7f);
    EXPECT_FLOAT_EQ(contacts[1].penetration, 0.3f);
}
} // namespace
} // namespace test
