// Steps per second of a scene of N boxes falling onto and resting on static ground,
// stepped at 1/144 s, in Ravelin's physics and in Box2D with the same sizes, positions,
// gravity and step (rotation fixed). Box2D runs with its default sleeping, without it, and
// without it and without continuous collision. Each side is measured five times, the sides
// alternating, and the medians are compared. The same run checks that Ravelin's indexed step
// ends with exactly the positions (bit for bit) of its all-pairs, plain-scan mode.
//
//   bench_physics [steps] [ravelin [N]]   (default 720 steps, five simulated seconds;
//       "ravelin": Ravelin alone, without the check, at every N or the one given, for profiling)

#include "app/Engine.h"
#include "entities/ComponentRegistry.h"
#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "physics/AABB.h"
#include "physics/Contact.h"
#include "physics/PhysicsSys.h"
#include "physics/RigidBody.h"

#ifdef TOLVARA_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float kStep = static_cast<float>(Engine::kFixedStep);
constexpr float kHalf = 8.0f;         // boxes are 16 × 16
constexpr float kColumnPitch = 24.0f; // 8 units between columns
constexpr float kRowPitch = 20.0f;    // 4 units between boxes of a column at the start
constexpr int kRows = 5;
constexpr float kGroundHalfHeight = 16.0f; // ground top at y = 0
constexpr float kGravity = -1000.0f;       // Ravelin's fall acceleration once ramped up

// The one description of the scene both engines build.
struct Scene
{
    int count;
    int Columns() const { return (count + kRows - 1) / kRows; }
    float GroundHalfWidth() const { return 0.5f * float(Columns()) * kColumnPitch + 64.0f; }
    float X(int i) const { return (float(i / kRows) - 0.5f * float(Columns() - 1)) * kColumnPitch; }
    float Y(int i) const { return kHalf + 4.0f + float(i % kRows) * kRowPitch; }
};

constexpr int kSettleSteps = 72; // the last half second shows whether the boxes rest

// How the scene ended: how far any box moved in the last half second, and the lowest
// box bottom (the ground top is 0).
struct Outcome
{
    double stepsPerSecond = 0.0;
    float drift = 0.0f;
    float lowest = INFINITY;
    std::vector<float> finalXY; // every box's x and y at the end
    // Ravelin only: contacts and corrections a step, and the velocity pass's time a correction.
    double contacts = 0.0;
    double positionCorrections = 0.0;
    double velocityCorrections = 0.0;
    double repeatedCorrections = 0.0; // taken from the step before
    double nanosecondsPerVelocityCorrection = 0.0;
};

constexpr int kSamples = 5;

