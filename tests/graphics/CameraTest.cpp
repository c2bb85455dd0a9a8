/*
 * Checks how a camera turns its scale, its entity's position and the window size into matrices,
 * how the renderer keeps its camera list and active camera, and what of a camera goes to XML.
 * Apart from the mouse test these run on GraphicsWorld, where SpawnCamera makes the camera active
 * and resizes the renderer before the matrices are read. The mouse test starts the engine and
 * sends messages through the window procedure, where the cursor becomes a world position.
 */
#include "graphics/GraphicsWorld.h"

#include "app/WinSys.h"
#include "entities/ComponentRegistry.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "platform/WindowMessage.h"
#include "support/EngineFixture.h"

namespace test
{
namespace
{
using CameraTest = GraphicsWorld;

TEST_F(CameraTest, ProjectionFollowsWindowSizeAndScale)
{
    struct Case
    {
        float scale;
        uint32_t width, height;
    };
    for (const Case& c : {Case{1.0f, 1280, 720}, Case{2.0f, 1280, 720}, Case{0.5f, 800, 600}})
    {
        Camera* camera = SpawnCamera({}, c.scale);
        Graphics()->Resize(c.width, c.height);
        const Mat4& p = camera->m_projection;
        // The projection spans width times scale world units: 1280 pixels at scale 2 show 2560
        // units, so the entry is 2 / 2560, and a larger scale shows more of the world.
        EXPECT_FLOAT_EQ(mat4::At(p, 0, 0), 2.0f / (c.width * c.scale));
        EXPECT_FLOAT_EQ(mat4::At(p, 1, 1), 2.0f / (c.height * c.scale));
        // The depth entries of an orthographic projection with near -1 and far 100: -2 / (100 + 1)
        // here and -(100 - 1) / (100 + 1) below.
        EXPECT_FLOAT_EQ(mat4::At(p, 2, 2), -2.0f / 101.0f);
        EXPECT_FLOAT_EQ(mat4::At(p, 3, 2), -99.0f / 101.0f);
        EXPECT_FLOAT_EQ(Graphics()->Zoom(), c.scale);
    }
}

TEST_F(CameraTest, ViewIsTheNegatedEntityPositionWhateverTheScale)
{
    for (float scale : {1.0f, 3.0f})
    {
        Camera* camera = SpawnCamera({500.0f, 300.0f, 0.0f}, scale);
        camera->UpdateMatrices();
        const Mat4& v = camera->m_view;
        EXPECT_FLOAT_EQ(mat4::At(v, 3, 0), -500.0f);
        EXPECT_FLOAT_EQ(mat4::At(v, 3, 1), -300.0f);
        // The scale only shifts the view along z. The diagonal stays 1, so zooming is left to the
        // projection.
        EXPECT_FLOAT_EQ(mat4::At(v, 3, 2), -scale);
        EXPECT_FLOAT_EQ(mat4::At(v, 0, 0), 1.0f);
        EXPECT_FLOAT_EQ(mat4::At(v, 1, 1), 1.0f);
        EXPECT_FLOAT_EQ(mat4::At(v, 2, 2), 1.0f);
    }
}

TEST_F(CameraTest, MovesAndResetsCarryTheEntityAndItsChildren)
{
    Camera* camera = SpawnCamera({10.0f, 20.0f, 0.0f}, 2.0f);
    // Five units to the right of the camera, an offset the move has to keep: x goes from 15 to 105
    // while the camera goes from 10 to 100.
    Entity* child = Spawn("Child", {15.0f, 20.0f, 0.0f});
    camera->m_owner->AddChild(child);
    camera->MoveTo(100.0f, -50.0f, 0.0f);
    EXPECT_EQ(camera->Position(), (Vec3{100.0f, -50.0f, 0.0f}));
    EXPECT_EQ(child->GetComponent<TransformComponent>("transform")->m_position, (Vec3{105.0f, -50.0f, 0.0f}));
    // Read without a call to UpdateMatrices, so MoveTo itself has to refresh the view.
    EXPECT_FLOAT_EQ(mat4::At(camera->m_view, 3, 0), -100.0f);

    camera->Reset();
    EXPECT_EQ(camera->Position(), (Vec3{}));
    EXPECT_EQ(camera->m_Scale, 1.0f);
    EXPECT_FLOAT_EQ(mat4::At(camera->m_projection, 0, 0), 2.0f / Graphics()->Width());
    EXPECT_FLOAT_EQ(mat4::At(camera->m_view, 3, 2), -1.0f);
}

TEST_F(CameraTest, CloneStartsFreshAndRemovalLeavesTheCameraList)
{
    Camera* camera = SpawnCamera({}, 3.0f);
    // A width no window here has, so a clone that copied the field would show it.
    camera->m_width = 10.0f;
    Entity* copyOwner = Spawn("Copy");
    const auto copy = camera->Clone(copyOwner, true);
    const auto* clone = static_cast<const Camera*>(copy.get());
    EXPECT_EQ(clone->m_Scale, 1.0f);
    EXPECT_EQ(clone->m_width, static_cast<float>(Graphics()->Width())); // given the window's size, not copied
    EXPECT_EQ(Graphics()->Cameras().size(), 2u);
    // The test holds the clone itself, outside copyOwner's components, so it takes it off the
    // camera list by hand. Otherwise the list could not be empty below.
    copy->Unregister();

    camera->m_owner->RemoveComponent("camera");
    EXPECT_TRUE(Graphics()->Cameras().empty());
    EXPECT_EQ(Graphics()->ActiveCamera(), nullptr);
    Graphics()->Resize(800, 600); // must not touch the removed camera
}

TEST_F(CameraTest, ACameraMadeAfterAResizeTakesTheWindowSize)
{
    Graphics()->Resize(1280, 720);
    Entity* entity = Spawn("Late");
    entity->AddComponent("camera");
    const auto* camera = entity->GetComponent<Camera>("camera");
    EXPECT_EQ(camera->m_width, 1280.0f);
    EXPECT_EQ(camera->m_height, 720.0f);
    // Passing false leaves the camera out of the renderer's hands: it keeps a width of 1920
    // although the renderer is at 1280.
    const auto unregistered = Camera().Create(nullptr, false);
    EXPECT_EQ(static_cast<const Camera*>(unregistered.get())->m_width, 1920.0f);
}

TEST_F(CameraTest, SetActiveCameraListsEachCameraOnceAndFallsBackToTheEditorCamera)
{
    Camera* level = SpawnCamera();
    Graphics()->SetActiveCamera(level);
    Graphics()->SetActiveCamera(level);
    EXPECT_EQ(Graphics()->Cameras().size(), 1u);

    Graphics()->SetActiveCamera(nullptr);
    EXPECT_EQ(Graphics()->ActiveCamera(), nullptr); // the editor has not named its camera

    Camera* editor = SpawnCamera({}, 4.0f);
    Graphics()->SetEditorCamera(editor);
    // SpawnCamera made the editor camera active, so the level camera takes over first. Without
    // that, the fallback below would pass even if nothing changed.
    Graphics()->SetActiveCamera(level);
    Graphics()->SetActiveCamera(nullptr);
    EXPECT_EQ(Graphics()->ActiveCamera(), editor);
    EXPECT_FLOAT_EQ(mat4::At(editor->m_projection, 0, 0), 2.0f / (Graphics()->Width() * 4.0f));
}

TEST_F(CameraTest, XmlHoldsOnlyTheEnabledFlag)
{
    Camera* camera = SpawnCamera({}, 2.0f);
    camera->m_enabled = false;
    pugi::xml_document document;
    camera->Serialize(document);
    const pugi::xml_node component = document.child("component");
    EXPECT_STREQ(component.attribute("comp_type").value(), "camera");
    EXPECT_STREQ(component.child("enabled").attribute("comp_enabled").value(), "false");
    EXPECT_TRUE(component.child("camera"));

    // The saved flag is turned round so that Deserialize has something to change. The scale is not
    // in the XML and must come through as it was.
    component.child("enabled").attribute("comp_enabled").set_value("true");
    camera->Deserialize(component);
    EXPECT_TRUE(camera->m_enabled);
    EXPECT_EQ(camera->m_Scale, 2.0f);
}

// A camera-follow script's stand-in: it only has limits.
class LimitsScript : public GameComponent, public CameraLimitsSource
{
public:
    LimitsScript() : GameComponent(ComponentKind::Script, "camerabehaviour") {}
    std::unique_ptr<GameComponent> Create(Entity* owner, bool) const override
    {
        auto script = std::make_unique<LimitsScript>();
        script->m_owner = owner;
        return script;
    }
    std::unique_ptr<GameComponent> Clone(Entity* owner, bool attach) const override
    {
        return Create(owner, attach);
    }
    void Deserialize(pugi::xml_node) override {}
    void Serialize(pugi::xml_node) const override {}
    void Unregister() override {}
    CameraLimits GetCameraLimits() const override { return {-100.0f, -50.0f, 300.0f, 200.0f}; }
};

TEST_F(CameraTest, BoundsReachATenthOfTheViewBeyondTheLimits)
{
    RegisterComponent<LimitsScript>("camerabehaviour");
    Camera* camera = SpawnCamera({}, 2.0f);
    Graphics()->Resize(1000, 500);
    // With the margins worked out below, left is -100 - 200 = -300, right 300 + 200 = 500, bottom
    // -50 - 100 = -150 and top 200 + 100 = 300.
    const auto lines = camera->BoundsLines({-100.0f, -50.0f, 300.0f, 200.0f});
    // mx = 1000 · 0.5 · 2 · 0.2 = 200, my = 100.
    EXPECT_EQ(lines[0].from, (Vec3{-300.0f, -150.0f, 0.0f})); // bottom
    EXPECT_EQ(lines[0].to, (Vec3{500.0f, -150.0f, 0.0f}));
    EXPECT_EQ(lines[1].from, (Vec3{-300.0f, 300.0f, 0.0f})); // top
    EXPECT_EQ(lines[2].to, (Vec3{-300.0f, -150.0f, 0.0f}));  // left, top to bottom
    EXPECT_EQ(lines[3].from, (Vec3{500.0f, 300.0f, 0.0f}));  // right
    ASSERT_EQ(camera->m_owner->AddComponent("camerabehaviour"), Entity::kAdded);
    camera->DrawBounds(); // headless: computed, nothing drawn, nothing fails
}

class MouseWorldPosition : public EngineFixture
{
};

TEST_F(MouseWorldPosition, FollowsTheActiveCamera)
{
    ASSERT_TRUE(StartEngine());
    Entity* entity = FactorySys::Instance()->CreateEntity("Camera");
    entity->AddComponent("transform");
    entity->AddComponent("camera");
    auto* camera = entity->GetComponent<Camera>("camera");
    camera->SetPosition(400.0f, -100.0f, 0.0f);
    camera->m_Scale = 2.0f;
    GraphicsSys::Instance()->SetActiveCamera(camera);

    WinSys* win = WinSys::Instance();
    // The centre of a 1280 x 720 window, which maps to the camera's own position at any scale.
    platform::WindowMessage centre = platform::WindowMessage::MouseAt(640, 360);
    win->WndProc(centre);
    EXPECT_EQ(win->m_mouseWorldPos[0], 400.0f);
    EXPECT_EQ(win->m_mouseWorldPos[1], -100.0f);
    // One pixel to the right is two world units at scale 2, hence 402.
    platform::WindowMessage right = platform::WindowMessage::MouseAt(641, 360);
    win->WndProc(right);
    EXPECT_EQ(win->m_mouseWorldPos[0], 402.0f);
    // Row 359 is one pixel above the centre. Screen y grows downwards and world y upwards, so the
    // result is -100 + 2 = -98.
    EXPECT_EQ(camera->ScreenToWorld(641.0f, 359.0f, 1280.0f, 720.0f), (Vec2{402.0f, -98.0f}));
}
} // namespace
} // namespace test
