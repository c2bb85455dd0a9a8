#include "editor/properties/Sections.h"
#include "core/NameList.h"
#include "editor/EditorWorld.h"
#include "editor/ImGuiBinding.h"
#include "editor/PropertyRows.h"
#include "entities/ComponentRegistry.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"

#include <gtest/gtest.h>
#include <imgui.h>

using SectionsTest = test::EditorWorld;

TEST_F(SectionsTest, EveryTableEntryNamesARegisteredClassAndItsRowsDraw)
{
    for (const SectionEntry& entry : Sections())
    {
        SCOPED_TRACE(entry.typeName);
        ASSERT_TRUE(FindPrototype(entry.typeName)) << "not registered";
        Entity* entity = FactorySys::Instance()->CreateEntity("Holder");
        entity->AddComponent(TransformComponent::kTypeName);
        if (entity->AddComponent(entry.typeName) == Entity::kNeedsCamera)
        {
            entity->AddComponent(Camera::kTypeName);
            entity->AddComponent(entry.typeName);
        }
        GameComponent* component = entity->GetComponent(entry.typeName);
        ASSERT_NE(component, nullptr);
        if (!entry.rows)
            continue;
        // The rows as the open section draws them, for one entity and for a selection.
        const std::vector<Entity*> selection{entity, Named("Box")};
        for (bool all : {false, true})
        {
            imgui_binding::BeginFrame(0.1, 1280.0f, 720.0f, false);
            ImGui::Begin("Object Properties");
            entry.rows(*entity, *component, SectionContext{selection, all});
            ImGui::End();
            imgui_binding::EndFrame(false);
        }
    }
}

TEST_F(SectionsTest, EveryKindOfRowDrawsAndLeavesUntouchedValuesAlone)
{
    float f = 1.5f, slid = -2.0f, dragged = 3.0f;
    int32_t i = 7;
    float v[4] = {1, 2, 3, 4};
    bool b = true;
    int choice = 1;
    uint8_t colour[4] = {10, 20, 30, 40};
    std::string text = "name", path = "Assets/x.png";
    NameList names;
    names.Add("One");
    names.Add("Two");
    imgui_binding::BeginFrame(0.1, 1280.0f, 720.0f, false);
    ImGui::Begin("Rows");
    bool changed = rows::FloatField("Float", "##f", f);
    changed |= rows::IntField("Int", "##i", i);
    changed |= rows::VectorField("Vector", "##v", v, 4, 2);
    changed |= rows::Checkbox("Check", "##b", b);
    changed |= rows::Combo("Combo", "##c", choice, names);
    changed |= rows::Colour("Colour", "Picker##3b", "Pop##4", colour);
    changed |= rows::Text("Text", "##t", text, 30);
    changed |= rows::Drag("Drag", "##d", dragged, 0.1f, 0.0f, 5.0f, "%.3f");
    changed |= rows::Slider("Slider", "##s", slid, -6.283184f, 6.283184f, "%.4f", 3.0f);
    changed |= rows::FilePick("File", "##file", path, ".", ".png");
    ImGui::End();
    imgui_binding::EndFrame(false);
    EXPECT_FALSE(changed);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(slid, -2.0f);
    EXPECT_EQ(text, "name");
    EXPECT_EQ(colour[3], 40);
}