// Runs `steps` steps; `heights` lists every box's y. Fills the rate and the outcome.
template <class StepOnce, class Heights, class Positions>
Outcome Measure(int steps, StepOnce stepOnce, Heights heights, Positions positions)
{
    Outcome outcome;
    std::vector<float> settled;
    double seconds = 0.0;
    for (int i = 0; i < steps; ++i)
    {
        if (i == std::max(0, steps - kSettleSteps))
            settled = heights();
        const auto start = std::chrono::steady_clock::now();
        stepOnce();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    outcome.stepsPerSecond = double(steps) / seconds;
    const std::vector<float> last = heights();
    for (size_t i = 0; i < last.size(); ++i)
    {
        outcome.drift = std::max(outcome.drift, std::fabs(last[i] - settled[i]));
        outcome.lowest = std::min(outcome.lowest, last[i] - kHalf);
    }
    outcome.finalXY = positions();
    return outcome;
}

std::unique_ptr<Entity> MakeBox(float x, float y, float halfX, float halfY, int32_t state)
{
    auto entity = std::make_unique<Entity>(true, "Box");
    entity->AddComponent(TransformComponent::kTypeName);
    entity->AddComponent(AABB::kTypeName);
    entity->GetComponent<TransformComponent>()->SetPosition(x, y, 0.0f);
    AABB& box = *entity->GetComponent<AABB>();
    box.minPos = {-halfX, -halfY, 0.0f};
    box.maxPos = {halfX, halfY, 0.0f};
    box.corners = box.CornersOfBounds();
    entity->GetComponent<RigidBody>()->state = state;
    return entity;
}

Outcome RunRavelin(const Scene& scene, int steps, bool exhaustive)
{
    RegisterAllComponents();
    PhysicsSys* physics = PhysicsSys::Instance();
    physics->m_exhaustive = exhaustive;
    std::vector<std::unique_ptr<Entity>> entities;
    entities.push_back(
        MakeBox(0.0f, -kGroundHalfHeight, scene.GroundHalfWidth(), kGroundHalfHeight, RigidBody::Static));
    for (int i = 0; i < scene.count; ++i)
        entities.push_back(MakeBox(scene.X(i), scene.Y(i), kHalf, kHalf, RigidBody::Dynamic));

    const auto heights = [&entities]
    {
        std::vector<float> ys;
        for (size_t i = 1; i < entities.size(); ++i)
            ys.push_back(entities[i]->GetComponent<TransformComponent>()->m_position.y);
        return ys;
    };
    const auto positions = [&entities]
    {
        std::vector<float> xy;
        for (size_t i = 1; i < entities.size(); ++i)
        {
            const Vec3& at = entities[i]->GetComponent<TransformComponent>()->m_position;
            xy.push_back(at.x);
            xy.push_back(at.y);
        }
        return xy;
    };
    uint64_t contacts = 0;
    Outcome outcome = Measure(
        steps,
        [physics, &contacts]
        {
            physics->Step(Engine::kFixedStep);
            contacts += physics->m_contacts.Count();
        },
        heights, positions);
    const ContactResolver::Work& work = physics->ResolutionWork();
    outcome.contacts = double(contacts) / steps;
    outcome.positionCorrections = double(work.positionCorrections) / steps;
    outcome.velocityCorrections = double(work.velocityCorrections) / steps;
    outcome.repeatedCorrections = double(work.repeatedCorrections) / steps;
    outcome.nanosecondsPerVelocityCorrection =
        work.velocityCorrections ? 1e9 * work.velocitySeconds / double(work.velocityCorrections) : 0.0;
    entities.clear();
    PhysicsSys::DestroyInstance();
    ClearComponentRegistry();
    ResetEntityGlobals();
    return outcome;
}

#ifdef TOLVARA_HAVE_BOX2D
Outcome RunBox2D(const Scene& scene, int steps, bool allowSleeping, bool continuous)
{
    b2World world(b2Vec2(0.0f, kGravity));
    world.SetAllowSleeping(allowSleeping);
    world.SetContinuousPhysics(continuous);
    b2BodyDef groundDef;
    groundDef.position.Set(0.0f, -kGroundHalfHeight);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(scene.GroundHalfWidth(), kGroundHalfHeight);
    world.CreateBody(&groundDef)->CreateFixture(&groundShape, 0.0f);

    b2PolygonShape boxShape;
    boxShape.SetAsBox(kHalf, kHalf);
    b2FixtureDef fixture;
    fixture.shape = &boxShape;
    fixture.density = 1.0f / (4.0f * kHalf * kHalf); // mass 1, like Ravelin's bodies
    fixture.friction = 0.0f;                         // Ravelin applies no friction
    fixture.restitution = 0.0f;
    std::vector<b2Body*> boxes;
    for (int i = 0; i < scene.count; ++i)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(scene.X(i), scene.Y(i));
        def.fixedRotation = true;
        def.linearDamping = 0.5f; // Ravelin's damping per second
        b2Body* body = world.CreateBody(&def);
        body->CreateFixture(&fixture);
        boxes.push_back(body);
    }

    const auto heights = [&boxes]
    {
        std::vector<float> ys;
        for (const b2Body* body : boxes)
            ys.push_back(body->GetPosition().y);
        return ys;
    };
    return Measure(
        steps, [&world] { world.Step(kStep, 8, 3); }, heights, [] { return std::vector<float>(); });
}
#endif

struct Side
{
    const char* name;
    Outcome (*run)(const Scene&, int);
    std::vector<double> rates;
    Outcome last;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i]))
            return false;
    return true;
}

// Scenes that need more contacts than the table's own limit: the step's time, and whether any
// box ended below the ground (lowest bottom under 0).
void RunBeyondTheBound()
{
    constexpr int kBoundSteps = 288;
    std::printf("\nbeyond the contact table's own limit (%zu): columns of %d, %d steps\n",
                ContactTable::kMaxRecords, kRows, kBoundSteps);
    std::printf("%7s  %12s  %10s  %9s  %8s\n", "N", "ms a step", "contacts", "dropped", "lowest");
    for (const int count : {20000, 50000, 100000})
    {
        const Scene scene{count};
        uint64_t dropped = 0;
        Outcome outcome;
        {
            RegisterAllComponents();
            PhysicsSys* physics = PhysicsSys::Instance();
            std::vector<std::unique_ptr<Entity>> entities;
            entities.push_back(MakeBox(0.0f, -kGroundHalfHeight, scene.GroundHalfWidth(), kGroundHalfHeight,
                                       RigidBody::Static));
            for (int i = 0; i < scene.count; ++i)
                entities.push_back(MakeBox(scene.X(i), scene.Y(i), kHalf, kHalf, RigidBody::Dynamic));
            uint64_t contacts = 0;
            outcome = Measure(
                kBoundSteps,
                [physics, &contacts, &dropped]
                {
                    physics->Step(Engine::kFixedStep);
                    contacts += physics->m_contacts.Count();
                    dropped += physics->m_contacts.Dropped();
                },
                [&entities]
                {
                    std::vector<float> ys;
                    for (size_t i = 1; i < entities.size(); ++i)
                        ys.push_back(entities[i]->GetComponent<TransformComponent>()->m_position.y);
                    return ys;
                },
                [] { return std::vector<float>(); });
            outcome.contacts = double(contacts) / kBoundSteps;
            entities.clear();
            PhysicsSys::DestroyInstance();
            ClearComponentRegistry();
            ResetEntityGlobals();
        }
        std::printf("%7d  %12.2f  %10.0f  %9llu  %8.2f\n", count, 1000.0 / outcome.stepsPerSecond,
                    outcome.contacts, static_cast<unsigned long long>(dropped), outcome.lowest);
    }
}

