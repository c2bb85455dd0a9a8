/*
 * Drives a camera script by hand, one Update at a time, and compares the camera's position with
 * figures worked out from the time step. An update covers the fraction dt of the distance to the
 * target, so 0.5 halves it and 1.0 arrives at once. The fixture makes the camera active and fixes
 * its view at 1920 by 1080, which the limit and framing figures rely on. The target is the player
 * when following and the pan point when panning; limits, shake and saved settings are covered too.
 */
#include "scripts/camera/CameraBehaviour.h"
#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "scripts/camera/CameraWorld.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>

namespace test
{
namespace
{
class CameraBehaviourTest : public CameraWorld
{
protected:
    void SetUp() override
    {
        CameraWorld::SetUp();
        m_camera = MakeCamera(CameraBehaviour::kTypeName, {0.0f, 0.0f, 0.0f});
        m_script = m_camera->GetComponent<CameraBehaviour>();
        m_view = m_camera->GetComponent<Camera>();
        m_view->m_width = 1920.0f;
        m_view->m_height = 1080.0f;
    }

    Entity* m_camera = nullptr;
    CameraBehaviour* m_script = nullptr;
    Camera* m_view = nullptr;
};

TEST_F(CameraBehaviourTest, FollowsThePlayerByOnePercentOfTheDistanceAFrame)
{
    Entity* player = Make("Player", {1000.0f, -500.0f, 0.0f});
    player->m_player = true;
    m_script->Init();
    m_script->Update(0.01);
    EXPECT_FLOAT_EQ(At(m_camera).x, 10.0f);
    EXPECT_FLOAT_EQ(At(m_camera).y, -5.0f);
    // The remaining distance is 990, so this step adds 9.9 to the first 10.
    m_script->Update(0.01);
    EXPECT_FLOAT_EQ(At(m_camera).x, 19.9f);
    // A rate below 1 closes in without passing the target.
    for (int i = 0; i < 200; ++i)
    {
        m_script->Update(0.5);
        ASSERT_LE(At(m_camera).x, 1000.0f);
    }
    EXPECT_NEAR(At(m_camera).x, 1000.0f, 0.01f);
}

TEST_F(CameraBehaviourTest, FramingLooksAheadOfTheFacingAboveTheTargetAndKeepsItInView)
{
    Entity* player = Make("Player", {1000.0f, 0.0f, 0.0f});
    player->m_player = true;
    player->AddComponent(SpriteComponent::kTypeName);
    m_script->m_lookAhead = 200.0f;
    m_script->m_offsetY = 120.0f;
    m_script->m_keepInView = 0.5f;
    m_script->Init();
    for (int i = 0; i < 200; ++i)
        m_script->Update(0.5);
    EXPECT_NEAR(At(m_camera).x, 1200.0f, 0.01f);
    EXPECT_NEAR(At(m_camera).y, 120.0f, 0.01f);
    player->GetComponent<SpriteComponent>()->m_flipped = true; // facing left
    for (int i = 0; i < 200; ++i)
        m_script->Update(0.5);
    EXPECT_NEAR(At(m_camera).x, 800.0f, 0.01f);
    // Thrown far up in one frame: the lagging camera still keeps it within half the view's
    // half height (1080 / 4) of its centre.
    player->GetComponent<TransformComponent>()->SetPosition(800.0f, 1500.0f, 0.0f);
    // The 1% step alone would only reach 120 + 0.01 * 1500 = 135, with the target at 1500 + 120.
    // The keep-in-view bound lifts the camera the rest of the way to 1230.
    m_script->Update(0.01);
    EXPECT_NEAR(At(m_camera).y, 1500.0f - 270.0f, 0.01f);
}

TEST_F(CameraBehaviourTest, FramingIsSavedOnlyWhereALevelSetsIt)
{
    pugi::xml_document document;
    m_script->Serialize(document);
    const pugi::xml_node plain = document.first_child().child("cameraBehaviour");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain.attribute("lookAhead") || plain.attribute("offsetY") || plain.attribute("keepInView"));

