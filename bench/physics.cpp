// Steps per second of Ravelin's physics and of Box2D with the same sizes, positions, gravity
// and step (1/144 s, rotation fixed) in four scenes:
//   ground   N boxes in columns of 5 falling 4 units onto static ground and resting there;
//   rain     8 boxes every 8 steps dropped into a bin with static walls and floor, until all
//            N have fallen, then two seconds more;
//   kicked   a pile of N boxes in the same bin, every box given a kick every half second;
//   columns  columns of 50 boxes, 4 units apart, falling onto static ground.
// Box2D runs with its default sleeping and without it (ground also without continuous
// collision). Each side is measured five times, the sides alternating, and the medians are
// compared; the growth of a step's cost from 1 000 boxes to the largest N is printed per
// side. The same run checks that Ravelin's indexed step ends with exactly the positions (bit
// for bit) of its all-pairs, plain-scan mode in every scene.
//
//   bench_physics [steps]                every scene; steps: the ground scene's (default 720)
//   bench_physics SCENE [ENGINE [N [steps]]]   one scene, at one N when given; ENGINE is
//       "all" (default), "ravelin", "box2d" (sleeping) or "box2d-awake"; one engine alone
//       runs once, without the check, for profiling
//   bench_physics [steps] ravelin [N]    the ground scene, Ravelin alone
//   bench_physics removal                unloading 5 000 and 20 000 boxes at rest, alone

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
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float kStep = static_cast<float>(Engine::kFixedStep);
constexpr float kHalf = 8.0f;              // boxes are 16 × 16
constexpr float kGroundHalfHeight = 16.0f; // ground top at y = 0
constexpr float kGravity = -1000.0f;       // Ravelin's fall acceleration once ramped up
constexpr int kSettleSteps = 72;           // the last half second shows whether the boxes rest
constexpr int kSamples = 5;
constexpr int kRemovalSamples = 3; // the one-by-one unload of 20 000 boxes takes 0.2 s a sample

struct Rect
{
    float x, y, halfX, halfY;
};

// A box of the scene, entering it (created, at rest) before step `step`.
struct Drop
{
    float x, y;
    int step;
};

// The one description of a scene both engines build and step.
struct Scene
{
    std::string name;
    int count = 0;
    int steps = 0;
    std::vector<Rect> statics;
    std::vector<Drop> boxes; // by ascending step
    int kickEvery = 0;       // steps between kicks (0: none); the first after kickEvery steps
    int checkSteps = 0;      // steps of the comparison with the plain mode

    bool KickBefore(int step) const { return kickEvery > 0 && step > 0 && step % kickEvery == 0; }
};

// A well-mixed integer, so that scenes vary from box to box without a random generator whose
// sequence could differ between libraries.
uint32_t Mix(uint32_t a, uint32_t b)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// In [0, 1).
float Unit(uint32_t a, uint32_t b)
{
    return float(Mix(a, b) >> 8) * (1.0f / 16777216.0f);
}

// The velocity a kick gives box `box` at the `kick`th kick: mostly up, some to the side.
void KickVelocity(int box, int kick, float& vx, float& vy)
{
    vx = (Unit(uint32_t(box), uint32_t(2 * kick)) - 0.5f) * 300.0f;
    vy = 150.0f + 300.0f * Unit(uint32_t(box), uint32_t(2 * kick + 1));
}

Rect Ground(float halfWidth)
{
    return {0.0f, -kGroundHalfHeight, halfWidth, kGroundHalfHeight};
}

Scene GroundScene(int count, int steps)
{
    constexpr int kRows = 5;
    constexpr float kColumnPitch = 24.0f; // 8 units between columns
    constexpr float kRowPitch = 20.0f;    // 4 units between boxes of a column at the start
    Scene scene{"ground", count, steps};
    const int columns = (count + kRows - 1) / kRows;
    scene.statics.push_back(Ground(0.5f * float(columns) * kColumnPitch + 64.0f));
    for (int i = 0; i < count; ++i)
        scene.boxes.push_back({(float(i / kRows) - 0.5f * float(columns - 1)) * kColumnPitch,
                               kHalf + 4.0f + float(i % kRows) * kRowPitch, 0});
    scene.checkSteps = count <= 1000 ? steps : std::min(steps, 24);
    return scene;
}

