/*
 * Runs the same physics twice, once with a plain-scan flag set and once without, and demands
 * identical float bits from both. One test steps whole scenes through the physics system; the
 * other hands a contact table made by hand straight to ContactResolver. A comparison means
 * something only if both runs start alike, so the scene runs rebuild the world from the same seed,
 * while the table runs copy the table and put the bodies back afterwards. Lower bounds on contacts
 * and corrections keep a scene in which nothing happens from passing.
 */
#include "physics/PhysicsWorld.h"

#include "physics/ContactResolver.h"

#include "app/Engine.h"
#include "entities/ComponentRegistry.h"
#include "support/TempAssets.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace test
{
namespace
{
// Scenes in motion, where one pile is one large island and the passes pick across all its
// contacts, stepped by the indexed passes and by the plain scans over all pairs: every
// body's position and velocity after every step must be the same bits, and so must the
// number of corrections.
class MovingScenesTest : public PhysicsWorld
{
public:
    // For the scenes' own steps.
    using PhysicsWorld::AddBox;
    using PhysicsWorld::m_entities;

protected:
    struct Scene
    {
        const char* name;
        int steps;
        // Fills the world once, after the reset and before the first step.
        std::function<void(MovingScenesTest&)> build;
        std::function<void(MovingScenesTest&, int step)> between; // before each step
    };

    // What one run leaves behind for comparison. The bits go in by step, then by entity in
    // creation order, four words an entity: position x and y, velocity x and y.
    struct Outcome
    {
        std::vector<uint32_t> bits;
        uint64_t contacts = 0;
        uint64_t positionCorrections = 0;
        uint64_t velocityCorrections = 0;
        uint64_t islandPasses = 0;
    };

    // Rebuilds the world from nothing, steps the scene to its end and records it. Two calls with
    // the same scene differ in `plain` alone, so any difference between their outcomes comes from
    // the passes.
    Outcome Run(const Scene& scene, bool plain)
    {
        // The entities go before the engine state is reset, in the same order as TearDown.
        m_entities.clear();
        ResetEngineState();
        RegisterAllComponents();
        // Build and between both draw from this generator. Without the reseeding the second run
        // would get other positions, masses and kicks than the first.
        m_random.seed(3);
        scene.build(*this);
        Physics().m_exhaustive = plain;
        Outcome outcome;
        for (int step = 0; step < scene.steps; ++step)
        {
            // An empty function tests false; the column scene gives `{}` here and is left to
            // itself.
            if (scene.between)
                scene.between(*this, step);
            Physics().Step(Engine::kFixedStep);
            // Summed over the steps, so a contact that lasts ten steps counts ten times.
            outcome.contacts += Physics().m_contacts.Count();
            for (const auto& entity : m_entities)
            {
                // Entities added by `between` join at the end of the list, so the words recorded
                // per step grow during some scenes, by the same amount in both runs.
                const Vec3 p = Transform(entity.get()).m_position;
                const Vec3 v = Body(entity.get()).velocity;
                for (const float f : {p.x, p.y, v.x, v.y})
                    outcome.bits.push_back(Bits(f));
            }
        }
        // Unlike the contacts, these counters are read once, after the last step.
        outcome.positionCorrections = Physics().ResolutionWork().positionCorrections;
        outcome.velocityCorrections = Physics().ResolutionWork().velocityCorrections;
        outcome.islandPasses = Physics().ResolutionWork().islandPasses;
        return outcome;
    }

public:
    // Each call advances the shared generator, so adding, dropping or reordering calls changes
    // everything drawn later in the scene.
    float Uniform(float low, float high)
    {
        return std::uniform_real_distribution<float>(low, high)(m_random);
    }

    // A floor and two walls, `width` units inside.
    void AddBin(float width, float height)
    {
        // With a width of 8 the walls are centred at -5 and 5 and are 2 thick: their inner faces
        // lie at -4 and 4, and the floor runs from -6 to 6, under both walls. The floor's top is
        // at y = 0.
        AddBox("Floor", {0.0f, -1.0f, 0.0f}, {width / 2 + 2.0f, 1.0f}, RigidBody::Static);
        for (const float side : {-1.0f, 1.0f})
            AddBox("Wall", {side * (width / 2 + 1.0f), height / 2, 0.0f}, {1.0f, height / 2},
                   RigidBody::Static);
    }

    // A dynamic box one unit wide and high, AddBox's default. m_entities owns it; the pointer is
    // for setting it up further.
    Entity* AddCrate(Vec3 at, float mass)
    {
        Entity* crate = AddBox("Crate", at);
        Body(crate).mass = mass;
        return crate;
    }

private:
    std::mt19937 m_random;
};

TEST_F(MovingScenesTest, IndexedPassesGiveThePlainResultsBitForBit)
{
    // The scenes differ in how load arrives: crates added over time, a resting pile struck from
    // outside, and a column squeezed between the ground and a lid.
    const Scene scenes[] = {
        {"rain into a bin, light and heavy crates, a trigger among them", 260,
         [](MovingScenesTest& t)
         {
             t.AddBin(8.0f, 30.0f);
             Entity* sensor = t.AddBox("Sensor", {0.0f, 2.0f, 0.0f}, {3.0f, 1.0f}, RigidBody::Static);
             Body(sensor).ghost = true;
         },
         [](MovingScenesTest& t, int step)
         {
             // Waves come at steps 0, 6, ... 180, which makes 31 waves of three crates. The last
             // 79 steps add nothing and let the heap settle.
             if (step % 6 != 0 || step > 180)
                 return;
             for (int k = 0; k < 3; ++k)
             {
                 // A centre within 3.4 keeps a crate's side within 3.9, clear of the walls at 4.
                 // Crates of one wave start 1.2 apart in height, so they do not overlap one
                 // another. The masses put a crate of 0.25 beside one of up to 40.
                 Entity* crate = t.AddCrate({t.Uniform(-3.4f, 3.4f), 12.0f + 1.2f * float(k), 0.0f},
                                            k == 0   ? 0.25f
                                            : k == 1 ? 1.0f
                                                     : t.Uniform(0.5f, 40.0f));
                 // The last crate of a wave bounces; the other two do not.
                 Body(crate).restitution = k == 2 ? 0.4f : 0.0f;
                 Body(crate).velocity = {0.0f, -200.0f, 0.0f};
             }
         }},
        {"a pile hit by a heavy crate and kicked", 200,
         [](MovingScenesTest& t)
         {
             t.AddBin(9.0f, 20.0f);
             // Six rows of eight, with gaps of 0.05 sideways and 0.02 upwards, so the pile starts
             // just short of touching and closes up under gravity.
             for (int i = 0; i < 48; ++i)
                 t.AddCrate({-3.8f + 1.05f * float(i % 8), 0.55f + 1.02f * float(i / 8), 0.0f},
                            i % 5 == 0 ? 4.0f : 1.0f);
         },
         [](MovingScenesTest& t, int step)
         {
             // The top row starts with its upper side at 6.15, so a ram at height 9 appears above
             // the pile and strikes it from there.
             if (step == 30)
             {
                 Entity* ram = t.AddCrate({-2.0f, 9.0f, 0.0f}, 200.0f);
                 Body(ram).velocity = {150.0f, -300.0f, 0.0f};
             }
             // Kicks come at steps 49, 99, 149 and 199. Index 3 skips the floor and the two walls.
             // The ram, added after 48 crates, has index 51, a multiple of three, so it is kicked
             // as well.
             if (step % 50 == 49)
                 for (size_t i = 3; i < t.m_entities.size(); i += 3)
                     Body(t.m_entities[i].get()).velocity = {t.Uniform(-150.0f, 150.0f),
                                                             t.Uniform(50.0f, 300.0f), 0.0f};
         }},
        {"a tall column pressed by a kinematic lid, next to a sliding kinematic block",
         180,
         [](MovingScenesTest& t)
         {
             t.AddBox("Ground", {0.0f, -1.0f, 0.0f}, {20.0f, 1.0f}, RigidBody::Static);
             // The top crate is centred at 30.66 and reaches up to 31.16, while the lid's
             // underside is at 31.1: the lid overlaps the column by 0.06 from the start.
             for (int i = 0; i < 30; ++i)
                 t.AddCrate({0.0f, 0.5f + 1.04f * float(i), 0.0f}, i % 2 ? 1.0f : 0.5f);
             Entity* lid = t.AddBox("Lid", {0.0f, 31.6f, 0.0f}, {1.0f, 0.5f}, RigidBody::Kinematic);
             Body(lid).velocity = {0.0f, -20.0f, 0.0f};
             // The block starts 0.05 deep in the ground, whose top is at 0, and slides right,
             // towards the column at x = 0, with four crates stacked just above it.
             Entity* block = t.AddBox("Block", {-6.0f, 0.45f, 0.0f}, {1.0f, 0.5f}, RigidBody::Kinematic);
             Body(block).velocity = {60.0f, 0.0f, 0.0f};
             for (int i = 0; i < 4; ++i)
                 t.AddCrate({-6.0f, 1.5f + 1.02f * float(i), 0.0f}, 1.0f);
         },
         {}},
    };
    for (const Scene& scene : scenes)
    {
        const Outcome plain = Run(scene, true);
        const Outcome indexed = Run(scene, false);
        // Equal outcomes prove little if hardly anything touched, so the plain run must first show
        // enough contacts and corrections.
        EXPECT_GT(plain.contacts, 2000u) << scene.name << ": the bodies should touch a lot";
        EXPECT_GT(plain.velocityCorrections, 1000u) << scene.name;
        // Most passes pick over the whole pile at once, not by islands.
        EXPECT_LT(indexed.islandPasses, uint64_t(scene.steps / 2)) << scene.name;
        // Must stop the test on failure: the mismatch below reads `indexed` for as long as `plain`
        // lasts and would run past the end of a shorter one.
        ASSERT_EQ(indexed.bits.size(), plain.bits.size()) << scene.name;
        const auto mismatch = std::mismatch(plain.bits.begin(), plain.bits.end(), indexed.bits.begin());
        // The word number leads back to the body. The column scene has 37 entities, 148 words a
        // step, so word 300 is four words into step 2: position x of entity 1, the lowest crate.
        EXPECT_TRUE(mismatch.first == plain.bits.end())
            << scene.name << ": bodies part at word " << (mismatch.first - plain.bits.begin());
        EXPECT_EQ(indexed.contacts, plain.contacts) << scene.name;
        EXPECT_EQ(indexed.positionCorrections, plain.positionCorrections) << scene.name;
        EXPECT_EQ(indexed.velocityCorrections, plain.velocityCorrections) << scene.name;
    }
}
// Hand-made tables, which a step never makes: slanted normals and normals along z beside the
// axis-aligned ones, two contacts between the same bodies, a trigger, Static and Kinematic
// bodies, masses from 0.01 to 500, and velocities so large that their differences overflow.
// Both passes on the same table, plain and indexed, must leave the same bits everywhere.
TEST_F(MovingScenesTest, HandMadeTablesMatchThePlainPassesBitForBit)
{
    struct Case
    {
        const char* name;
        uint32_t bodies;
        uint32_t contacts;
        bool slanted;
        float hugeSpeed; // given to two bodies; 0: none
    };
    // Ninety contacts over 40 bodies join nearly everything into one pile; twelve over 30 bodies
    // leave many small groups.
    const Case cases[] = {
        {"axis-aligned, one large island", 40, 90, false, 0.0f},
        {"slanted and along z", 40, 90, true, 0.0f},
        {"small islands", 30, 12, true, 0.0f},
        {"velocities whose differences overflow", 40, 90, false, 3e38f},
        {"velocities just below the overflow", 40, 90, true, 1.5e38f},
    };
    for (const Case& c : cases)
    {
        std::mt19937 random(5);
        const auto uniform = [&](float low, float high)
        { return std::uniform_real_distribution<float>(low, high)(random); };
        // The entities of the case before are destroyed here, so `bodies` is made afresh for each
        // case and holds no pointers to them.
        m_entities.clear();
        std::vector<Entity*> bodies;
        for (uint32_t b = 0; b < c.bodies; ++b)
        {
            // Static is tested first, so body 0, a multiple of both, is Static. Bodies 9, 18, 27
            // and 36 are too; 7, 14, 21, 28 and 35 are Kinematic.
            const int32_t state = b % 9 == 0   ? RigidBody::Static
                                  : b % 7 == 0 ? RigidBody::Kinematic
                                               : RigidBody::Dynamic;
            Entity* entity =
                AddBox("Body", {uniform(-5.0f, 5.0f), uniform(-5.0f, 5.0f), 0.0f}, {0.5f, 0.5f}, state);
            Body(entity).mass = b % 5 == 0 ? 0.01f : b % 11 == 0 ? 500.0f : uniform(0.5f, 3.0f);
            // Minus zero equals zero as a float but has other bits, so a pass that rewrites an
            // untouched z shows up in the comparison.
            Body(entity).velocity = {uniform(-100.0f, 100.0f), uniform(-100.0f, 100.0f),
                                     b % 4 ? 0.0f : -0.0f};
            Body(entity).acceleration = {0.0f, -1000.0f, 0.0f};
            Body(entity).ghost = b == 3;
            bodies.push_back(entity);
        }
        if (c.hugeSpeed != 0.0f)
        {
            // Bodies 1 and 2 are both Dynamic. At 3e38 their velocities differ by 6e38, beyond the
            // largest float, about 3.4e38, and the difference becomes infinite; at 1.5e38 it is
            // 3e38 and still fits.
            Body(bodies[1]).velocity.y = c.hugeSpeed;
            Body(bodies[2]).velocity.y = -c.hugeSpeed;
        }
        // The first four are axis-aligned and serve the cases that are not slanted; the slanted
        // ones draw from all six. (0.6, 0.8) has length 1.
        const Vec3 normals[] = {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0.6f, 0.8f, 0}, {0, 0, 1}};
        ContactTable table;
        for (uint32_t i = 0; i < c.contacts; ++i)
        {
            Contact& contact = *table.Append();
            // Mostly near neighbours, so that the contacts form one pile; the last one again
            // between the same two bodies.
            const uint32_t a = i == c.contacts - 1 ? 0 : random() % c.bodies;
            // An offset of 1 to 3 below the body count can't lead back to `a`. It wraps at the
            // end: a = 39 with offset 2 gives b = 1, and the pair is then stored as 1, 39, lower
            // index first.
            const uint32_t b = i == c.contacts - 1 ? 1 : (a + 1 + random() % 3) % c.bodies;
            contact.first = &Body(bodies[std::min(a, b)]);
            contact.second = &Body(bodies[std::max(a, b)]);
            contact.normal = normals[random() % (c.slanted ? 6 : 4)];
            contact.penetration = uniform(0.05f, 1.5f);
            contact.restitution = i % 3 == 0 ? uniform(0.0f, 0.8f) : 0.0f;
            contact.trigger = contact.first->ghost || contact.second->ghost;
        }
        // Resolves a copy of the table, collects the bits of contacts, bodies and counters, then
        // restores the bodies for the next call.
        const auto run = [&](bool plain)
        {
            std::vector<uint32_t> bits;
            // Resolve writes moves, penetrations and impulses into the records, so it gets a copy
            // and `table` stays as made.
            ContactTable contacts = table;
            std::vector<std::pair<Vec3, Vec3>> starts;
            // The copied contacts still point at the same live bodies, so their state has to be
            // saved separately.
            for (Entity* entity : bodies)
                starts.emplace_back(Transform(entity).m_position, Body(entity).velocity);
            // A new resolver for each run, so no counts carry over from the other.
            ContactResolver resolver;
            resolver.m_scan = plain;
            resolver.Resolve(contacts, 0.8f, 0.2f, 1.0f / 144.0f);
            for (const Contact& contact : contacts.Records())
                for (const float f : {contact.firstMove.x, contact.firstMove.y, contact.secondMove.x,
                                      contact.secondMove.y, contact.penetration, contact.impulse})
                    bits.push_back(Bits(f));
            for (size_t b = 0; b < bodies.size(); ++b)
            {
                // References, because the values are first recorded and then overwritten with the
                // saved start. Without that the indexed run would begin where the plain one ended.
                Vec3& position = Transform(bodies[b]).m_position;
                Vec3& velocity = Body(bodies[b]).velocity;
                for (const float f : {position.x, position.y, velocity.x, velocity.y, velocity.z})
                    bits.push_back(Bits(f));
                position = starts[b].first;
                velocity = starts[b].second;
            }
            // The counters go last, velocity corrections at the very end, where the check on
            // plain.back() expects them.
            bits.push_back(uint32_t(resolver.m_work.positionCorrections));
            bits.push_back(uint32_t(resolver.m_work.velocityCorrections));
            return bits;
        };
        const std::vector<uint32_t> plain = run(true);
        const std::vector<uint32_t> indexed = run(false);
        ASSERT_EQ(indexed.size(), plain.size()) << c.name;
        // In a case of 90 contacts the first 540 words are contacts, six each, followed by five
        // for each body: word 547 is the x velocity of body 1.
        const auto mismatch = std::mismatch(plain.begin(), plain.end(), indexed.begin());
        EXPECT_TRUE(mismatch.first == plain.end())
            << c.name << ": part at word " << (mismatch.first - plain.begin());
        EXPECT_GT(plain.back(), 0u) << c.name << ": the velocity pass should work";
    }
}
} // namespace
} // namespace test
