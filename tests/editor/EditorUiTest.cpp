// The editor's windows driven as the user drives them: the pointer goes down the window
// until the wanted row is under it, then clicks, drags and types through the window messages.
#include "app/WinSys.h"
#include "editor/EditorWorld.h"
#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "platform/MessageQueue.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <string>

namespace
{
using platform::MouseButton;
using platform::PostWindowMessage;
using platform::WindowMessage;

constexpr int kWidth = 1280;
constexpr int kHeight = 2000; // tall enough for every open section to be on screen

// An item's id as the window's own id stack makes it: the window, then each pushed id.
struct ItemId
{
    explicit ItemId(const char* window) : id(ImHashStr(window)) {}
    ItemId& Push(const char* text)
    {
        id = ImHashStr(text, 0, id);
        return *this;
    }
    ItemId& Push(int number)
    {
        id = ImHashData(&number, sizeof number, id);
        return *this;
    }
    ImGuiID id;
};

class EditorUi : public test::EditorWorld
{
protected:
    void SetUp() override
    {
        EditorWorld::SetUp();
        PostWindowMessage(WindowMessage::Size(kWidth, kHeight));
        Frames(1);
    }

    // Moves the pointer down the column at window pixel `x` until `hit` holds after a frame.
    template <class Hit> bool PointDown(float x, Hit hit)
    {
        for (int y = 20; y < kHeight; y += 3)
        {
            PostWindowMessage(WindowMessage::MouseAt(static_cast<int>(x), y));
            Frames(1);
            if (hit())
                return true;
        }
        return false;
    }
    bool PointAtItem(float x, ImGuiID id)
    {
        return PointDown(x, [&] { return GImGui->HoveredId == id; });
    }
    void ClickHere()
    {
        Button(MouseButton::Left, true);
        Frames(1);
        Button(MouseButton::Left, false);
        Frames(1);
    }
    void Type(const std::string& text)
    {
        for (char c : text)
            PostWindowMessage(WindowMessage::Character(static_cast<unsigned char>(c)));
        Frames(1);
        Key(VK_RETURN, true);
        Frames(1);
        Key(VK_RETURN, false);
        Frames(1);
    }

