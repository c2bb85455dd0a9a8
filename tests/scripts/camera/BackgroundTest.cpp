/*
 * Checks how a Background moves with the active camera: its parallax step, and its jump of twice
 * capx when the camera gets too far away. Each case places the camera, lets Init take that
 * position as the reference, moves the camera and compares the entity after a single update. A
 * separate test removes the active camera and expects the entity to stay put.
 */
#include "scripts/camera/Background.h"
#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "graphics/GraphicsSys.h"
#include "scripts/camera/CameraWorld.h"

#include <gtest/gtest.h>

namespace test
{
namespace
{
struct ParallaxCase
{
    const char* name;
    float rate;
    float capx;
    Vec3 background; // where the entity starts
    Vec3 cameraFrom; // camera at Init
    Vec3 cameraTo;   // camera at the update
    Vec3 expected;   // the entity after one update
};

class BackgroundParallax : public CameraWorld, public ::testing::WithParamInterface<ParallaxCase>
{
};

TEST_P(BackgroundParallax, MovesByItsRateAndLeapfrogsWithinItsBounds)
{
    const ParallaxCase& c = GetParam();
    Entity* camera = MakeCamera("", c.cameraFrom);
    Entity* entity = Make("Backdrop", c.background);
    entity->AddComponent(Background::kTypeName);
    auto* background = entity->GetComponent<Background>();
    background->m_rate = c.rate;
    background->m_capx = c.capx; // cap0 -5000 and cap1 15000, the defaults
    // Init must run while the camera is still at cameraFrom, because the step comes from the
    // camera's movement since then. In Leapfrog that is 10, not 2000.
    background->Init();
    camera->GetComponent<TransformComponent>()->SetPosition(c.cameraTo.x, c.cameraTo.y, c.cameraTo.z);
    background->Update(0.01);
    EXPECT_FLOAT_EQ(At(entity).x, c.expected.x);
    EXPECT_FLOAT_EQ(At(entity).y, c.expected.y);
    EXPECT_FLOAT_EQ(At(entity).z, c.expected.z);
}

// In the jump and bound cases the camera is more than 1920 from the entity. Leapfrog ends at 0 +
// 3840 + 0.5 * 10 = 3845, and LeapfrogLeft at 3000 - 3840 = -840. The bound cases keep the camera
// still, so only a jump could move the entity: 12000 + 3840 would pass 15000 and -2000 - 3840
// would pass -5000, so neither happens. In HalfRate y takes a smaller share than x: 40 gives 10
// while 100 gives 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackgroundParallax,
    ::testing::Values(
        ParallaxCase{"HalfRate", 0.5f, 1920.0f, {0, 0, 0}, {0, 0, 0}, {100, 40, 0}, {50, 10, 0}},
        // Jumps ahead by 2 capx, then takes its parallax step.
        ParallaxCase{"Leapfrog", 0.5f, 1920.0f, {0, 0, 0}, {1990, 0, 0}, {2000, 0, 0}, {3845, 0, 0}},
        ParallaxCase{"NoJumpPastTheRightBound",
                     0.5f,
                     1920.0f,
                     {12000, 0, 0},
                     {14000, 0, 0},
                     {14000, 0, 0},
                     {12000, 0, 0}},
        ParallaxCase{"NoJumpPastTheLeftBound",
                     0.5f,
                     1920.0f,
                     {-2000, 0, 0},
                     {-4000, 0, 0},
                     {-4000, 0, 0},
                     {-2000, 0, 0}},
        ParallaxCase{"LeapfrogLeft", 0.5f, 1920.0f, {3000, 0, 0}, {0, 0, 0}, {0, 0, 0}, {-840, 0, 0}},
        ParallaxCase{
            "RateZeroSitsOnTheCamera", 0.0f, 1920.0f, {10, 20, 0}, {0, 0, 0}, {300, -70, 5}, {300, -70, 5}},
        ParallaxCase{"StillCameraStill", 0.5f, 1920.0f, {40, 50, 0}, {0, 0, 0}, {0, 0, 0}, {40, 50, 0}},
        // A capx of zero or less never jumps. At zero the jump itself is zero; a negative
        // capx would jump by -2 capx on every frame, whichever way the camera goes.
        ParallaxCase{"ZeroCapNeverJumps", 0.5f, 0.0f, {0, 0, 0}, {0, 0, 0}, {100, 0, 0}, {50, 0, 0}},
        ParallaxCase{"NegativeCapNeverJumps", 0.5f, -100.0f, {0, 0, 0}, {0, 0, 0}, {-100, 0, 0}, {-50, 0, 0}},
        ParallaxCase{
            "NegativeCapNeverJumpsRight", 0.5f, -100.0f, {0, 0, 0}, {0, 0, 0}, {100, 0, 0}, {50, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraWorld, BackgroundWithoutAnActiveCameraStaysPut)
{
    GraphicsSys::Instance()->SetActiveCamera(nullptr);
    Entity* entity = Make("Backdrop", {5.0f, 6.0f, 0.0f});
    entity->AddComponent(Background::kTypeName);
    auto* background = entity->GetComponent<Background>();
    background->m_rate = 0.5f;
    ::testing::internal::CaptureStderr();
    // Stderr is captured and dropped here, because only the position is under test.
    background->Init();
    background->Update(0.01);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(At(entity).x, 5.0f);
}
} // namespace
} // namespace test
