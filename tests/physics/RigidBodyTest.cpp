/*
 * Tests how a rigid body moves in a step, how it is read, written and cloned, and what becomes of
 * undefined numbers. The motion tests place boxes through the fixture, set body fields directly,
 * call Step and compare with values worked out from the fixed step. The tests on bad input either
 * go through the XML reader, call RejectUndefined on its own or run whole steps, and several
 * capture standard output to check what is reported. Bodies share one physics system, so loops
 * over cases destroy their boxes before the next case.
 */
#include "physics/PhysicsWorld.h"

#include "app/Engine.h"
#include "core/Globals.h"
#include "core/Serializer.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

namespace test
{
namespace
{
// The fixed step as a float, for working out expected values. It is 1/144 of a second: a velocity
// of 144 moves a body one unit a step.
constexpr float kDt = static_cast<float>(Engine::kFixedStep);

// Adds reading a body from XML text to the fixture.
class RigidBodyTest : public PhysicsWorld
{
protected:
    // Reads a "component" element of `xml` (its children) into a fresh body.
    RigidBody Read(const char* xml)
    {
        pugi::xml_document document;
        document.load_string(xml);
        RigidBody body;
        // The body reads from the document's nodes, so this has to happen while `document` is
        // alive; the body is then returned by value.
        body.Deserialize(document.child("component"));
        return body;
    }
};

TEST_F(RigidBodyTest, FallFromRestRampsAccelerationAndLimitsSpeed)
{
    Entity* box = AddBox("Falling", {0.0f, 0.0f, 0.0f});
    RigidBody& body = Body(box);
    for (int step = 1; step <= 12; ++step)
    {
        Step();
        // The acceleration grows by 100 a step and stays at 1000 from the tenth on: -300 after
        // step 3, -1000 after steps 10, 11 and 12.
        EXPECT_FLOAT_EQ(body.acceleration.y, -100.0f * std::min(step, 10)) << "step " << step;
    }
    // Holds the most negative velocity seen, that is the fastest fall. Checking it beside the
    // final velocity shows that the limit was not overshot on the way and still holds at the end.
    float slowest = 0.0f;
    for (int step = 0; step < 300; ++step)
    {
        Step();
        slowest = std::min(slowest, body.velocity.y);
    }
    EXPECT_EQ(slowest, RigidBody::kMinFallSpeed);
    EXPECT_EQ(body.velocity.y, RigidBody::kMinFallSpeed);
}

TEST_F(RigidBodyTest, PositionMovesWithThePreviousStepsVelocity)
{
    Entity* box = AddBox("Falling", {3.0f, 0.0f, 0.0f});
    Step();
    // The first step moves the position before there is any velocity, so the box has not moved
    // although it has begun to fall.
    EXPECT_EQ(Transform(box).m_position, (Vec3{3.0f, 0.0f, 0.0f}));
    // Acceleration times the step, then damped by the default factor 0.5: -100 / 144 is about
    // -0.6944, and times 1 - 0.5 / 144 it is about -0.6920.
    const float firstVelocity = (-100.0f * kDt) * (1.0f - 0.5f * kDt);
    EXPECT_FLOAT_EQ(Body(box).velocity.y, firstVelocity);
    Step();
    EXPECT_FLOAT_EQ(Transform(box).m_position.y, firstVelocity * kDt);
    // The previous position is where the second step began, not where it ended.
    EXPECT_EQ(Body(box).previousPosition, (Vec3{3.0f, 0.0f, 0.0f}));
}

// Gives a body a velocity beyond a limit, takes one step and expects the limit itself. That also
// fixes the order: a speed of 500 damped and then limited is 300, while limiting first and damping
// after would leave about 298.96.
TEST_F(RigidBodyTest, VelocityLimits)
{
    struct Case
    {
        const char* name;
        Vec3 velocity;
        bool inWater;
        Vec3 expected;
    };
    // NAN as the expected y means that y is not compared, because gravity changes it in those
    // cases. The z velocity is damped but not limited: 5000 becomes about 4982.6.
    const Case cases[] = {
        {"sideways right", {500.0f, 0.0f, 0.0f}, false, {300.0f, NAN, 0.0f}},
        {"sideways left", {-500.0f, 0.0f, 0.0f}, false, {-300.0f, NAN, 0.0f}},
        {"rising in water", {0.0f, 1000.0f, 0.0f}, true, {0.0f, 700.0f, 0.0f}},
        {"sinking in water", {0.0f, -1000.0f, 0.0f}, true, {0.0f, -300.0f, 0.0f}},
        {"rising in air", {0.0f, 2000.0f, 0.0f}, false, {0.0f, 1500.0f, 0.0f}},
        {"z is not limited", {0.0f, 0.0f, 5000.0f}, false, {0.0f, NAN, 5000.0f * (1.0f - 0.5f * kDt)}},
    };
    for (const Case& c : cases)
    {
        Entity* box = AddBox(c.name, {});
        Body(box).velocity = c.velocity;
        Body(box).inWater = c.inWater;
        Step();
        EXPECT_FLOAT_EQ(Body(box).velocity.x, c.expected.x) << c.name;
        if (!std::isnan(c.expected.y))
            EXPECT_FLOAT_EQ(Body(box).velocity.y, c.expected.y) << c.name;
        EXPECT_FLOAT_EQ(Body(box).velocity.z, c.expected.z) << c.name;
        // Each box starts at the origin, so one left behind would touch the next case's box.
        Destroy(box);
    }
}

TEST_F(RigidBodyTest, WaterReplacesGravityWithASlowDrift)
{
    Entity* box = AddBox("Swimmer", {});
    Body(box).inWater = true;
    Step(3);
    // Three steps in air would have reached -300.
    EXPECT_FLOAT_EQ(Body(box).acceleration.y, -0.03f);
}

TEST_F(RigidBodyTest, OnlyEnabledMovableBodiesOfActiveEntitiesMove)
{
    struct Case
    {
        const char* name;
        // Run after the velocity is set, so that a case changes just the one thing it is about.
        void (*prepare)(Entity&, RigidBody&);
        bool moves;
    };
    const Case cases[] = {
        {"static", [](Entity&, RigidBody& body) { body.state = RigidBody::Static; }, false},
        {"ghost", [](Entity&, RigidBody& body) { body.ghost = true; }, false},
        {"disabled", [](Entity&, RigidBody& body) { body.m_enabled = false; }, false},
        {"inactive entity", [](Entity& entity, RigidBody&) { entity.m_active = false; }, false},
        {"kinematic", [](Entity&, RigidBody& body) { body.state = RigidBody::Kinematic; }, true},
        {"dynamic", [](Entity&, RigidBody&) {}, true},
    };
    for (const Case& c : cases)
    {
        Entity* box = AddBox(c.name, {1.0f, 2.0f, 0.0f});
        Body(box).velocity = {10.0f, 0.0f, 0.0f};
        c.prepare(*box, Body(box));
        Step(2);
        EXPECT_EQ(Transform(box).m_position != (Vec3{1.0f, 2.0f, 0.0f}), c.moves) << c.name;
        // A body that is left out must keep its velocity too: neither gravity nor damping may
        // touch it, or it would set off at a wrong speed once it is enabled.
        EXPECT_EQ(Body(box).velocity != (Vec3{10.0f, 0.0f, 0.0f}), c.moves) << c.name;
        Destroy(box);
    }
}

TEST_F(RigidBodyTest, ABodyGivenATransformBetweenStepsIsStepped)
{
    // The transform count stays the same (one leaves, one arrives) and so does the body
    // count: the step must still see the new transform.
    auto lone = std::make_unique<Entity>(true, "Lone");
    lone->AddComponent(RigidBody::kTypeName);
    Body(lone.get()).state = RigidBody::Dynamic;
    auto other = std::make_unique<Entity>(true, "Other");
    other->AddComponent("transform");
    // This step runs while the body has no transform, so that the next one has to notice the
    // change.
    Step();
    other.reset();
    lone->AddComponent("transform");
    Body(lone.get()).velocity = {144.0f, 0.0f, 0.0f};
    Step();
    // 144 units a second for one step of 1/144 second.
    EXPECT_FLOAT_EQ(Transform(lone.get()).m_position.x, 1.0f);
    // The value after a first step of falling, so the step taken without a transform added no
    // acceleration.
    EXPECT_EQ(Body(lone.get()).acceleration.y, -100.0f);
}

TEST_F(RigidBodyTest, KinematicIntegratesExactlyLikeDynamic)
{
    Entity* dynamic = AddBox("Dynamic", {0.0f, 0.0f, 0.0f});
    // Placed 100 units away so that the two never touch and nothing but integration acts on them.
    Entity* kinematic = AddBox("Kinematic", {100.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Kinematic);
    for (Entity* box : {dynamic, kinematic})
    {
        Body(box).velocity = {20.0f, 5.0f, 0.0f};
        Body(box).force = {0.0f, 300.0f, 0.0f};
    }
    Step(40);
    EXPECT_EQ(Body(kinematic).velocity, Body(dynamic).velocity);
    EXPECT_EQ(Body(kinematic).acceleration, Body(dynamic).acceleration);
    // Just y is compared: the boxes start at different x, where float rounding may differ.
    EXPECT_EQ(Transform(kinematic).m_position.y, Transform(dynamic).m_position.y);
    // The force is used up by the step; whoever wants a lasting push has to set it again.
    EXPECT_EQ(Body(kinematic).force, Vec3{});
}

TEST_F(RigidBodyTest, MovesChildrenUnlessImmovable)
{
    Entity* parent = AddBox("Parent", {0.0f, 0.0f, 0.0f});
    // Both children are Static and do not move by themselves, so any shift comes from the parent.
    // At 5 units away they do not touch it either.
    Entity* movable = AddBox("Movable", {5.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    Entity* fixed = AddBox("Fixed", {-5.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    parent->AddChild(movable);
    parent->AddChild(fixed);
    Transform(fixed).m_immovable = true;
    Body(parent).velocity = {144.0f, 0.0f, 0.0f};
    Step(2);
    const float moved = Transform(parent).m_position.x;
    // Makes sure that the parent did move; otherwise the checks on the children would pass with
    // nothing happening.
    EXPECT_GT(moved, 0.5f);
    EXPECT_FLOAT_EQ(Transform(movable).m_position.x, 5.0f + moved);
    EXPECT_EQ(Transform(fixed).m_position.x, -5.0f);
}

TEST_F(RigidBodyTest, UpdateStepsOnlyWhilePlayingAndNotPaused)
{
    Entity* box = AddBox("Box", {});
    Body(box).velocity = {10.0f, 0.0f, 0.0f};
    g_paused = true;
    Physics().Update(Engine::kFixedStep);
    g_paused = false;
    g_playing = false;
    Physics().Update(Engine::kFixedStep);
    // Zero after both calls: neither being paused nor being stopped lets a step through.
    EXPECT_EQ(Body(box).acceleration, Vec3{});
    g_playing = true;
    Physics().Update(Engine::kFixedStep);
    // The value after exactly one step, so the two calls held back before are not made up for now.
    EXPECT_EQ(Body(box).acceleration.y, -100.0f);
}

TEST_F(RigidBodyTest, VelocityLinesFollowTheSwitch)
{
    // A Static body gets a line as well, although it does not move.
    Entity* moving = AddBox("Moving", {1.0f, 2.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    Entity* hidden = AddBox("Hidden", {5.0f, 0.0f, 0.0f});
    hidden->m_active = false;
    Body(moving).velocity = {10.0f, -4.0f, 0.0f};
    Physics().m_drawVelocities = true;
    Step();
    // One line for two bodies, as the inactive entity's body is passed over.
    ASSERT_EQ(Physics().m_velocityLines.lines.size(), 1u);
    const DebugLine& line = Physics().m_velocityLines.lines[0];
    EXPECT_EQ(line.from, (Vec3{1.0f, 2.0f, 0.0f}));
    // The line ends at position plus velocity: (1, 2) + (10, -4) = (11, -2).
    EXPECT_EQ(line.to, (Vec3{11.0f, -2.0f, 0.0f}));
    EXPECT_EQ(line.colour, (Colour{165, 42, 42, 255}));
    Step();
    EXPECT_EQ(Physics().m_velocityLines.lines.size(), 1u) << "each step replaces the lines";
    Physics().m_drawVelocities = false;
    Step();
    EXPECT_TRUE(Physics().m_velocityLines.Empty());
}

// Writes a body with values that differ from a fresh one's, checks the element names and their
// order, and reads them into a second body. Damping and water are set too, to show that they do
// not come back.
TEST_F(RigidBodyTest, XmlRoundTripInFileOrder)
{
    RigidBody body;
    body.m_enabled = false;
    body.ghost = true;
    body.state = RigidBody::Kinematic;
    // 0.1 has no exact binary form, so the velocity compares equal only if enough digits are
    // written.
    body.velocity = {1.5f, -2.25f, 0.1f};
    body.offset = {3.0f, 4.0f, 0.0f};
    body.mass = 2.5f;
    body.restitution = 0.5f;
    body.friction = 0.3f;
    body.damping = 0.9f;
    body.inWater = true;
    pugi::xml_document document;
    body.Serialize(document);
    const pugi::xml_node component = document.child("component");
    EXPECT_STREQ(component.attribute("comp_type").value(), "rigidbody");
    // Compares the order as well as the names, so moving an element in the written file fails
    // here.
    EXPECT_EQ(ChildNames(component), (std::vector<std::string>{"enabled", "ghost", "states", "curr_velocity",
                                                               "offset", "additional"}));
    EXPECT_STREQ(component.child("offset").attribute("off_y").value(), "4");

    RigidBody read;
    read.Deserialize(component);
    EXPECT_FALSE(read.m_enabled);
    EXPECT_TRUE(read.ghost);
    EXPECT_EQ(read.state, RigidBody::Kinematic);
    EXPECT_EQ(read.velocity, body.velocity);
    EXPECT_EQ(read.offset, body.offset);
    EXPECT_EQ(read.mass, 2.5f);
    EXPECT_EQ(read.restitution, 0.5f);
    EXPECT_EQ(read.friction, 0.3f);
    EXPECT_EQ(read.damping, 0.5f) << "damping is not saved";
    EXPECT_FALSE(read.inWater) << "water is not saved";
}

TEST_F(RigidBodyTest, BadValuesReadAsDefinedValues)
{
    struct Case
    {
        const char* name;
        const char* xml;
        float mass;
        float velocityX;
        float friction;
        int32_t state;
    };
    // Absent and unreadable are not the same for friction: without the element it is 0, but text
    // that is no number gives 1. Mass becomes 1 in either case, and a state that is unknown or not
    // a number becomes 0.
    const Case cases[] = {
        {"no additional element", R"(<component><states rigidbody_state="1"/></component>)", 1.0f, 0.0f, 0.0f,
         1},
        {"zero mass", R"(<component><additional mass="0" friction="2"/></component>)", 1.0f, 0.0f, 2.0f, 0},
        {"negative mass", R"(<component><additional mass="-3" friction="1"/></component>)", 1.0f, 0.0f, 1.0f,
         0},
        {"text for numbers", R"(<component><additional mass="heavy" friction="rough"/></component>)", 1.0f,
         0.0f, 1.0f, 0},
        {"non-finite velocity", R"(<component><curr_velocity x="nan" y="inf" z="1e999"/></component>)", 1.0f,
         0.0f, 0.0f, 0},
        {"unknown state", R"(<component><states rigidbody_state="7"/></component>)", 1.0f, 0.0f, 0.0f, 0},
        {"state not a number", R"(<component><states rigidbody_state="dynamic"/></component>)", 1.0f, 0.0f,
         0.0f, 0},
        // Read as the C conversion reads a number: what follows the digits is ignored.
        {"state with a fraction", R"(<component><states rigidbody_state="1.0"/></component>)", 1.0f, 0.0f,
         0.0f, 1},
        {"state after white space", R"(<component><states rigidbody_state=" 1"/></component>)", 1.0f, 0.0f,
         0.0f, 1},
        {"state before white space", R"(<component><states rigidbody_state="2 "/></component>)", 1.0f, 0.0f,
         0.0f, 2},
        {"state with a plus sign", R"(<component><states rigidbody_state="+1"/></component>)", 1.0f, 0.0f,
         0.0f, 1},
    };
    for (const Case& c : cases)
    {
        const RigidBody body = Read(c.xml);
        EXPECT_EQ(body.mass, c.mass) << c.name;
        EXPECT_EQ(body.velocity.x, c.velocityX) << c.name;
        EXPECT_TRUE(std::isfinite(body.velocity.y) && std::isfinite(body.velocity.z)) << c.name;
        EXPECT_EQ(body.friction, c.friction) << c.name;
        EXPECT_EQ(body.state, c.state) << c.name;
        // None of the cases has an "enabled" element.
        EXPECT_FALSE(body.m_enabled) << c.name << ": a missing enabled flag reads as false";
    }
}

TEST_F(RigidBodyTest, MassThatIsNotPositiveIsReported)
{
    // Set before reading, so that the message is printed and can be captured.
    g_verbose = true;
    testing::internal::CaptureStdout();
    Read(R"(<component><additional mass="0"/></component>)");
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("RigidBody::Deserialize::Mass"), std::string::npos) << output;
}

TEST_F(RigidBodyTest, UndefinedValuesWrittenByScriptsNeverReachTheStep)
{
    // The box reaches down to -0.5 and the ground up to -0.4, so they overlap by 0.1 and the bad
    // masses would enter a real contact.
    Entity* box = AddBox("Box", {0.0f, 0.0f, 0.0f});
    Entity* ground = AddBox("Ground", {0.0f, -0.9f, 0.0f}, {5.0f, 0.5f}, RigidBody::Static);
    Body(box).velocity = {NAN, INFINITY, 0.0f};
    Body(box).force = {0.0f, NAN, 0.0f};
    Body(box).mass = 0.0f;
    Body(ground).mass = -1.0f;
    Step(3);
    for (const Entity* entity : {box, ground})
    {
        const Vec3 position = Transform(entity).m_position;
        const RigidBody& body = Body(entity);
        EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y)) << entity->m_name;
        EXPECT_TRUE(std::isfinite(body.velocity.x) && std::isfinite(body.velocity.y)) << entity->m_name;
        // The Static ground's mass is replaced as well, though it does not move.
        EXPECT_EQ(body.mass, 1.0f) << entity->m_name;
    }
    // Has to stop the test when there is no contact, since the next line reads the first one.
    ASSERT_EQ(Physics().m_contacts.Count(), 1u);
    EXPECT_TRUE(std::isfinite(Physics().m_contacts[0].penetration));
}

// Every value the step checks, each spoilt in turn: the quick check must let none of them
// through to the careful one, which replaces it and says so once.
TEST_F(RigidBodyTest, EveryUndefinedValueIsReplacedAndReported)
{
    // Names one float of RigidBody through member pointers, either directly as `factor` or as one
    // coordinate of `vector`. `replacement` is what the float must hold afterwards.
    struct Field
    {
        const char* name;
        float RigidBody::*factor; // or null, with a vector and a coordinate
        Vec3 RigidBody::*vector;
        float Vec3::*coordinate;
        float replacement;
    };
    std::vector<Field> fields = {{"restitution", &RigidBody::restitution, nullptr, nullptr, 0.0f},
                                 {"friction", &RigidBody::friction, nullptr, nullptr, 1.0f},
                                 {"damping", &RigidBody::damping, nullptr, nullptr, 0.5f}};
    const std::pair<const char*, Vec3 RigidBody::*> vectors[] = {
        {"velocity", &RigidBody::velocity},
        {"previousPosition", &RigidBody::previousPosition},
        {"acceleration", &RigidBody::acceleration},
        {"force", &RigidBody::force},
        {"offset", &RigidBody::offset}};
    // Five vectors of three coordinates join the three single factors: 18 fields, each spoilt with
    // NaN and both infinities.
    for (const auto& [name, vector] : vectors)
        for (float Vec3::*coordinate : {&Vec3::x, &Vec3::y, &Vec3::z})
            fields.push_back({name, nullptr, vector, coordinate, 0.0f});

    g_verbose = true;
    for (const Field& field : fields)
        for (const float bad : {NAN, INFINITY, -INFINITY})
        {
            Entity* entity = AddBox("Spoilt", {});
            RigidBody& body = Body(entity);
            // A reference into the body, so the same name spoils the field and later shows what
            // replaced it. The last form picks the vector first and then its coordinate.
            float& value = field.factor ? body.*field.factor : body.*field.vector.*field.coordinate;
            value = bad;
            testing::internal::CaptureStdout();
            // Called directly rather than through Step, so no integration can change the value
            // before it is checked.
            const bool changed = body.RejectUndefined();
            const std::string output = testing::internal::GetCapturedStdout();
            EXPECT_TRUE(changed) << field.name << " " << bad;
            EXPECT_EQ(value, field.replacement) << field.name << " " << bad;
            // The whole output is compared: one line naming the entity, with nothing before or
            // after it.
            EXPECT_EQ(output, "RigidBody::Step::Non-finite values of " + entity->m_name + " replaced\n")
                << field.name;
            Destroy(entity);
        }

    // The other side of the check: the largest floats, minus zero and the smallest denormal are
    // all finite. A quick check that squared the values, for example, would overflow on FLT_MAX
    // and report a sound body.
    Entity* entity = AddBox("Sound", {});
    Body(entity).velocity = {-FLT_MAX, FLT_MAX, -0.0f};
    Body(entity).offset = {std::numeric_limits<float>::denorm_min(), 0.0f, 0.0f};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Body(entity).RejectUndefined());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "finite extremes are left alone, silently";
}

// Looks for the boundary between masses that are kept and masses replaced by 1. What counts is
// that the mass is positive and finite and that 1 / mass fits in a float.
TEST_F(RigidBodyTest, MassIsKeptExactlyWhenItsInverseIsFinite)
{
    struct Case
    {
        float mass;
        bool kept;
    };
    // 1 / 3e-39 is about 3.33e38, just under the largest float of about 3.40e38, while 1 / 1e-39
    // would be 1e39 and overflows. Infinity is refused although its inverse, 0, is finite.
    const Case cases[] = {
        {1.0f, true},      {FLT_MAX, true},
        {1e-30f, true},    {1e-31f, true},
        {3e-39f, true}, // below the smallest normal, yet 1 / mass still fits
        {1e-39f, false},   {std::numeric_limits<float>::denorm_min(), false},
        {0.0f, false},     {-0.0f, false},
        {-1.0f, false},    {NAN, false},
        {INFINITY, false},
    };
    g_verbose = true;
    for (const Case& c : cases)
    {
        Entity* entity = AddBox("Weighed", {});
        RigidBody& body = Body(entity);
        body.mass = c.mass;
        testing::internal::CaptureStdout();
        const bool changed = body.RejectUndefined();
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(changed, !c.kept) << c.mass;
        if (c.kept)
        {
            // Compared by bits: a kept mass must not be rounded or rebuilt in any way, denormals
            // included.
            EXPECT_EQ(Bits(body.mass), Bits(c.mass));
            EXPECT_EQ(output, "") << c.mass;
        }
        else
        {
            EXPECT_EQ(body.mass, 1.0f) << c.mass;
            // The wording is the same for each refused mass, also for NaN, infinity and positive
            // ones that are too small.
            EXPECT_NE(output.find("RigidBody::Step::Mass "), std::string::npos) << c.mass << output;
            EXPECT_NE(output.find(" of " + entity->m_name + " is not positive, using 1"), std::string::npos)
                << output;
        }
        Destroy(entity);
    }
}

// Here the values put in are finite and pass the checks on input; the overflow arises during the
// step. Whatever comes of it must stay out of the transforms and velocities, and be reported once.
TEST_F(RigidBodyTest, NonFiniteResultsOfTheStepNeverReachATransform)
{
    struct Case
    {
        const char* name;
        Vec2 half;
        float mass;
    };
    // The huge box is 6.8e38 wide, which overflows to infinity. A mass of 3e38 is kept by the mass
    // check, as its inverse is finite, but multiplying it by much more than 1 overflows.
    const Case cases[] = {
        {"huge box", {3.4e38f, 3.4e38f}, 1.0f},
        {"huge mass", {0.5f, 0.5f}, 3e38f},
    };
    for (const Case& c : cases)
    {
        Entity* box = AddBox("Box", {0.0f, 0.0f, 0.0f}, c.half);
        Entity* child = AddBox("Child", {0.0f, 2.0f, 0.0f});
        // A parent carries its children along, so a bad shift of the box could reach the child's
        // transform too.
        box->AddChild(child);
        // Overlaps the box's lower right corner and moves towards it, so the extreme body takes
        // part in a collision.
        Entity* other = AddBox("Other", {0.9f, -0.9f, 0.0f});
        Entity* ground = AddBox("Ground", {0.0f, -1.0f, 0.0f}, {5.0f, 0.5f}, RigidBody::Static);
        Body(box).mass = c.mass;
        Body(other).velocity = {-300.0f, 700.0f, 0.0f};
        // Both cases use the same level name and each expects the message, so starting a level has
        // to allow the report again.
        Physics().BeginLevel("Extreme.xml");
        g_verbose = true;
        testing::internal::CaptureStdout();
        Step(3);
        const std::string output = testing::internal::GetCapturedStdout();
        // Turned off again, so that setting up and destroying the next boxes stays quiet.
        g_verbose = false;
        for (const Entity* entity : {box, child, other, ground})
        {
            const Vec3 position = Transform(entity).m_position;
            const RigidBody& body = Body(entity);
            EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y))
                << c.name << " " << entity->m_name;
            EXPECT_TRUE(std::isfinite(body.velocity.x) && std::isfinite(body.velocity.y))
                << c.name << " " << entity->m_name;
            EXPECT_TRUE(std::isfinite(body.acceleration.y)) << c.name << " " << entity->m_name;
        }
        const std::string line = "Non-finite results in level 'Extreme.xml' replaced";
        const size_t said = output.find(line);
        EXPECT_NE(said, std::string::npos) << c.name << "\n" << output;
        // Looks for a second occurrence after the first, although three steps ran. If the first
        // search found nothing, `said + 1` wraps to 0 and this check passes, leaving the failure
        // to the one above.
        EXPECT_EQ(output.find(line, said + 1), std::string::npos) << c.name << ": once per level";
        for (Entity* entity : {box, child, other, ground})
            Destroy(entity);
    }
}

// Clones a body onto another entity, once without and once with registration, and follows the
// number of bodies the physics system knows.
TEST_F(RigidBodyTest, CloneCopiesEverythingButWaterAndRegistersOnRequest)
{
    Entity* source = AddBox("Source", {});
    RigidBody& body = Body(source);
    body.state = RigidBody::Kinematic;
    body.velocity = {1.0f, 2.0f, 3.0f};
    body.acceleration = {0.0f, -400.0f, 0.0f};
    body.mass = 4.0f;
    body.grounded = true;
    body.inWater = true;
    body.offset = {0.0f, 7.0f, 0.0f};
    // Declared before the clones, so it outlives them and their m_owner stays valid.
    Entity detached(false, "Copy");
    const auto copy = body.Clone(&detached, false);
    const auto& cloned = static_cast<const RigidBody&>(*copy);
    EXPECT_EQ(cloned.state, RigidBody::Kinematic);
    EXPECT_EQ(cloned.velocity, body.velocity);
    EXPECT_EQ(cloned.acceleration, body.acceleration);
    EXPECT_EQ(cloned.mass, 4.0f);
    EXPECT_TRUE(cloned.grounded);
    // Water is the one value set here that must not carry over; the clone starts dry.
    EXPECT_FALSE(cloned.inWater);
    EXPECT_EQ(cloned.offset, body.offset);
    EXPECT_EQ(cloned.m_owner, &detached);
    // Just the source is known: a clone made with false stays out of the step.
    EXPECT_EQ(Physics().m_bodies.size(), 1u);

    const auto registered = body.Clone(&detached, true);
    // The system's bodies are keyed by the owner's uid.
    EXPECT_EQ(Physics().m_bodies.count(detached.m_uid), 1u);
    // Taken out by hand while the clone is still alive; the source must stay registered.
    registered->Unregister();
    EXPECT_EQ(Physics().m_bodies.size(), 1u);
}
} // namespace
} // namespace test
