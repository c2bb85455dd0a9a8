/*
 * Exercises the engine's life from configuration through frames to shutdown, together with the XML
 * loader it reads its configuration with. The fixed-step tests call the static RunFixedSteps() on
 * a bare accumulator and need no engine. The EngineTest cases start a whole engine through the
 * fixture, run frames by hand and read its fields. The configuration cases build a local engine
 * instead, because they expect start-up to fail. Systems, the serializer and several flags are
 * process-wide, so tests that change them outside the fixture put them back themselves.
 */
#include "app/Engine.h"

#include "core/Globals.h"
#include "core/Serializer.h"
#include "core/Systems.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "physics/AABB.h"
#include "physics/CollisionEvents.h"
#include "physics/PhysicsSys.h"
#include "physics/RigidBody.h"
#include "platform/Clock.h"
#include "support/EngineFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
// Spends the caller's accumulator in place, leaving the unspent time in it, and returns the number
// of steps run. The callback checks that each step is handed the same fixed length.
int StepsFor(double& accumulator)
{
    return Engine::RunFixedSteps(accumulator, [](double step) { EXPECT_EQ(step, Engine::kFixedStep); });
}

TEST(FixedStep, StrictComparisonsCarryTimeOver)
{
    struct Case
    {
        const char* name;
        double accumulator;
        int steps;
        double left;
    };
    const double step = Engine::kFixedStep;
    // A step runs only while the accumulator holds strictly more than one step. With exactly two
    // steps the first runs, the remainder then equals one step, and the loop stops with it carried
    // over.
    const std::vector<Case> cases = {
        {"exactly one step carries over", step, 0, step},
        {"two steps run one and carry one", 2 * step, 1, step},
        {"empty accumulator", 0.0, 0, 0.0},
        {"a 0.1 s frame", 0.1, 14, 0.1 - 14 * step},
    };
    for (const Case& c : cases)
    {
        double accumulator = c.accumulator;
        EXPECT_EQ(StepsFor(accumulator), c.steps) << c.name;
        // The remainder comes from floating-point arithmetic, so it is compared within a tolerance
        // while the step count must be exact.
        EXPECT_NEAR(accumulator, c.left, 1e-12) << c.name;
    }
    double second = 1.0;
    // Time left exactly equal to one step would be carried over and give 143, so this count is
    // sensitive to the exact value of the step.
    EXPECT_EQ(StepsFor(second), 144);
}

// 0.1 s holds 14 steps of about 6.944 ms, together about 97.22 ms, which leaves about 2.78 ms for
// the next frame.
TEST(FixedStep, ZeroPointOneLeavesAboutTwoPointEightMilliseconds)
{
    double accumulator = 0.1;
    StepsFor(accumulator);
    EXPECT_NEAR(accumulator * 1000.0, 2.78, 0.01);
}

class EngineTest : public test::EngineFixture
{
};

TEST_F(EngineTest, CreatesSevenSystemsInOrderWithTheirNames)
{
    ASSERT_TRUE(StartEngine());
    std::vector<std::string> names;
    // The list is compared in its own order, so moving a system to another place fails here even
    // if all seven are still created.
    for (Systems* system : m_engine->m_systems)
        names.push_back(system->m_name);
    EXPECT_EQ(names, (std::vector<std::string>{"WinSys", "GameLogic", "PhysicsSys", "Graphics", "ParticleSys",
                                               "SoundSys", "FactorySys"}));
    std::vector<std::string> timed;
    // The times come out sorted by name, not in the order of m_systems, so an index into one does
    // not fit the other.
    for (const auto& [name, ms] : m_engine->SystemTimes())
        timed.push_back(name);
    EXPECT_EQ(timed, (std::vector<std::string>{"FactorySys", "GameLogic", "Graphics", "ParticleSys",
                                               "PhysicsSys", "SoundSys", "WinSys"}));
    EXPECT_TRUE(g_playing);
    EXPECT_EQ(m_engine->m_windowConfigFile, "Assets/Configurations/WinConfig.xml");
    // The configured start level lies in the data folder, wherever the game was started.
    EXPECT_EQ(m_engine->m_startLevel, m_engine->m_basePath + "Assets/Data/Levels/Empty.xml");
    // Paths are made by appending to the base path directly, as in the start level above, so it
    // has to end in a slash.
    EXPECT_EQ(m_engine->m_basePath.back(), '/');
}

TEST_F(EngineTest, SystemCreatedEarlyIsTheOneTheEngineUses)
{
    // Asking for the instance creates it before the engine exists. Start-up must adopt that object
    // at the physics place, index 2, rather than make a second one.
    PhysicsSys* early = PhysicsSys::Instance();
    ASSERT_TRUE(StartEngine());
    EXPECT_EQ(m_engine->m_systems[2], early);
}