// A bin `columns` boxes wide (a little slack between them) for `count` boxes, its walls a
// fifth higher than the boxes can reach plus room to drop them.
constexpr int kBinColumns = 50;
constexpr float kBinPitch = 16.5f;
constexpr float kBinHalfInside = 0.5f * kBinColumns * kBinPitch;

void AddBin(Scene& scene, int count)
{
    const float fill = float((count + kBinColumns - 1) / kBinColumns) * 2.0f * kHalf;
    const float wallHalfHeight = 0.5f * (1.2f * fill + 400.0f);
    scene.statics.push_back(Ground(kBinHalfInside + 64.0f));
    for (const float side : {-1.0f, 1.0f})
        scene.statics.push_back({side * (kBinHalfInside + 16.0f), wallHalfHeight, 16.0f, wallHalfHeight});
}

// The checks beyond 1 000 boxes are short: the plain passes are quadratic in the contacts.
int CheckSteps(int count, int steps)
{
    return count <= 1000 ? steps : std::min(steps, 24);
}

Scene RainScene(int count)
{
    constexpr int kPerDrop = 8;
    constexpr int kDropEvery = 8;
    constexpr float kAboveFill = 160.0f; // dropped this far above where the heap should be
    Scene scene{"rain", count, 0};
    AddBin(scene, count);
    const float lane = 2.0f * kBinHalfInside / kPerDrop;
    for (int i = 0; i < count; ++i)
    {
        const int drop = i / kPerDrop;
        const float jitter = (Unit(uint32_t(i), 7u) - 0.5f) * (lane - 2.0f * kHalf - 2.0f);
        const float x = -kBinHalfInside + lane * (float(i % kPerDrop) + 0.5f) + jitter;
        const float heap = float(i / kBinColumns) * 2.0f * kHalf;
        scene.boxes.push_back({x, heap + kAboveFill, drop * kDropEvery});
    }
    scene.steps = scene.boxes.back().step + 288;
    // The rain's first steps hold few boxes: beyond 1 000 the check runs until 1 200 have fallen.
    scene.checkSteps = count <= 1000 ? scene.steps : std::min(scene.steps, 1200);
    return scene;
}

Scene KickedScene(int count)
{
    Scene scene{"kicked", count, 720};
    AddBin(scene, count);
    for (int i = 0; i < count; ++i)
        scene.boxes.push_back({-kBinHalfInside + kBinPitch * (float(i % kBinColumns) + 0.5f),
                               kHalf + 1.0f + float(i / kBinColumns) * (2.0f * kHalf + 1.0f), 0});
    scene.kickEvery = 72;
    scene.checkSteps = CheckSteps(count, scene.steps);
    return scene;
}

Scene ColumnsScene(int count)
{
    constexpr int kRows = 50;
    constexpr float kColumnPitch = 24.0f;
    constexpr float kRowPitch = 20.0f;
    Scene scene{"columns", count, 432};
    const int columns = (count + kRows - 1) / kRows;
    scene.statics.push_back(Ground(0.5f * float(columns) * kColumnPitch + 64.0f));
    for (int i = 0; i < count; ++i)
        scene.boxes.push_back({(float(i / kRows) - 0.5f * float(columns - 1)) * kColumnPitch,
                               kHalf + 4.0f + float(i % kRows) * kRowPitch, 0});
    scene.checkSteps = CheckSteps(count, scene.steps);
    return scene;
}

// How a run ended: how far any box moved in the last half second, the lowest box bottom
// (the ground top is 0) and every box's x and y.
struct Outcome
{
    double stepsPerSecond = 0.0;
    float drift = 0.0f;
    float lowest = INFINITY;
    std::vector<float> finalXY;
    // Ravelin only: contacts and corrections a step, and the velocity pass's time a correction.
    double contacts = 0.0;
    uint64_t dropped = 0;
    double positionCorrections = 0.0;
    double velocityCorrections = 0.0;
    double repeatedCorrections = 0.0; // taken from the step before
    double nanosecondsPerVelocityCorrection = 0.0;
};

// One engine's hold on a scene: what the common driver needs to build and step it.
struct World
{
    std::function<void(float x, float y, float halfX, float halfY)> addStatic;
    std::function<void(float x, float y)> addBox;
    std::function<void(size_t box, float vx, float vy)> setVelocity;
    std::function<void()> step;
    std::function<std::vector<float>()> positions; // x, y of every box so far
};

