#include "physics/PhysicsWorld.h"

#include "app/Engine.h"
#include "entities/ComponentRegistry.h"
#include "support/TempAssets.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace test
{
namespace
{
// Everything a run of steps produces, as words: contacts (bodies by creation index,
// every float by its bits), pair lists, events, and every body's position and velocity.
using Trace = std::vector<uint64_t>;

class BroadPhaseTest : public PhysicsWorld
{
protected:
    // A random scene: boxes of many sizes and kinds (static, dynamic, kinematic, ghosts,
    // disabled, inactive, offset, rotated, degenerate, parented), crowded enough to touch.
    void BuildScene(uint32_t seed, bool lattice)
    {
        std::mt19937 random(seed);
        const auto uniform = [&](float low, float high)
        { return std::uniform_real_distribution<float>(low, high)(random); };
        const auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
        for (int i = 0; i < 160; ++i)
        {
            const bool platform = chance(0.08);
            const Vec2 half =
                platform ? Vec2{uniform(5.0f, 15.0f), 0.5f} : Vec2{uniform(0.3f, 3.0f), uniform(0.3f, 3.0f)};
            const int32_t state = platform || chance(0.3) ? RigidBody::Static
                                  : chance(0.8)           ? RigidBody::Dynamic
                                                          : RigidBody::Kinematic;
            Entity* entity =
                AddBox("Box", {uniform(-30.0f, 30.0f), uniform(-20.0f, 20.0f), 0.0f}, half, state);
            RigidBody& body = Body(entity);
            AABB& box = Box(entity);
            body.velocity = {uniform(-200.0f, 200.0f), uniform(-200.0f, 200.0f), 0.0f};
            // Powers of two divide as multiplications by their exact inverses.
            body.mass = chance(0.4) ? std::ldexp(1.0f, int(random() % 5) - 2) : uniform(0.5f, 3.0f);
            body.restitution = chance(0.5) ? 0.0f : uniform(0.0f, 0.8f);
            body.ghost = chance(0.08);
            body.m_enabled = !chance(0.04);
            body.inWater = chance(0.05);
            entity->m_active = !chance(0.04);
            if (chance(0.2))
                body.offset = {uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), 0.0f};
            if (chance(0.06))
            {
                box.rotated = true;
                if (chance(0.3))
                    box.corners = {}; // as read from a file without corners: contains every point
            }
            if (chance(0.02))
                box.maxPos.x = -box.maxPos.x;
            if (chance(0.02))
                box.colliderType = 1;
            if (m_entities.size() > 1 && chance(0.05))
                m_entities[random() % (m_entities.size() - 1)]->AddChild(entity);
        }
        // A lattice of equal boxes, 0.3 deep in their neighbours: ties in every pick.
        for (int i = 0; i < (lattice ? 30 : 0); ++i)
            AddBox("Crate", {40.0f + 0.7f * float(i % 6), 0.7f * float(i / 6), 0.0f}, {0.5f, 0.5f},
                   i < 6 ? RigidBody::Static : RigidBody::Dynamic);
        // A body a script has sent nowhere.
        Transform(m_entities[7].get()).m_position.x = NAN;
        IndexAndSubscribe();
    }

    // Columns of boxes settling on a ground and then resting: from then on every step finds
    // the same contacts in the same places, and the resolver keeps its body links.
    void BuildStacks()
    {
        AddBox("Ground", {0.0f, -1.0f, 0.0f}, {40.0f, 1.0f}, RigidBody::Static);
        for (int column = 0; column < 8; ++column)
            for (int row = 0; row < 5; ++row)
            {
                Entity* box = AddBox("Box", {-28.0f + 8.0f * float(column), 0.6f + 1.1f * float(row), 0.0f});
                Body(box).state = RigidBody::Dynamic;
                if (m_uniformStacks)
                    continue; // mass 1, restitution 0: they come to repeat every step
                Body(box).mass = column % 3 == 0 ? 1.5f : float(1 << (row % 3));
                Body(box).restitution = column % 4 == 1 ? 0.3f : 0.0f;
            }
        IndexAndSubscribe();
    }

    // A narrow bin of static walls and floor holding a heap 10 boxes wide, the boxes 3 units
    // deep in one another: they share x ranges, and the walls span the whole heap.
    void BuildBin()
    {
        AddBox("Floor", {0.0f, -16.0f, 0.0f}, {120.0f, 16.0f}, RigidBody::Static);
        for (const float side : {-1.0f, 1.0f})
            AddBox("Wall", {side * 96.0f, 300.0f, 0.0f}, {16.0f, 300.0f}, RigidBody::Static);
        for (int i = 0; i < 150; ++i)
            AddBox("Box", {-72.0f + 16.0f * float(i % 10), 8.0f + 13.0f * float(i / 10), 0.0f}, {8.0f, 8.0f});
        IndexAndSubscribe();
    }

    void IndexAndSubscribe()
    {
        for (size_t i = 0; i < m_entities.size(); ++i)
            m_index[m_entities[i].get()] = i;
        for (const char* name : CollisionEvents::kNames)
            Physics().m_events.Subscribe(
                name,
                [this, name](Entity* first, Entity* second) {
                    m_trace.insert(m_trace.end(),
                                   {name[2] * 1000ull + name[11], m_index.at(first), m_index.at(second)});
                });
    }

    void Record()
    {
        const ContactTable& contacts = Physics().m_contacts;
        m_trace.push_back(contacts.Count());
        m_contactTotal += contacts.Count();
        m_dropped += contacts.Dropped();
        for (const Contact& c : contacts.Records())
        {
            m_trace.insert(m_trace.end(),
                           {m_index.at(c.first->m_owner), m_index.at(c.second->m_owner), c.trigger});
            for (const Vec3& v : {c.firstMove, c.secondMove, c.normal})
                m_trace.insert(m_trace.end(), {Bits(v.x), Bits(v.y), Bits(v.z)});
            m_trace.insert(m_trace.end(),
                           {Bits(c.penetration), Bits(c.restitution), Bits(c.friction), Bits(c.impulse)});
        }
        for (const PairList* list : {&Physics().m_previousCollisions, &Physics().m_previousTriggers})
            for (const EntityPair& pair : list->Pairs())
                m_trace.insert(m_trace.end(), {m_index.at(pair.first), m_index.at(pair.second)});
        for (const auto& entity : m_entities)
        {
            const Vec3 p = Transform(entity.get()).m_position;
            const Vec3 v = Body(entity.get()).velocity;
            m_trace.insert(m_trace.end(), {Bits(p.x), Bits(p.y), Bits(v.x), Bits(v.y)});
        }
    }

    // Seed 0: the resting stacks; kBin: the bin; any other: a random scene, from seed 5 on
    // without the lattice, whose one large island takes every velocity pass over all contacts.
    // `between(step)` runs before each step.
    Trace Run(uint32_t seed, bool exhaustive, int steps = 150, const std::function<void(int)>& between = {})
    {
        m_entities.clear();
        ResetEngineState();
        RegisterAllComponents();
        m_trace.clear();
        m_index.clear();
        if (seed == 0)
            BuildStacks();
        else if (seed == kBin)
            BuildBin();
        else
            BuildScene(seed, seed < 5);
        Physics().m_exhaustive = exhaustive;
        Physics().m_pairSearch = m_pairSearch;
        if (m_tightContacts)
        {
            Physics().m_contactFloor = 0;
            Physics().m_contactsPerBody = 1;
        }
        for (int step = 0; step < steps; ++step)
        {
            if (between)
                between(step);
            Physics().Step(Engine::kFixedStep);
            Record();
        }
        return m_trace;
    }

    static constexpr uint32_t kBin = 1000;
    bool m_uniformStacks = false;
    bool m_tightContacts = false; // room for one contact a body: the step drops contacts
    BroadPhase::Method m_pairSearch = BroadPhase::Method::Choose;
    uint64_t m_dropped = 0;
    Trace m_trace;
    std::map<const Entity*, uint64_t> m_index;
    uint64_t m_contactTotal = 0;
};

TEST_F(BroadPhaseTest, SamePairsOrderAndResultsAsAllPairsBitForBit)
{
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 6u, 7u})
    {
        const Trace reference = Run(seed, true);
        const uint64_t referenceContacts = std::exchange(m_contactTotal, 0);
        const Trace fast = Run(seed, false);
        EXPECT_EQ(m_contactTotal, referenceContacts) << "seed " << seed;
        EXPECT_GT(referenceContacts, 2000u) << "seed " << seed << ": the scene should touch a lot";
        ASSERT_EQ(fast.size(), reference.size()) << "seed " << seed;
        const auto mismatch = std::mismatch(reference.begin(), reference.end(), fast.begin());
        EXPECT_TRUE(mismatch.first == reference.end())
            << "seed " << seed << ": traces part at word " << (mismatch.first - reference.begin());
        // Without the lattice most passes run by islands, some repeating the step before.
        if (seed >= 5)
        {
            EXPECT_GT(Physics().ResolutionWork().islandPasses, 100u) << "seed " << seed;
            EXPECT_GT(Physics().ResolutionWork().repeatedCorrections, 0u) << "seed " << seed;
        }
        // The grid every step, whatever the broad phase would choose.
        m_pairSearch = BroadPhase::Method::Grid;
        EXPECT_TRUE(Run(seed, false) == reference) << "seed " << seed << ", the grid";
        m_pairSearch = BroadPhase::Method::Choose;
        m_contactTotal = 0;
    }
}

