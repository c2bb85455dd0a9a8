/*
 * Drives a physics world one step at a time and checks which contacts it detects, which events it
 * fires and where bodies end up. The fixture switches gravity off and subscribes a recorder to the
 * event names, so a test places boxes, steps, then compares the recorded strings. Other tests read
 * the contact table directly for its order, growth and dropped count. Expectations depend on the
 * order in which boxes are added, because that decides which body of a pair is first and which
 * contact comes first.
 */
#include "physics/PhysicsWorld.h"

#include "core/Globals.h"

#include <chrono>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace test
{
namespace
{
class CollisionEventsTest : public PhysicsWorld
{
protected:
    void SetUp() override
    {
        PhysicsWorld::SetUp();
        // Bodies stay where they are put unless the resolution moves them.
        Physics().m_gravity = 0.0f;
        // These subscriptions precede any a test makes, so the recorder logs an event even when a
        // later handler destroys one of its entities. Each entry is the event name, then the first
        // and second entity, as in "OnCollisionEnter A B".
        for (const char* name : CollisionEvents::kNames)
            Physics().m_events.Subscribe(
                name, [this, name](Entity* first, Entity* second)
                { m_events.push_back(std::string(name) + " " + first->m_name + " " + second->m_name); });
    }

    // Taking the log also empties it, so each comparison covers just the steps since the previous
    // take.
    std::vector<std::string> TakeEvents() { return std::exchange(m_events, {}); }
    static std::vector<std::string> NamesOf(const std::vector<RigidBody*>& bodies)
    {
        std::vector<std::string> names;
        for (const RigidBody* body : bodies)
            names.push_back(body->m_owner->m_name);
        return names;
    }

    std::vector<std::string> m_events;
};

using Events = std::vector<std::string>;

TEST_F(CollisionEventsTest, OverlapForThreeStepsGivesEnterStayStayThenExit)
{
    Entity* a = AddBox("A", {0.0f, 0.0f, 0.0f});
    Entity* b = AddBox("B", {0.95f, 0.0f, 0.0f}); // 0.05 deep: below the correction threshold
    Step();
    EXPECT_EQ(TakeEvents(), Events{"OnCollisionEnter A B"});
    Step();
    EXPECT_EQ(TakeEvents(), Events{"OnCollisionStay A B"});
    Step();
    EXPECT_EQ(TakeEvents(), Events{"OnCollisionStay A B"});
    // Moves B well clear of A, so the next step finds no overlap and has to report the exit, once.
    Transform(b).SetPosition(5.0f, 0.0f, 0.0f);
    Step();
    EXPECT_EQ(TakeEvents(), Events{"OnCollisionExit A B"});
    Step();
    EXPECT_EQ(TakeEvents(), Events{});
    // Exact equality: an overlap under the threshold must not shift A at all.
    EXPECT_EQ(Transform(a).m_position, Vec3{});
}

TEST_F(CollisionEventsTest, GhostReportsTriggersAndIsContactForBothNamesWithoutPushing)
{
    // The overlap is ten times that of the previous test, so a solid contact would push the player
    // out. The unchanged position at the end therefore shows that the trigger was left unresolved.
    Entity* ghost = AddBox("Ghost", {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    Body(ghost).ghost = true;
    Entity* player = AddBox("Player", {0.5f, 0.0f, 0.0f}); // 0.5 deep
    Step(2);
    EXPECT_EQ(TakeEvents(), (Events{"OnTriggerEnter Ghost Player", "OnTriggerStay Ghost Player"}));
    ASSERT_EQ(Physics().m_contacts.Count(), 1u);
    EXPECT_TRUE(Physics().m_contacts[0].trigger);
    EXPECT_EQ(NamesOf(Physics().GetContacts("Ghost")), std::vector<std::string>{"Player"});
    EXPECT_EQ(NamesOf(Physics().GetContacts("Player")), std::vector<std::string>{"Ghost"});
    EXPECT_TRUE(Physics().GetContacts("Nobody").empty());
    EXPECT_EQ(Transform(ghost).m_position, Vec3{});
    EXPECT_EQ(Transform(player).m_position, (Vec3{0.5f, 0.0f, 0.0f}));
}

TEST_F(CollisionEventsTest, WhichPairsAreTested)
{
    // The boxes overlap by 0.5 in each case, so a count of 0 can come only from the states and
    // flags, not from the geometry.
    struct Case
    {
        const char* name;
        int32_t firstState;
        bool firstGhost;
        bool secondEnabled;
        uint32_t contacts;
    };
    const Case cases[] = {
        {"two static bodies", RigidBody::Static, false, true, 0},
        {"a static ghost and a static body", RigidBody::Static, true, true, 1},
        {"kinematic and static", RigidBody::Kinematic, false, true, 1},
        {"a disabled body", RigidBody::Dynamic, false, false, 0},
    };
    for (const Case& c : cases)
    {
        Entity* first = AddBox("First", {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, c.firstState);
        Entity* second = AddBox("Second", {0.5f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
        Body(first).ghost = c.firstGhost;
        Body(second).m_enabled = c.secondEnabled;
        Step();
        EXPECT_EQ(Physics().m_contacts.Count(), c.contacts) << c.name;
        // The cases share one world and the same positions; a pair left behind would add contacts
        // to the next case's count.
        Destroy(first);
        Destroy(second);
        Step();
    }
}

TEST_F(CollisionEventsTest, PairOrderFollowsIdsAndNamesShareContacts)
{
    // Two entities share the name "Coin"; both contacts come back, in table order.
    Entity* player = AddBox("Player", {0.0f, 0.0f, 0.0f});
    Entity* left = AddBox("Coin", {-0.9f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    Entity* right = AddBox("Coin", {0.9f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    // Sets both names directly, so the lookup below meets two equal names whatever AddBox does
    // with a repeated one.
    left->m_name = right->m_name = "Coin";
    Step();
    ASSERT_EQ(Physics().m_contacts.Count(), 2u);
    EXPECT_EQ(Physics().m_contacts[0].second, &Body(left));
    EXPECT_EQ(Physics().m_contacts[1].second, &Body(right));
    // One entry per contact, not per distinct body: the player touches two coins and is listed
    // twice.
    EXPECT_EQ(Physics().GetContacts("Coin"), (std::vector<RigidBody*>{&Body(player), &Body(player)}));
    EXPECT_EQ(Physics().GetContacts("Player"), (std::vector<RigidBody*>{&Body(left), &Body(right)}));
}

TEST_F(CollisionEventsTest, BodyThatLandsComesToRestOnTheGround)
{
    Physics().m_gravity = -100.0f;
    Entity* box = AddBox("Box", {0.0f, 3.0f, 0.0f});
    AddBox("Ground", {0.0f, 0.0f, 0.0f}, {10.0f, 0.5f}, RigidBody::Static);
    Step(300);
    EXPECT_EQ(Body(box).velocity, Vec3{});
    const float rest = Transform(box).m_position.y;
    // Box and ground touch at a centre height of 1.0 (0.5 + 0.5), so these bounds allow a resting
    // overlap of less than 0.2.
    EXPECT_GT(rest, 0.8f);
    EXPECT_LT(rest, 1.0f);
    Step(50);
    // Compared exactly, so even a tiny creep or jitter over the 50 steps fails.
    EXPECT_EQ(Transform(box).m_position.y, rest);
    TakeEvents();
    Step();
    EXPECT_EQ(TakeEvents(), Events{"OnCollisionStay Box Ground"});
}

TEST_F(CollisionEventsTest, ContactTableGrowsPastItsFirstSizeAndKeepsEveryContact)
{
    // Boxes one unit wide stand 2 apart, so they miss each other, and each sinks 0.05 into the
    // ground: exactly one contact per box.
    const int count = static_cast<int>(ContactTable::kInitialCapacity) + 100;
    AddBox("Ground", {0.0f, 0.0f, 0.0f}, {float(count), 0.5f}, RigidBody::Static);
    for (int i = 0; i < count; ++i)
        AddBox("Box", {2.0f * float(i) - float(count), 0.95f, 0.0f});
    Step();
    EXPECT_EQ(Physics().m_contacts.Count(), uint32_t(count));
    EXPECT_GE(Physics().m_contacts.Capacity(), size_t(count));
    EXPECT_EQ(Physics().GetContacts("Ground").size(), size_t(count));
}

TEST_F(CollisionEventsTest, APileOfOverlappingBodiesKeepsItsFirstContactsAndSaysSoOnce)
{
    constexpr int kBoxes = 1000;
    std::vector<Entity*> boxes;
    // The centres span only 0.0999, so every box overlaps every other: 1000 * 999 / 2 = 499500
    // pairs.
    for (int i = 0; i < kBoxes; ++i)
        boxes.push_back(AddBox("Box", {0.0001f * float(i), 0.0f, 0.0f}));
    Physics().BeginLevel("Pile.xml");
    g_verbose = true;
    testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    Step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const ContactTable& contacts = Physics().m_contacts;
    const uint64_t pairs = uint64_t(kBoxes) * (kBoxes - 1) / 2;
    ASSERT_EQ(contacts.Count(), ContactTable::kMaxRecords);
    EXPECT_EQ(contacts.Dropped(), pairs - ContactTable::kMaxRecords);
    // In detection order: every pair of the first box, then of the second, ...
    size_t index = 0;
    // The first box has 999 pairs, the second 998. With the 16384 of the message below, sixteen
    // boxes fill 15864 records and the seventeenth is cut short.
    for (int a = 0; a < kBoxes && index < contacts.Count(); ++a)
        for (int b = a + 1; b < kBoxes && index < contacts.Count(); ++b, ++index)
            ASSERT_TRUE(contacts[index].first == &Body(boxes[a]) && contacts[index].second == &Body(boxes[b]))
                << index;
    EXPECT_LT(seconds, 20.0);

    // The second step has to overflow as well, or finding the message once would prove nothing.
    Step();
    ASSERT_GT(contacts.Dropped(), 0u);
    const std::string output = testing::internal::GetCapturedStdout();
    g_verbose = false;
    const std::string line = "More than 16384 contacts in level 'Pile.xml'";
    const size_t said = output.find(line);
    EXPECT_NE(said, std::string::npos) << output;
    EXPECT_EQ(output.find(line, said + 1), std::string::npos) << "once per level";
}

// More contacts than a step keeps room for (a small room here): columns of boxes falling onto
// ground made last, so its pairs come last in detection order. What is dropped is never what
// holds a box up on the ground.
TEST_F(CollisionEventsTest, ContactsBeyondTheBoundNeverLetABodyThroughTheGround)
{
    Physics().m_gravity = -100.0f;
    Physics().m_contactFloor = 0;
    Physics().m_contactsPerBody = 1; // room for the ground under every box, not for the neighbours
    constexpr int kColumns = 60;
    // Boxes 16 wide in columns 15.5 apart overlap their neighbours by 0.5, which creates the side
    // contacts that compete for room. The lowest row starts 4 above the ground's top at y = 0.
    constexpr Vec2 kHalf{8.0f, 8.0f};
    std::vector<Entity*> boxes;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < 5; ++r)
            boxes.push_back(AddBox("Box", {15.5f * float(c), 12.0f + 20.0f * float(r), 0.0f}, kHalf));
    AddBox("Ground", {8.0f * kColumns, -16.0f, 0.0f}, {8.0f * kColumns + 64.0f, 16.0f}, RigidBody::Static);
    uint64_t dropped = 0;
    for (int step = 0; step < 288; ++step)
    {
        Step();
        dropped += Physics().m_contacts.Dropped();
    }
    float lowest = std::numeric_limits<float>::infinity();
    for (const Entity* box : boxes)
        lowest = std::min(lowest, Transform(box).m_position.y);
    // Without any drop the height check below would not exercise the bound.
    EXPECT_GT(dropped, 0u);
    EXPECT_GT(lowest, 0.0f) << "a box centre below the ground's top";
}

// Bodies resting among their neighbours have room for their contacts however many there are:
// columns on the ground that need more contacts than the table's own limit drop none.
TEST_F(CollisionEventsTest, RestingColumnsBeyondTheTablesOwnLimitKeepEveryContact)
{
    // Columns stand 1.5 apart and do not touch. Each has one ground contact and four between its
    // boxes, all 0.05 deep.
    constexpr int kColumns = 3500; // five boxes each: 17 500 contacts
    AddBox("Ground", {0.0f, -1.0f, 0.0f}, {float(kColumns) * 1.5f + 2.0f, 1.0f}, RigidBody::Static);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < 5; ++r)
            AddBox("Box", {1.5f * float(c) - 1.5f * float(kColumns) / 2.0f, 0.45f + 0.95f * float(r), 0.0f});
    Step();
    EXPECT_EQ(Physics().m_contacts.Dropped(), 0u);
    EXPECT_GT(Physics().m_contacts.Count(), ContactTable::kMaxRecords);
}

TEST_F(CollisionEventsTest, DestroyedEntitiesLeaveContactsAndPairLists)
{
    Entity* a = AddBox("A", {0.0f, 0.0f, 0.0f});
    Entity* b = AddBox("B", {0.95f, 0.0f, 0.0f});
    Step();
    TakeEvents();
    Destroy(b);
    // Checked before the next step: Destroy itself must clear the contacts and the remembered
    // pairs.
    EXPECT_TRUE(Physics().GetContacts("A").empty());
    EXPECT_TRUE(Physics().m_previousCollisions.Empty());
    Step();
    EXPECT_EQ(TakeEvents(), Events{}) << "no exit event names a destroyed entity";
    EXPECT_EQ(Transform(a).m_position, Vec3{});
}

TEST_F(CollisionEventsTest, HandlerThatDestroysAnEntityEndsThatEntitysEvents)
{
    AddBox("A", {0.0f, 0.0f, 0.0f});
    Entity* b = AddBox("B", {0.95f, 0.0f, 0.0f});
    AddBox("C", {-0.95f, 0.0f, 0.0f});
    // Runs after the recorder and before the handler below. Destroying B here must keep that last
    // handler from being called for A and B, while the pair A and C still reaches it in the same
    // step.
    Physics().m_events.Subscribe(CollisionEvents::kCollisionEnter,
                                 [&](Entity*, Entity* second)
                                 {
                                     if (second == b)
                                         Destroy(b);
                                 });
    Physics().m_events.Subscribe(CollisionEvents::kCollisionEnter, [this](Entity* first, Entity* second)
                                 { m_events.push_back("after " + first->m_name + " " + second->m_name); });
    Step();
    EXPECT_EQ(TakeEvents(), (Events{"OnCollisionEnter A B", "OnCollisionEnter A C", "after A C"}));
    Step();
    // B's pair gets no exit event, and A and C carry on as an ordinary stay.
    EXPECT_EQ(TakeEvents(), (Events{"OnCollisionStay A C"}));
}

TEST_F(CollisionEventsTest, OnlyTheSixEventNamesTakeHandlers)
{
    EXPECT_FALSE(Physics().m_events.Subscribe("OnCollisionBegin", [](Entity*, Entity*) {}));
    // A valid name is not enough: an empty handler is refused too.
    EXPECT_FALSE(Physics().m_events.Subscribe(CollisionEvents::kTriggerExit, nullptr));
}
} // namespace
} // namespace test