// Steps the scene `steps` times, timing only the steps.
Outcome Drive(const Scene& scene, int steps, World& world)
{
    for (const Rect& wall : scene.statics)
        world.addStatic(wall.x, wall.y, wall.halfX, wall.halfY);
    Outcome outcome;
    std::vector<float> settled;
    size_t entered = 0;
    int kicks = 0;
    double seconds = 0.0;
    for (int i = 0; i < steps; ++i)
    {
        for (; entered < scene.boxes.size() && scene.boxes[entered].step <= i; ++entered)
            world.addBox(scene.boxes[entered].x, scene.boxes[entered].y);
        if (scene.KickBefore(i))
        {
            for (size_t box = 0; box < entered; ++box)
            {
                float vx = 0.0f, vy = 0.0f;
                KickVelocity(int(box), kicks, vx, vy);
                world.setVelocity(box, vx, vy);
            }
            ++kicks;
        }
        if (i == std::max(0, steps - kSettleSteps))
            settled = world.positions();
        const auto start = std::chrono::steady_clock::now();
        world.step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    outcome.stepsPerSecond = double(steps) / seconds;
    outcome.finalXY = world.positions();
    for (size_t i = 1; i < outcome.finalXY.size(); i += 2)
    {
        if (i < settled.size())
            outcome.drift = std::max(outcome.drift, std::fabs(outcome.finalXY[i] - settled[i]));
        outcome.lowest = std::min(outcome.lowest, outcome.finalXY[i] - kHalf);
    }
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
    std::vector<std::unique_ptr<Entity>> statics;
    std::vector<std::unique_ptr<Entity>> boxes;
    uint64_t contacts = 0;
    uint64_t dropped = 0;
    World world;
    world.addStatic = [&statics](float x, float y, float halfX, float halfY)
    { statics.push_back(MakeBox(x, y, halfX, halfY, RigidBody::Static)); };
    world.addBox = [&boxes](float x, float y)
    { boxes.push_back(MakeBox(x, y, kHalf, kHalf, RigidBody::Dynamic)); };
    world.setVelocity = [&boxes](size_t box, float vx, float vy) {
        boxes[box]->GetComponent<RigidBody>()->velocity = {vx, vy, 0.0f};
    };
    world.step = [physics, &contacts, &dropped]
    {
        physics->Step(Engine::kFixedStep);
        contacts += physics->m_contacts.Count();
        dropped += physics->m_contacts.Dropped();
    };
    world.positions = [&boxes]
    {
        std::vector<float> xy;
        for (const auto& box : boxes)
        {
            const Vec3& at = box->GetComponent<TransformComponent>()->m_position;
            xy.push_back(at.x);
            xy.push_back(at.y);
        }
        return xy;
    };
    Outcome outcome = Drive(scene, steps, world);
    const ContactResolver::Work& work = physics->ResolutionWork();
    outcome.contacts = double(contacts) / steps;
    outcome.dropped = dropped;
    outcome.positionCorrections = double(work.positionCorrections) / steps;
    outcome.velocityCorrections = double(work.velocityCorrections) / steps;
    outcome.repeatedCorrections = double(work.repeatedCorrections) / steps;
    outcome.nanosecondsPerVelocityCorrection =
        work.velocityCorrections ? 1e9 * work.velocitySeconds / double(work.velocityCorrections) : 0.0;
    boxes.clear();
    statics.clear();
    PhysicsSys::DestroyInstance();
    ClearComponentRegistry();
    ResetEntityGlobals();
    return outcome;
}

#ifdef TOLVARA_HAVE_BOX2D
Outcome RunBox2D(const Scene& scene, int steps, bool allowSleeping, bool continuous)
{
    b2World b2world(b2Vec2(0.0f, kGravity));
    b2world.SetAllowSleeping(allowSleeping);
    b2world.SetContinuousPhysics(continuous);
    b2PolygonShape boxShape;
    boxShape.SetAsBox(kHalf, kHalf);
    b2FixtureDef fixture;
    fixture.shape = &boxShape;
    fixture.density = 1.0f / (4.0f * kHalf * kHalf); // mass 1, like Ravelin's bodies
    fixture.friction = 0.0f;                         // Ravelin applies no friction
    fixture.restitution = 0.0f;
    std::vector<b2Body*> boxes;
    World world;
    world.addStatic = [&b2world](float x, float y, float halfX, float halfY)
    {
        b2BodyDef def;
        def.position.Set(x, y);
        b2PolygonShape shape;
        shape.SetAsBox(halfX, halfY);
        b2world.CreateBody(&def)->CreateFixture(&shape, 0.0f);
    };
    world.addBox = [&b2world, &boxes, &fixture](float x, float y)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        def.fixedRotation = true;
        def.linearDamping = 0.5f; // Ravelin's damping per second
        b2Body* body = b2world.CreateBody(&def);
        body->CreateFixture(&fixture);
        boxes.push_back(body);
    };
    world.setVelocity = [&boxes](size_t box, float vx, float vy) { boxes[box]->SetLinearVelocity({vx, vy}); };
    world.step = [&b2world] { b2world.Step(kStep, 8, 3); };
    world.positions = [&boxes]
    {
        std::vector<float> xy;
        for (const b2Body* body : boxes)
        {
            xy.push_back(body->GetPosition().x);
            xy.push_back(body->GetPosition().y);
        }
        return xy;
    };
    return Drive(scene, steps, world);
}
#endif

