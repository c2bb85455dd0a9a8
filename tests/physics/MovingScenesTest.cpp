#include "physics/PhysicsWorld.h"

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
        std::function<void(MovingScenesTest&)> build;
        std::function<void(MovingScenesTest&, int step)> between; // before each step
    };

    struct Outcome
    {
        std::vector<uint32_t> bits;
        uint64_t contacts = 0;
        uint64_t positionCorrections = 0;
        uint64_t velocityCorrections = 0;
        uint64_t islandPasses = 0;
    };

    Outcome Run(const Scene& scene, bool plain)
    {
        m_entities.clear();
        ResetEngineState();
        RegisterAllComponents();
        m_random.seed(3);
        scene.build(*this);
        Physics().m_exhaustive = plain;
        Outcome outcome;
        for (int step = 0; step < scene.steps; ++step)
        {
            if (scene.between)
                scene.between(*this, step);
            Physics().Step(Engine::kFixedStep);
            outcome.contacts += Physics().m_contacts.Count();
            for (const auto& entity : m_entities)
            {
                const Vec3 p = Transform(entity.get()).m_position;
                const Vec3 v = Body(entity.get()).velocity;
                for (const float f : {p.x, p.y, v.x, v.y})
                    outcome.bits.push_back(Bits(f));
            }
        }
        outcome.positionCorrections = Physics().ResolutionWork().positionCorrections;
        outcome.velocityCorrections = Physics().ResolutionWork().velocityCorrections;
        outcome.islandPasses = Physics().ResolutionWork().islandPasses;
        return outcome;
    }

public:
    float Uniform(float low, float high)
    {
        return std::uniform_real_distribution<float>(low, high)(m_random);
    }

    // A floor and two walls, `width` units inside.
    void AddBin(float width, float height)
    {
        AddBox("Floor", {0.0f, -1.0f, 0.0f}, {width / 2 + 2.0f, 1.0f}, RigidBody::Static);
        for (const float side : {-1.0f, 1.0f})
            AddBox("Wall", {side * (width / 2 + 1.0f), height / 2, 0.0f}, {1.0f, height / 2},
                   RigidBody::Static);
    }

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
             if (step % 6 != 0 || step > 180)
                 return;
             for (int k = 0; k < 3; ++k)
             {
                 Entity* crate = t.AddCrate({t.Uniform(-3.4f, 3.4f), 12.0f + 1.2f * float(k), 0.0f},
                                            k == 0   ? 0.25f
                                            : k == 1 ? 1.0f
                                                     : t.Uniform(0.5f, 40.0f));
                 Body(crate).restitution = k == 2 ? 0.4f : 0.0f;
                 Body(crate).velocity = {0.0f, -200.0f, 0.0f};
             }
         }},
        {"a pile hit by a heavy crate and kicked", 200,
         [](MovingScenesTest& t)
         {
             t.AddBin(9.0f, 20.0f);
             for (int i = 0; i < 48; ++i)
                 t.AddCrate({-3.8f + 1.05f * float(i % 8), 0.55f + 1.02f * float(i / 8), 0.0f},
                            i % 5 == 0 ? 4.0f : 1.0f);
         },
         [](MovingScenesTest& t, int step)
         {
             if (step == 30)
             {
                 Entity* ram = t.AddCrate({-2.0f, 9.0f, 0.0f}, 200.0f);
                 Body(ram).velocity = {150.0f, -300.0f, 0.0f};
             }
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
             for (int i = 0; i < 30; ++i)
                 t.AddCrate({0.0f, 0.5f + 1.04f * float(i), 0.0f}, i % 2 ? 1.0f : 0.5f);
             Entity* lid = t.AddBox("Lid", {0.0f, 31.6f, 0.0f}, {1.0f, 0.5f}, RigidBody::Kinematic);
             Body(lid).velocity = {0.0f, -20.0f, 0.0f};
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
        EXPECT_GT(plain.contacts, 2000u) << scene.name << ": the bodies should touch a lot";
        EXPECT_GT(plain.velocityCorrections, 1000u) << scene.name;
        // Most passes pick over the whole pile at once, not by islands.
        EXPECT_LT(indexed.islandPasses, uint64_t(scene.steps / 2)) << scene.name;
        ASSERT_EQ(indexed.bits.size(), plain.bits.size()) << scene.name;
        const auto mismatch = std::mismatch(plain.bits.begin(), plain.bits.end(), indexed.bits.begin());
        EXPECT_TRUE(mismatch.first == plain.bits.end())
            << scene.name << ": bodies part at word " << (mismatch.first - plain.bits.begin());
        EXPECT_EQ(indexed.contacts, plain.contacts) << scene.name;
        EXPECT_EQ(indexed.positionCorrections, plain.positionCorrections) << scene.name;
        EXPECT_EQ(indexed.velocityCorrections, plain.velocityCorrections) << scene.name;
    }
}
} // namespace
} // namespace test