    m_script->m_lookAhead = 240.0f;
    m_script->m_offsetY = 130.0f;
    m_script->m_keepInView = 0.6f;
    pugi::xml_document framed;
    m_script->Serialize(framed);
    CameraBehaviour read;
    read.Deserialize(framed.first_child());
    EXPECT_EQ(read.m_lookAhead, 240.0f);
    EXPECT_EQ(read.m_offsetY, 130.0f);
    EXPECT_FLOAT_EQ(read.m_keepInView, 0.6f);
    // The first document has no framing attributes. Reading it into an object that already holds
    // 240 and 0.6 shows that missing attributes reset the fields instead of leaving them alone.
    read.Deserialize(document.first_child());
    EXPECT_EQ(read.m_lookAhead, 0.0f) << "a level without framing keeps the plain follow";
    EXPECT_EQ(read.m_keepInView, 0.0f);
}

TEST_F(CameraBehaviourTest, PansToAPointAndBackThroughTheModeStore)
{
    Entity* player = Make("Player", {100.0f, 0.0f, 0.0f});
    player->m_player = true;
    m_script->Init();
    m_script->m_panPoint = {-200.0f, 300.0f, 0.0f};
    m_script->SetMode(CameraBehaviour::kModePan);
    EXPECT_FALSE(m_script->m_follow);
    EXPECT_TRUE(m_script->m_panToPoint);
    // Half of the way from (0, 0) to (-200, 300).
    m_script->Update(0.5);
    EXPECT_FLOAT_EQ(At(m_camera).x, -100.0f);
    EXPECT_FLOAT_EQ(At(m_camera).y, 150.0f);
    m_script->SetMode(CameraBehaviour::kModeFollow);
    EXPECT_EQ(m_script->Mode(), CameraBehaviour::kModeFollow);
    // From -100, half of the 200 to the player at 100 gives 0.
    m_script->Update(0.5);
    EXPECT_FLOAT_EQ(At(m_camera).x, 0.0f);
}

TEST_F(CameraBehaviourTest, LimitsKeepTheViewInside)
{
    // The limits default to 10000 each way. The view is held inside them by 0.4 of its size, 1920
    // * 0.4 = 768 and 1080 * 0.4 = 432, so x stops at 9232 and y at 9568.
    m_script->m_enablelimits = true;
    m_script->PanTo({50000.0f, 50000.0f, 0.0f});
    m_script->Update(1.0);
    EXPECT_FLOAT_EQ(At(m_camera).x, 10000.0f - 768.0f);
    EXPECT_FLOAT_EQ(At(m_camera).y, 10000.0f - 432.0f);
    m_script->PanTo({-50000.0f, -50000.0f, 0.0f});
    m_script->Update(1.0);
    EXPECT_FLOAT_EQ(At(m_camera).x, -10000.0f + 768.0f);
    EXPECT_FLOAT_EQ(At(m_camera).y, -10000.0f + 432.0f);
}

TEST_F(CameraBehaviourTest, InvertedLimitsSettleOnTheNearerBound)
{
    m_script->m_enablelimits = true;
    // The margins still apply, giving 100 + 768 = 868 and -100 - 768 = -868 for x. The camera
    // starts midway between the two, so either is accepted, which is why the last check uses fabs.
    m_script->SetLimits(100.0f, 100.0f, -100.0f, -100.0f); // minima above maxima
    m_script->PanTo({0.0f, 0.0f, 0.0f});
    m_script->Update(0.01);
    const Vec3 first = At(m_camera);
    for (int i = 0; i < 5; ++i)
    {
        m_script->Update(0.01);
        ASSERT_TRUE(std::isfinite(At(m_camera).x) && std::isfinite(At(m_camera).y));
        // No swing from one end to the other: the same place every frame.
        EXPECT_NEAR(At(m_camera).x, first.x, 0.001f);
        EXPECT_NEAR(At(m_camera).y, first.y, 0.001f);
    }
    EXPECT_FLOAT_EQ(std::fabs(first.x), 868.0f);
}

TEST_F(CameraBehaviourTest, SmartLimitsComeFromEveryEntityAtFourTenthsOfItsScale)
{
    // Every position set here is negative, so a maximum that started from zero would show up as a
    // wrong right or top limit. The camera counts as an entity itself: at scale 1 it sets the
    // bottom at -3000 - 0.4.
    m_camera->GetComponent<TransformComponent>()->SetPosition(-3000.0f, -3000.0f, 0.0f);
    Make("A", {-1000.0f, -200.0f, 0.0f}, {100.0f, 50.0f});
    Make("B", {-5000.0f, -800.0f, 0.0f}, {200.0f, 10.0f});
    m_script->m_smartcap = true;
    m_script->Init();
    const CameraLimits limits = m_script->GetCameraLimits();
    EXPECT_FLOAT_EQ(limits.left, -5000.0f - 80.0f);
    EXPECT_FLOAT_EQ(limits.right, -1000.0f + 40.0f);
    EXPECT_FLOAT_EQ(limits.bottom, -3000.0f - 0.4f);
    EXPECT_FLOAT_EQ(limits.top, -200.0f + 20.0f);
}

TEST_F(CameraBehaviourTest, AShakeWaitsForAModeThenStaysWithinFiveUnits)
{
    // Fixes the std::rand sequence, so offsets drawn from it repeat on each run and the check for
    // a nonzero offset does not depend on chance.
    std::srand(7);
    m_script->SetMode(CameraBehaviour::kModeIdle);
    m_script->Shake(0.05f);
    m_script->Update(0.01);
    EXPECT_EQ(At(m_camera).x, 0.0f);
    EXPECT_EQ(At(m_camera).y, 0.0f);
    EXPECT_FLOAT_EQ(m_script->m_shakeTimer, 0.05f);

    // Panning to where the camera already stands adds no movement, so an offset after this comes
    // from the shake.
    m_script->PanTo({0.0f, 0.0f, 0.0f});
    m_script->Update(0.01);
    EXPECT_LT(m_script->m_shakeTimer, 0.05f);
    EXPECT_LE(std::fabs(At(m_camera).x), 5.0f);
    EXPECT_LE(std::fabs(At(m_camera).y), 5.0f);
    EXPECT_TRUE(At(m_camera).x != 0.0f || At(m_camera).y != 0.0f);
    // Twenty updates cover 0.2 s, well past the 0.05 s shake, and the cap ends the loop if the
    // shake never stops.
    for (int i = 0; i < 20 && m_script->m_shaking; ++i)
        m_script->Update(0.01);
    EXPECT_FALSE(m_script->m_shaking);
}

TEST_F(CameraBehaviourTest, WithoutAnActiveCameraNothingMovesAndNothingFails)
{
    GraphicsSys::Instance()->SetActiveCamera(nullptr);
    ::testing::internal::CaptureStderr();
    // The pan gives the script somewhere to go, so staying at 0 is due to the missing active
    // camera and not to a lack of a target.
    m_script->PanTo({100.0f, 0.0f, 0.0f});
    m_script->Update(0.5);
    m_script->Update(0.5);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(At(m_camera).x, 0.0f);
    EXPECT_NE(errors.find("active camera"), std::string::npos);
    EXPECT_EQ(errors.find("active camera"), errors.rfind("active camera")); // said once
}

TEST_F(CameraBehaviourTest, LimitsThatAreNotFiniteReadAsZeroAndAreNamedOnce)
{
    pugi::xml_document file;
    m_script->Serialize(file);
    const pugi::xml_node component = file.first_child();
    pugi::xml_node element = component.child("cameraBehaviour");
    element.attribute("clamp_0").set_value("5");
    element.attribute("clamp_1").set_value("nan");
    element.attribute("clamp_2").set_value("-inf");
    element.attribute("clamp_3").set_value("1e40"); // past the largest float
    m_script->Deserialize(component);
    ::testing::internal::CaptureStderr();
    // Init runs twice to show that the message is not repeated. The settings were read into the
    // attached script, since the message names its entity.
    m_script->Init();
    m_script->Init();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const CameraLimits limits = m_script->GetCameraLimits();
    EXPECT_EQ(limits.left, 5.0f);
    EXPECT_EQ(limits.bottom, 0.0f);
    EXPECT_EQ(limits.right, 0.0f);
    EXPECT_EQ(limits.top, 0.0f);
    const std::string said =
        "entity \"Camera\" has camera limits that are not finite numbers (clamp_1, clamp_2, clamp_3)";
    EXPECT_NE(errors.find(said), std::string::npos) << errors;
    EXPECT_EQ(errors.find(said), errors.rfind(said));
}
} // namespace
} // namespace test