// The contact query by name, indexed, against the scan of the whole table: same bodies in
// the same order after every step, after a rename through SetName and after a body left,
// with names shared by several entities (the scene's "Flock") and names nobody has.
TEST_F(BroadPhaseTest, IndexedContactQueriesGiveTheScanBodyForBody)
{
    uint64_t found = 0;
    const auto compare = [&](const char* when)
    {
        std::vector<std::string> names{"nobody", ""};
        for (const auto& entity : m_entities)
            names.push_back(entity->m_name);
        for (const std::string& name : names)
        {
            Physics().m_indexContacts = true;
            const std::vector<RigidBody*> indexed = Physics().GetContacts(name);
            Physics().m_indexContacts = false;
            const std::vector<RigidBody*> scanned = Physics().GetContacts(name);
            ASSERT_EQ(indexed, scanned) << when << ", name \"" << name << "\"";
            found += indexed.size();
        }
        Physics().m_indexContacts = true;
    };
    Run(2, false, 120,
        [&](int step)
        {
            if (step == 0)
                for (size_t i = 0; i < m_entities.size(); i += 7)
                    m_entities[i]->m_name = "Flock";
            compare("after a step");
            if (step == 60)
            {
                // Owners of contacts, so that a stale index would show.
                ASSERT_GT(Physics().m_contacts.Count(), 2u);
                Physics().m_contacts[0].first->m_owner->SetName("Renamed");
                compare("after a rename");
                Destroy(Physics().m_contacts[1].second->m_owner);
                compare("after a body left");
            }
        });
    compare("at the end");
    Physics().ClearContacts();
    compare("after the table was cleared");
    EXPECT_GT(found, 10000u) << "the scene should touch a lot";
}