struct Side
{
    const char* name;
    const char* option; // the ENGINE argument that runs this side alone
    Outcome (*run)(const Scene&, int);
    bool groundOnly = false;
    std::vector<double> rates;
    Outcome last;
};

std::vector<Side> AllSides()
{
    return {
        {"ravelin", "ravelin", [](const Scene& s, int n) { return RunRavelin(s, n, false); }},
#ifdef TOLVARA_HAVE_BOX2D
        {"box2d 2.4.1 (sleeping)", "box2d", [](const Scene& s, int n) { return RunBox2D(s, n, true, true); }},
        {"box2d 2.4.1, no sleep", "box2d-awake",
         [](const Scene& s, int n) { return RunBox2D(s, n, false, true); }},
        {"box2d, no sleep, no CCD", "box2d-awake-no-ccd",
         [](const Scene& s, int n) { return RunBox2D(s, n, false, false); }, true},
#endif
    };
}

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

void PrintRavelinWork(int count, const Outcome& ravelin)
{
    std::printf("%6d  ravelin a step: %.0f contacts, %.1f position and %.1f velocity corrections "
                "(limit %.0f, %.1f repeating the step before); %.1f ns a velocity correction%s\n",
                count, ravelin.contacts, ravelin.positionCorrections, ravelin.velocityCorrections,
                5.0 * ravelin.contacts, ravelin.repeatedCorrections, ravelin.nanosecondsPerVelocityCorrection,
                ravelin.dropped ? "; contacts dropped" : "");
}