int g_steps = 720;
bool g_ravelinOnly = false; // "ravelin": only Ravelin's side, no check (for profiling)
int g_onlyCount = 0;        // with "ravelin", a scene size: only that one
} // namespace

int main(int argc, char** argv)
{
    g_steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 720;
    g_ravelinOnly = argc > 2 && std::string(argv[2]) == "ravelin";
    g_onlyCount = g_ravelinOnly && argc > 3 ? std::atoi(argv[3]) : 0;
    setvbuf(stdout, nullptr, _IOLBF, 0); // rows appear as they are measured
    std::printf(
        "physics: N boxes of 16 x 16 in columns of %d falling onto static ground, %d steps of 1/144 s,\n"
        "median of %d runs a side, the sides alternating\n",
        kRows, g_steps, kSamples);
    std::printf(
        "ratio = Ravelin's median steps/s over this row's; spread = min .. max steps/s; drift = farthest\n"
        "any box moved in the last %d steps (0: at rest); lowest = lowest box bottom (ground top at 0)\n\n",
        kSettleSteps);
    std::printf("%6s  %-30s %10s  %-17s %7s  %8s  %8s\n", "N", "engine", "steps/s", "spread", "ratio",
                "drift", "lowest");
    std::vector<Side> sides = {
        {"ravelin", [](const Scene& s, int n) { return RunRavelin(s, n, false); }, {}, {}},
#ifdef TOLVARA_HAVE_BOX2D
        {"box2d 2.4.1 (sleeping)", [](const Scene& s, int n) { return RunBox2D(s, n, true, true); }, {}, {}},
        {"box2d 2.4.1, no sleep", [](const Scene& s, int n) { return RunBox2D(s, n, false, true); }, {}, {}},
        {"box2d, no sleep, no CCD",
         [](const Scene& s, int n) { return RunBox2D(s, n, false, false); },
         {},
         {}},
#endif
    };
    if (g_ravelinOnly)
        sides.resize(1);
    for (const int count : {100, 1000, 5000})
    {
        if (g_onlyCount > 0 && count != g_onlyCount)
            continue;
        const Scene scene{count};
        for (Side& side : sides)
            side.rates.clear();
        for (int sample = 0; sample < kSamples; ++sample)
            for (Side& side : sides)
            {
                side.last = side.run(scene, g_steps);
                side.rates.push_back(side.last.stepsPerSecond);
            }
        const double ours = Median(sides[0].rates);
        for (const Side& side : sides)
        {
            const auto [low, high] = std::minmax_element(side.rates.begin(), side.rates.end());
            std::printf("%6d  %-30s %10.0f  %7.0f .. %-7.0f %7.3f  %8.2f  %8.2f\n", count, side.name,
                        Median(side.rates), *low, *high, ours / Median(side.rates), side.last.drift,
                        side.last.lowest);
        }
        const Outcome& ravelin = sides[0].last;
        std::printf("%6d  ravelin a step: %.0f contacts, %.1f position and %.1f velocity corrections "
                    "(limit %.0f, %.1f repeating the step before); %.1f ns a velocity correction\n",
                    count, ravelin.contacts, ravelin.positionCorrections, ravelin.velocityCorrections,
                    5.0 * ravelin.contacts, ravelin.repeatedCorrections,
                    ravelin.nanosecondsPerVelocityCorrection);
        if (g_ravelinOnly)
            continue;
        // The plain scans are quadratic in the contacts: at 5000 boxes the check is a short run.
        const int checkSteps = count <= 1000 ? g_steps : std::min(g_steps, 24);
        const Outcome indexed = checkSteps == g_steps ? sides[0].last : RunRavelin(scene, checkSteps, false);
        const Outcome plain = RunRavelin(scene, checkSteps, true);
        std::printf("%6d  indexed vs all pairs, %d steps: %s\n", count, checkSteps,
                    SameBits(indexed.finalXY, plain.finalXY) ? "identical, bit for bit" : "DIFFERENT");
    }
    if (!g_ravelinOnly)
        RunBeyondTheBound();
#ifndef TOLVARA_HAVE_BOX2D
    std::printf("box2d not found at build time (libbox2d-dev)\n");
#endif
    return 0;
}
