/*
 * Runs one crowded scene twice with the same bodies removed, once reading the contact tables after
 * each removal and once only after the last, and demands the same result from both. Run builds the
 * scene, predicts by name which contacts and pairs the removals leave, compares, steps on and
 * returns an Outcome. Names stand for bodies because the two runs hold different objects, whose
 * pointers could not be compared.
 */
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace test
{
namespace
{
using NamePairs = std::vector<std::pair<std::string, std::string>>;

// What a scene shows after its removals and the steps that follow.
struct Outcome
{
    NamePairs contacts;
    // Four lists in the order PairLists visits them: previous collisions, current collisions,
    // previous triggers, current triggers.
    std::vector<NamePairs> pairLists;
    std::vector<std::string> events;
    // Four words for each surviving entity: position x and y, then velocity x and y. Comparing
    // bits lets no rounding difference pass.
    std::vector<uint32_t> positionBits;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

class BodyRemovalTest : public PhysicsWorld
{
protected:
    static constexpr int kColumns = 24;
    static constexpr int kRows = 10;

    // Overlapping columns on a fixed ground, every seventh box a ghost, so that the step
    // finds collisions and triggers alike.
    void BuildScene()
    {
        // The handlers append in firing order, so comparing m_events compares the order of events
        // as well as their number.
        for (const char* name : CollisionEvents::kNames)
            Physics().m_events.Subscribe(
                name, [this, name](Entity* first, Entity* second)
                { m_events.push_back(std::string(name) + " " + first->m_name + " " + second->m_name); });
        AddBox("ground", {0.0f, -1.0f, 0.0f}, {20.0f, 0.5f}, RigidBody::Static);
        for (int i = 0; i < kColumns * kRows; ++i)
        {
            // Boxes are one unit wide by default, so spacings of 0.9 and 0.95 start neighbours 0.1
            // deep in x and 0.05 in y. Box 25, for example, is column 1, row 1, at (-9.1, 0.95).
            Entity* box = AddBox("b" + std::to_string(i),
                                 {float(i % kColumns) * 0.9f - 10.0f, float(i / kColumns) * 0.95f, 0.0f});
            Body(box).ghost = i % 7 == 3;
        }
    }

    static NamePairs Contacts()
    {
        NamePairs names;
        for (const Contact& contact : Physics().m_contacts.Records())
            names.emplace_back(contact.first->m_owner->m_name, contact.second->m_owner->m_name);
        return names;
    }
    static std::vector<NamePairs> PairLists()
    {
        std::vector<NamePairs> lists;
        PhysicsSys& physics = Physics();
        for (const PairList* list : {&physics.m_previousCollisions, &physics.m_currentCollisions,
                                     &physics.m_previousTriggers, &physics.m_currentTriggers})
        {
            lists.emplace_back();
            for (const EntityPair& pair : list->Pairs())
                lists.back().emplace_back(pair.first->m_name, pair.second->m_name);
        }
        return lists;
    }
    static void Filter(NamePairs& pairs, const std::string& gone)
    {
        // The remaining pairs keep their order, so the later comparisons also require that a
        // removal does not reorder the tables.
        std::erase_if(pairs, [&gone](const auto& pair) { return pair.first == gone || pair.second == gone; });
    }

    // Steps the scene, removes a fixed random third of its boxes, checks that exactly their
    // contacts and pairs left, then steps on. `readBetween` reads the tables after every
    // removal, so that each is carried out on its own.
    Outcome Run(bool readBetween)
    {
        BuildScene();
        Step(6);
        NamePairs expectedContacts = Contacts();
        std::vector<NamePairs> expectedLists = PairLists();
        EXPECT_GT(expectedContacts.size(), 200u);
        EXPECT_FALSE(expectedLists[0].empty());
        EXPECT_FALSE(expectedLists[2].empty());

        // The fixed seed picks the same boxes in the same order in both runs. The walk starts at 1
        // to spare the ground, which was added first, and gathers pointers before anything is
        // destroyed.
        std::mt19937 random(17);
        std::vector<Entity*> doomed;
        for (size_t i = 1; i < m_entities.size(); ++i)
            if (random() % 3 == 0)
                doomed.push_back(m_entities[i].get());
        std::shuffle(doomed.begin(), doomed.end(), random);
        for (Entity* entity : doomed)
        {
            // Copied, since the entity's own name is gone once it is destroyed.
            const std::string name = entity->m_name;
            Destroy(entity);
            Filter(expectedContacts, name);
            for (NamePairs& list : expectedLists)
                Filter(list, name);
            if (readBetween)
            {
                EXPECT_EQ(Physics().m_contacts.Count(), expectedContacts.size()) << name;
                EXPECT_EQ(Physics().m_currentTriggers.Size(), expectedLists[3].size()) << name;
            }
        }
        EXPECT_EQ(Contacts(), expectedContacts);
        EXPECT_EQ(PairLists(), expectedLists);

        // Drops the events of the first six steps, so the outcome holds only what follows the
        // removals.
        m_events.clear();
        Step(30);
        Outcome outcome{Contacts(), PairLists(), m_events, {}};
        for (const auto& entity : m_entities)
            for (const float value :
                 {Transform(entity.get()).m_position.x, Transform(entity.get()).m_position.y,
                  Body(entity.get()).velocity.x, Body(entity.get()).velocity.y})
                outcome.positionBits.push_back(Bits(value));
        return outcome;
    }

    std::vector<std::string> m_events;
};

TEST_F(BodyRemovalTest, RemovingManyBodiesAtOnceMatchesRemovingThemOneByOne)
{
    const Outcome oneByOne = Run(true);
    // BuildScene only adds, so without a fresh world the second run would put its boxes among the
    // first run's survivors.
    TearDown();
    SetUp();
    const Outcome atOnce = Run(false);
    EXPECT_FALSE(oneByOne.events.empty());
    EXPECT_EQ(atOnce.contacts, oneByOne.contacts);
    EXPECT_EQ(atOnce.pairLists, oneByOne.pairLists);
    EXPECT_EQ(atOnce.events, oneByOne.events);
    EXPECT_EQ(atOnce.positionBits, oneByOne.positionBits);
}
} // namespace
} // namespace test