// One scene at each size, every side five times, alternating; the comparison with the plain
// mode unless `check` is off; then the growth of each side's cost a step.
void RunScene(const std::vector<Scene>& sizes, std::vector<Side> sides, bool check)
{
    const Scene& first = sizes.front();
    std::string counts;
    for (const Scene& scene : sizes)
        counts += (counts.empty() ? "" : ", ") + std::to_string(scene.count);
    std::printf("\n%s: %s boxes, %d to %d steps of 1/144 s\n", first.name.c_str(), counts.c_str(),
                first.steps, sizes.back().steps);
    std::printf("%6s  %-30s %10s  %-17s %7s  %8s  %8s\n", "N", "engine", "steps/s", "spread", "ratio",
                "drift", "lowest");
    std::vector<std::vector<double>> medians(sides.size());
    for (const Scene& scene : sizes)
    {
        for (Side& side : sides)
            side.rates.clear();
        const int samples = check ? kSamples : 1;
        for (int sample = 0; sample < samples; ++sample)
            for (Side& side : sides)
            {
                side.last = side.run(scene, scene.steps);
                side.rates.push_back(side.last.stepsPerSecond);
            }
        const double ours = Median(sides[0].rates);
        for (size_t s = 0; s < sides.size(); ++s)
        {
            const Side& side = sides[s];
            const auto [low, high] = std::minmax_element(side.rates.begin(), side.rates.end());
            std::printf("%6d  %-30s %10.0f  %7.0f .. %-7.0f %7.3f  %8.2f  %8.2f\n", scene.count, side.name,
                        Median(side.rates), *low, *high, ours / Median(side.rates), side.last.drift,
                        side.last.lowest);
            medians[s].push_back(Median(side.rates));
        }
        if (std::string(sides[0].name) == "ravelin")
            PrintRavelinWork(scene.count, sides[0].last);
        if (!check)
            continue;
        const Outcome indexed =
            scene.checkSteps == scene.steps ? sides[0].last : RunRavelin(scene, scene.checkSteps, false);
        const Outcome plain = RunRavelin(scene, scene.checkSteps, true);
        std::printf("%6d  indexed vs all pairs, %d steps: %s\n", scene.count, scene.checkSteps,
                    SameBits(indexed.finalXY, plain.finalXY) ? "identical, bit for bit" : "DIFFERENT");
    }
    // From 1 000 boxes (the first size when there is none) to the last.
    size_t from = 0;
    while (from + 1 < sizes.size() && sizes[from].count < 1000)
        ++from;
    if (from + 1 >= sizes.size())
        return;
    const int low = sizes[from].count;
    const int high = sizes.back().count;
    std::printf("%s: growth of a step's cost from %d to %d boxes, log(t%d/t%d)/log(%g):", first.name.c_str(),
                low, high, high, low, double(high) / low);
    for (size_t s = 0; s < sides.size(); ++s)
        std::printf("%s %s N^%.2f", s ? "," : "", sides[s].name,
                    std::log(medians[s][from] / medians[s].back()) / std::log(double(high) / low));
    std::printf("\n");
}

// Scenes that need more contacts than the table's own limit: the step's time, and whether any
// box ended below the ground (lowest bottom under 0).
void RunBeyondTheBound()
{
    constexpr int kBoundSteps = 288;
    std::printf("\nbeyond the contact table's own limit (%zu): columns of 5, %d steps\n",
                ContactTable::kMaxRecords, kBoundSteps);
    std::printf("%7s  %12s  %10s  %9s  %8s\n", "N", "ms a step", "contacts", "dropped", "lowest");
    for (const int count : {20000, 50000, 100000})
    {
        const Outcome outcome = RunRavelin(GroundScene(count, kBoundSteps), kBoundSteps, false);
        std::printf("%7d  %12.2f  %10.0f  %9llu  %8.2f\n", count, 1000.0 / outcome.stepsPerSecond,
                    outcome.contacts, static_cast<unsigned long long>(outcome.dropped), outcome.lowest);
    }
}

// Unloading a scene at rest: the time to destroy every box one after the other, with the
// tables read after each removal (each then pays its own pass, as a removal once did) and
// read only once all are gone.
double RemovalMilliseconds(int count, bool readBetween, uint32_t& contacts)
{
    constexpr int kRestSteps = 72;
    RegisterAllComponents();
    PhysicsSys* physics = PhysicsSys::Instance();
    const Scene scene = GroundScene(count, kRestSteps);
    std::vector<std::unique_ptr<Entity>> entities;
    for (const Rect& wall : scene.statics)
        entities.push_back(MakeBox(wall.x, wall.y, wall.halfX, wall.halfY, RigidBody::Static));
    for (const Drop& box : scene.boxes)
        entities.push_back(MakeBox(box.x, box.y, kHalf, kHalf, RigidBody::Dynamic));
    for (int i = 0; i < kRestSteps; ++i)
        physics->Step(Engine::kFixedStep);
    contacts = physics->m_contacts.Count();
    const auto start = std::chrono::steady_clock::now();
    size_t read = 0;
    while (!entities.empty())
    {
        entities.pop_back();
        if (readBetween)
            read += physics->m_contacts.Count() + physics->m_previousCollisions.Size();
    }
    read += physics->m_contacts.Count() + physics->m_previousCollisions.Size();
    const double ms =
        1000.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (read != 0 && !readBetween)
        std::printf("removal: %zu entries left after every body went\n", read);
    PhysicsSys::DestroyInstance();
    ClearComponentRegistry();
    ResetEntityGlobals();
    return ms;
}