TEST_F(BroadPhaseTest, RestingStacksMatchAllPairsBitForBit)
{
    for (const bool uniform : {false, true})
    {
        m_uniformStacks = uniform;
        const Trace reference = Run(0, true, 400);
        const Trace fast = Run(0, false, 400);
        ASSERT_EQ(fast.size(), reference.size()) << "uniform " << uniform;
        const auto mismatch = std::mismatch(reference.begin(), reference.end(), fast.begin());
        EXPECT_TRUE(mismatch.first == reference.end())
            << "uniform " << uniform << ": traces part at word " << (mismatch.first - reference.begin());
        // At rest: the last step found one contact per box.
        EXPECT_EQ(Physics().m_contacts.Count(), 40u) << "uniform " << uniform;
    }
    // Stacks of equal boxes come to repeat their velocity corrections step after step.
    const ContactResolver::Work& work = Physics().ResolutionWork();
    EXPECT_GT(work.repeatedCorrections, work.velocityCorrections / 2);
}
// A heap in a bin, boxes raining into it, with room for all its contacts and with too little
// room, so that the step drops contacts and detects twice.
TEST_F(BroadPhaseTest, RainIntoABinMatchesAllPairsBitForBitWithinAndBeyondTheBound)
{
    const auto rain = [this](int step)
    {
        if (step % 8 != 0)
            return;
        for (int i = 0; i < 4; ++i)
        {
            Entity* box =
                AddBox("Rain", {-60.0f + 37.0f * float(i) + float(step % 5), 260.0f, 0.0f}, {8.0f, 8.0f});
            m_index[box] = 2000 + uint64_t(4 * step + i);
        }
    };
    for (const bool tight : {false, true})
    {
        m_tightContacts = tight;
        m_dropped = 0;
        const Trace reference = Run(kBin, true, 200, rain);
        const uint64_t referenceDropped = std::exchange(m_dropped, 0);
        EXPECT_EQ(referenceDropped > 0, tight);
        for (const auto method :
             {BroadPhase::Method::Choose, BroadPhase::Method::Grid, BroadPhase::Method::Sweep})
        {
            m_pairSearch = method;
            const Trace fast = Run(kBin, false, 200, rain);
            const std::string what =
                "tight " + std::to_string(tight) + ", method " + std::to_string(int(method));
            EXPECT_EQ(std::exchange(m_dropped, 0), referenceDropped) << what;
            ASSERT_EQ(fast.size(), reference.size()) << what;
            const auto mismatch = std::mismatch(reference.begin(), reference.end(), fast.begin());
            EXPECT_TRUE(mismatch.first == reference.end())
                << what << ": traces part at word " << (mismatch.first - reference.begin());
        }
        m_pairSearch = BroadPhase::Method::Choose;
    }
    m_tightContacts = false;
}