TEST_F(EngineTest, FrameTimeAndRateRefresh)
{
    ASSERT_TRUE(StartEngine());
    // 0.1 s a frame: the rate timer passes 1.0 s strictly only in the eleventh frame.
    for (int frame = 1; frame <= 10; ++frame)
    {
        m_engine->RunFrame();
        EXPECT_DOUBLE_EQ(m_engine->m_dt, 0.1);
        EXPECT_EQ(m_engine->m_fps, 0.0) << "frame " << frame;
    }
    m_engine->RunFrame();
    // Eleven frames over 1.1 s give 10 frames a second. The frame counter starts again from 0 in
    // the same frame that refreshes the rate.
    EXPECT_NEAR(m_engine->m_fps, 11.0 / 1.1, 1e-9);
    EXPECT_EQ(m_engine->m_frameCount, 0u);
}

// The "PhysicsSys" entry times the frame's fixed steps: here every collision event costs
// 10 ms of clock time, and the entry counts them all.
TEST_F(EngineTest, PhysicsTimeIsTheTimeOfTheFixedSteps)
{
    ASSERT_TRUE(StartEngine());
    // Makes a 20 by 20 box around the given height. Only the transform and the AABB are added, yet
    // the rigid body is fetched and written, so adding the AABB has to bring one along.
    auto addBox = [](const char* name, float y, int32_t state)
    {
        Entity* entity = FactorySys::Instance()->CreateEntity(name);
        entity->AddComponent(TransformComponent::kTypeName);
        entity->AddComponent(AABB::kTypeName);
        entity->GetComponent<TransformComponent>()->SetPosition(0.0f, y, 0.0f);
        AABB* box = entity->GetComponent<AABB>();
        box->minPos = {-10.0f, -10.0f, 0.0f};
        box->maxPos = {10.0f, 10.0f, 0.0f};
        // The corners are derived from the two bounds, so they have to be recomputed after both
        // are set.
        box->corners = box->CornersOfBounds();
        entity->GetComponent<RigidBody>()->state = state;
    };
    // The ground reaches from -10 to 10 in y and the crate from 5 to 25, so they overlap by 5
    // units from the first step and events are certain to fire.
    addBox("Ground", 0.0f, RigidBody::Static);
    addBox("Crate", 15.0f, RigidBody::Dynamic);
    int events = 0;
    auto costly = [&events](Entity*, Entity*)
    {
        ++events;
        // A real sleep, so each event adds at least 3 ms of wall time to whichever system's entry
        // is running.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    };
    PhysicsSys* physics = PhysicsSys::Instance();
    // One frame runs several fixed steps: the first contact is an enter event and later steps can
    // report stay events, so both are counted.
    ASSERT_TRUE(physics->m_events.Subscribe(CollisionEvents::kCollisionEnter, costly));
    ASSERT_TRUE(physics->m_events.Subscribe(CollisionEvents::kCollisionStay, costly));

    m_engine->RunFrame();
    // With no events both bounds below would be 0 and the timing check would prove nothing.
    ASSERT_GT(events, 0);
    // Wall time of the steps, their handlers included.
    EXPECT_GE(m_engine->SystemTimes().at("PhysicsSys"), 3.0 * events);
    // The handlers' time must not be charged to another system as well.
    EXPECT_LT(m_engine->SystemTimes().at("Graphics"), 3.0 * events);
}

TEST_F(EngineTest, ShutdownDestroysEverySystem)
{
    ASSERT_TRUE(StartEngine());
    m_engine.reset();
    EXPECT_FALSE(PhysicsSys::HasInstance());
    EXPECT_FALSE(Serializer::HasInstance());
    EXPECT_EQ(g_engine, nullptr);
}

// One engine configuration that has to stop start-up; the name also becomes part of the test's
// name.
struct ConfigCase
{
    const char* name;
    const char* text; // nullptr: no file at all
};

// GoogleTest finds this by its name and argument type and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const ConfigCase& c, std::ostream* out)
{
    *out << c.name;
}

class EngineConfigErrors : public test::EngineFixture, public ::testing::WithParamInterface<ConfigCase>
{
};

TEST_P(EngineConfigErrors, StopStartupBeforeAnySystem)
{
    const ConfigCase& c = GetParam();
    // Removed in every case, so that a null text really leaves no file behind.
    std::filesystem::remove(m_assets->Root() / "Assets/Configurations/EngineConfig.xml");
    if (c.text)
        m_assets->Write("Assets/Configurations/EngineConfig.xml", c.text);
    Engine engine;
    engine.Initialize();
    EXPECT_TRUE(engine.StartupFailed());
    EXPECT_NE(engine.StartupError().find("EngineConfig.xml"), std::string::npos) << engine.StartupError();
    // The configuration is read before the systems are made, so a failure there leaves nothing to
    // tear down.
    EXPECT_TRUE(engine.m_systems.empty());
    EXPECT_FALSE(PhysicsSys::HasInstance());
}

// The names use underscores because GoogleTest allows only letters, digits and underscores in a
// parameter's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineConfigErrors,
    ::testing::Values(
        ConfigCase{"missing", nullptr}, ConfigCase{"malformed", "<EngineConfig><System>"},
        ConfigCase{"empty_first_entry", "<EngineConfig><System><a v=''/></System></EngineConfig>"},
        ConfigCase{"first_entry_not_decimal", "<EngineConfig><System><a v='0x1'/></System></EngineConfig>"},
        ConfigCase{"wrong_root", "<Config><System><a v='1'/></System></Config>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SerializerTest, SecondLoadReplacesAndFailureEmpties)
{
    test::TempAssets assets;
    assets.Write("a.xml", "<a><x/></a>");
    assets.Write("b.xml", "<b/>");
    Serializer* serializer = Serializer::Instance();
    // Before any load the result already reads as a failure, so nobody can mistake an untouched
    // serializer for a loaded one.
    EXPECT_EQ(serializer->Result().status, pugi::status_internal_error);
    ASSERT_TRUE(serializer->Load("a.xml"));
    ASSERT_TRUE(serializer->Load("b.xml"));
    EXPECT_FALSE(serializer->Document().child("a"));
    EXPECT_TRUE(serializer->Document().child("b"));
    EXPECT_FALSE(serializer->Load("missing.xml"));
    EXPECT_EQ(serializer->Result().status, pugi::status_file_not_found);
    EXPECT_FALSE(serializer->Document().first_child());
    // The serializer is shared by the whole process, so a document left in it could reach a later
    // test.
    test::ResetEngineState();
}

// A folder once reached the parser (an engine that stopped at its configuration still
// read the resource configuration at the bare base path): on ext4 the parser took the
// folder's reported size for its length and asked for 2^63 bytes.
TEST(SerializerTest, OnlyRegularFilesAreParsed)
{
    test::TempAssets assets;
    assets.Write("a.xml", "<a/>");
    Serializer* serializer = Serializer::Instance();
    // A good document goes in first, so the empty one after the refused folder shows that a
    // failure clears it.
    ASSERT_TRUE(serializer->Load("a.xml"));
    EXPECT_FALSE(serializer->Load(assets.Root().string()));
    EXPECT_EQ(serializer->Result().status, pugi::status_io_error);
    EXPECT_FALSE(serializer->Document().first_child());
    // The same refusal has to hold for a folder named with a trailing slash.
    EXPECT_FALSE(serializer->Load((assets.Root() / "Assets").string() + "/"));
    EXPECT_FALSE(serializer->Load(""));
    // An empty path counts as a missing file, unlike a folder, which exists but gives an I/O
    // error.
    EXPECT_EQ(serializer->Result().status, pugi::status_file_not_found);
    test::ResetEngineState();
}
} // namespace

namespace
{
// Under a fixed frame time the engine clock stands still within a frame: the split must be wall time.
TEST_F(EngineTest, VerboseExitPrintsEverySystemsMeanFrameTimeInWallTime)
{
    ASSERT_TRUE(StartEngine());
    // This clock moves only between frames, so durations measured with it inside a frame would be
    // zero and the sum below would not rise above 0.
    platform::UseVirtualClock(0.01);
    for (int i = 0; i < 5; ++i)
        m_engine->RunFrame();
    double all = 0.0;
    for (const auto& [name, total] : m_engine->SystemTotals())
        all += total;
    EXPECT_GT(all, 0.0);
    EXPECT_EQ(m_engine->m_framesRun, 5u);
    g_verbose = true;
    testing::internal::CaptureStdout();
    m_engine->LogSystemTimes();
    const std::string line = testing::internal::GetCapturedStdout();
    // FactorySys comes directly after the heading because the entries are printed in name order.
    EXPECT_NE(line.find("Mean milliseconds a frame over 5 frames: FactorySys "), std::string::npos) << line;
    for (const char* name :
         {"GameLogic", "Graphics", "ParticleSys", "PhysicsSys", "SoundSys", "WinSys", ", all "})
        EXPECT_NE(line.find(name), std::string::npos) << name;
    // The verbose flag and the clock are global, so both go back to normal before the next test
    // runs.
    g_verbose = false;
    platform::UseRealClock();
}
} // namespace