void RunRemoval()
{
    std::printf("\nunloading a scene at rest (columns of 5, every box destroyed in turn), median of %d\n",
                kRemovalSamples);
    std::printf("%7s  %9s  %16s  %12s\n", "N", "contacts", "ms one by one", "ms at once");
    for (const int count : {5000, 20000})
    {
        std::vector<double> oneByOne, atOnce;
        uint32_t contacts = 0;
        for (int sample = 0; sample < kRemovalSamples; ++sample)
        {
            oneByOne.push_back(RemovalMilliseconds(count, true, contacts));
            atOnce.push_back(RemovalMilliseconds(count, false, contacts));
        }
        std::sort(oneByOne.begin(), oneByOne.end());
        std::sort(atOnce.begin(), atOnce.end());
        std::printf("%7d  %9u  %16.2f  %12.2f\n", count, contacts, oneByOne[kRemovalSamples / 2],
                    atOnce[kRemovalSamples / 2]);
    }
}

std::vector<Scene> Sizes(const std::string& name, int onlyCount, int steps)
{
    std::vector<int> counts =
        name == "ground" ? std::vector<int>{100, 1000, 5000} : std::vector<int>{1000, 3000, 5000};
    if (onlyCount > 0)
        counts = {onlyCount};
    std::vector<Scene> scenes;
    for (const int count : counts)
    {
        Scene scene = name == "ground"   ? GroundScene(count, steps > 0 ? steps : 720)
                      : name == "rain"   ? RainScene(count)
                      : name == "kicked" ? KickedScene(count)
                                         : ColumnsScene(count);
        if (steps > 0 && name != "ground")
        {
            scene.steps = steps;
            scene.checkSteps = std::min(scene.checkSteps, steps);
        }
        scenes.push_back(scene);
    }
    return scenes;
}

bool IsScene(const std::string& name)
{
    return name == "ground" || name == "rain" || name == "kicked" || name == "columns";
}

void PrintHeader()
{
    std::printf(
        "physics: steps of 1/144 s, Ravelin against Box2D 2.4.1 (same boxes of 16 x 16, gravity %.0f,\n"
        "rotation fixed, no friction); median of %d runs a side, the sides alternating\n",
        kGravity, kSamples);
    std::printf(
        "ratio = Ravelin's median steps/s over this row's; spread = min .. max steps/s; drift = farthest\n"
        "any box moved in the last %d steps (0: at rest); lowest = lowest box bottom (ground top at 0)\n",
        kSettleSteps);
}

// With one engine named, only that side, once, without the check.
std::vector<Side> SidesFor(const std::string& engine, bool ground)
{
    std::vector<Side> sides;
    for (Side& side : AllSides())
        if ((engine == "all" && (ground || !side.groundOnly)) || engine == side.option)
            sides.push_back(side);
    return sides;
}
} // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IOLBF, 0); // rows appear as they are measured
    const std::string first = argc > 1 ? argv[1] : "";
    if (IsScene(first))
    {
        const std::string engine = argc > 2 ? argv[2] : "all";
        const int count = argc > 3 ? std::atoi(argv[3]) : 0;
        const int steps = argc > 4 ? std::max(1, std::atoi(argv[4])) : 0;
        const std::vector<Side> sides = SidesFor(engine, first == "ground");
        if (sides.empty())
        {
            std::fprintf(stderr, "bench_physics: unknown engine '%s' (all, ravelin, box2d, box2d-awake)\n",
                         engine.c_str());
            return 2;
        }
        PrintHeader();
        RunScene(Sizes(first, count, steps), sides, engine == "all");
        return 0;
    }
    if (first == "removal")
    {
        RunRemoval();
        return 0;
    }
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 720;
    PrintHeader();
    if (argc > 2 && std::string(argv[2]) == "ravelin")
    {
        RunScene(Sizes("ground", argc > 3 ? std::atoi(argv[3]) : 0, steps), SidesFor("ravelin", true), false);
        return 0;
    }
    RunScene(Sizes("ground", 0, steps), SidesFor("all", true), true);
    for (const char* scene : {"rain", "kicked", "columns"})
        RunScene(Sizes(scene, 0, 0), SidesFor("all", false), true);
    RunBeyondTheBound();
    RunRemoval();
#ifndef TOLVARA_HAVE_BOX2D
    std::printf("box2d not found at build time (libbox2d-dev)\n");
#endif
    return 0;
}