    // The properties panel's rows of the selected entity.
    // Where the panel docked on the right begins, as wide as it was last drawn.
    float PanelLeft() const { return kWidth - m_editor->m_propertiesPanel.Width(); }
    ItemId EntityRow() const { return ItemId("Object Properties").Push(m_editor->Selected()->m_uid); }
    // Opens the section of `typeName` under `title`.
    void OpenSection(const char* typeName, const char* title)
    {
        ASSERT_TRUE(PointAtItem(PanelLeft() + 30.0f, EntityRow().Push(typeName).Push(title).id)) << title;
        ClickHere();
    }
    // The pointer over the field that follows the row label `label`.
    float FieldX(const char* label) const
    {
        const ImGuiStyle& style = ImGui::GetStyle();
        return PanelLeft() + style.WindowPadding.x + ImGui::CalcTextSize(label).x + style.ItemSpacing.x +
               12.0f;
    }
    // Types `text` into the row `label` (id `id`) of the section `typeName`, then Enter.
    void TypeInto(const char* typeName, const char* label, const char* id, const std::string& text)
    {
        ASSERT_TRUE(PointAtItem(FieldX(label), EntityRow().Push(typeName).Push(id).id)) << label;
        ClickHere();
        Type(text);
    }
};

TEST_F(EditorUi, TheLayerRowMovesTheSpriteToItsNewLayerInTheRenderer)
{
    Entity* low = Named("Low");
    m_editor->Select(low);
    Frames(1);
    OpenSection(SpriteComponent::kTypeName, "Sprite data");
    TypeInto(SpriteComponent::kTypeName, "Layer", "##animlayer", "60");
    auto* sprite = low->GetComponent<SpriteComponent>();
    EXPECT_EQ(sprite->m_layer, 60u);
    const auto& layers = GraphicsSys::Instance()->Layers();
    ASSERT_TRUE(layers.contains(60));
    EXPECT_TRUE(layers.at(60).count(low->m_uid)) << "drawn in layer 60, over the particles";
    EXPECT_TRUE(!layers.contains(10) || !layers.at(10).count(low->m_uid)) << "no longer in layer 10";
}

TEST_F(EditorUi, ModifyAllMovesEverySelectedEntityByTheSameStep)
{
    m_editor->Select(Named("Box"));
    Key(VK_CONTROL, true);
    Click(300.0f, 200.0f);
    Key(VK_CONTROL, false);
    Frames(1);
    ASSERT_EQ(m_editor->Selection().size(), 2u);
    const Vec3 box = PositionOf("Box");
    const Vec3 crate = PositionOf("Crate");
    const Vec3 selected = m_editor->Selected()->GetComponent<TransformComponent>()->GetPosition();

    ASSERT_TRUE(PointAtItem(FieldX("Modify All trans"), EntityRow().Push("##modifyalltrans").id));
    ClickHere();
    ASSERT_TRUE(m_editor->m_modifyAllTransforms);
    OpenSection(TransformComponent::kTypeName, "Transform");
    // The first of the three position fields.
    ASSERT_TRUE(PointAtItem(FieldX("Position"),
                            EntityRow().Push(TransformComponent::kTypeName).Push("##pos1").Push(0).id));
    ClickHere();
    Type(std::to_string(static_cast<int>(selected.x) + 50));
    EXPECT_FLOAT_EQ(PositionOf("Box").x, box.x + 50.0f);
    EXPECT_FLOAT_EQ(PositionOf("Crate").x, crate.x + 50.0f);
    EXPECT_FLOAT_EQ(PositionOf("Crate").y, crate.y) << "each keeps its own place";
}

TEST_F(EditorUi, TheFarPlaneIsTypedAsADistancePastTheNearPlane)
{
    Entity* holder = Named("Camera");
    auto* camera = holder->GetComponent<Camera>();
    m_editor->Select(holder);
    Frames(1);
    OpenSection(Camera::kTypeName, "Camera");
    const float nearPlane = camera->m_near;
    TypeInto(Camera::kTypeName, "Far Plane", "##farplane", "500");
    EXPECT_FLOAT_EQ(camera->m_far, nearPlane + 500.0f);
}

TEST_F(EditorUi, DraggingANodeOntoAnotherInTheHierarchyMakesItItsChild)
{
    Entity* box = Named("Box");
    Entity* crate = Named("Crate");
    const float x = 0.05f * kWidth;
    auto over = [&](Entity* entity) { return [this, entity] { return m_editor->m_hovered == entity; }; };
    ASSERT_TRUE(PointDown(x, over(box)));
    const int boxY = static_cast<int>(ImGui::GetIO().MousePos.y);
    ASSERT_TRUE(PointDown(x, over(crate)));
    const int crateY = static_cast<int>(ImGui::GetIO().MousePos.y);

    Button(MouseButton::Left, true);
    Frames(1);
    ASSERT_EQ(m_editor->Selected(), crate);
    // The drag goes in steps of 8 pixels, as a hand moves (the UI takes each frame's move
    // from where the pointer was the frame before), and is let go over the box.
    const int steps = std::max(1, std::abs(boxY - crateY) / 8);
    for (int i = 1; i <= steps; ++i)
    {
        PostWindowMessage(WindowMessage::MouseAt(static_cast<int>(x), crateY + (boxY - crateY) * i / steps));
        Frames(1);
    }
    Button(MouseButton::Left, false);
    Frames(2);
    EXPECT_EQ(crate->m_parent, box);
    EXPECT_EQ(box->m_children, (std::vector<Entity*>{crate}));
}
TEST_F(EditorUi, TheNameIsTypedInAndTakenOnEnterAndShiftClickSelectsARunInTheHierarchy)
{
    m_editor->Select(Named("Box"));
    Frames(1);
    ASSERT_TRUE(PointAtItem(FieldX("Name :"), EntityRow().Push("##entityname").id));
    ClickHere();
    Chord({VK_CONTROL, 'A'});
    Type("Gate");
    EXPECT_EQ(Named("Box"), nullptr);
    ASSERT_NE(Named("Gate"), nullptr);
    EXPECT_EQ(m_editor->Selected(), Named("Gate"));
    Frames(2);
    EXPECT_TRUE(m_editor->HasUnsavedChanges());

    // In the tree: a click on Low, Shift+click on Plain selects Low, High, Plain.
    const float x = 0.05f * kWidth;
    auto over = [&](const char* name) { return [this, name] { return m_editor->m_hovered == Named(name); }; };
    ASSERT_TRUE(PointDown(x, over("Low")));
    ClickHere();
    ASSERT_TRUE(PointDown(x, over("Plain")));
    Key(VK_SHIFT, true);
    ClickHere();
    Key(VK_SHIFT, false);
    Frames(1);
    EXPECT_EQ(m_editor->Selection(), (std::vector<Entity*>{Named("Low"), Named("High"), Named("Plain")}));
}
TEST_F(EditorUi, ModifyAllMovesAChildWithItsSelectedParentOnly)
{
    ASSERT_TRUE(Named("Box")->AddChild(Named("Crate")));
    m_editor->Select(Named("Crate"));
    m_editor->ToggleSelected(Named("Box")); // both selected, Box shown
    Frames(1);
    const Vec3 box = PositionOf("Box");
    const Vec3 crate = PositionOf("Crate");
    m_editor->m_modifyAllTransforms = true;
    OpenSection(TransformComponent::kTypeName, "Transform");
    ASSERT_TRUE(PointAtItem(FieldX("Position"),
                            EntityRow().Push(TransformComponent::kTypeName).Push("##pos1").Push(0).id));
    ClickHere();
    Type(std::to_string(static_cast<int>(box.x) + 50));
    EXPECT_FLOAT_EQ(PositionOf("Box").x, box.x + 50.0f);
    EXPECT_FLOAT_EQ(PositionOf("Crate").x, crate.x + 50.0f) << "moved by its parent, and not again";
}
} // namespace