// The pair search starts from the order the last step left: bodies leaving and joining
// shift every later box's index, and bodies all jumping at once leave no order worth keeping.
TEST_F(BroadPhaseTest, BodiesComingGoingAndJumpingMatchAllPairsBitForBit)
{
    const auto changes = [this](std::mt19937& random)
    {
        return [this, &random](int step)
        {
            const auto uniform = [&](float low, float high)
            { return std::uniform_real_distribution<float>(low, high)(random); };
            if (step % 9 == 4 && m_entities.size() > 40)
                Destroy(m_entities[random() % m_entities.size()].get());
            if (step % 7 == 2)
            {
                Entity* entity = AddBox("Late", {uniform(-30.0f, 30.0f), uniform(-20.0f, 20.0f), 0.0f},
                                        {uniform(0.3f, 3.0f), uniform(0.3f, 3.0f)});
                m_index[entity] = 1000 + uint64_t(step);
            }
            if (step % 40 == 20)
                for (const auto& entity : m_entities)
                    Transform(entity.get()).SetPosition(uniform(-30.0f, 30.0f), uniform(-20.0f, 20.0f), 0.0f);
        };
    };
    for (const uint32_t seed : {5u, 6u})
    {
        std::mt19937 referenceRandom(seed);
        const Trace reference = Run(seed, true, 120, changes(referenceRandom));
        std::mt19937 fastRandom(seed);
        const Trace fast = Run(seed, false, 120, changes(fastRandom));
        ASSERT_EQ(fast.size(), reference.size()) << "seed " << seed;
        const auto mismatch = std::mismatch(reference.begin(), reference.end(), fast.begin());
        EXPECT_TRUE(mismatch.first == reference.end())
            << "seed " << seed << ": traces part at word " << (mismatch.first - reference.begin());
    }
}
} // namespace
} // namespace test
