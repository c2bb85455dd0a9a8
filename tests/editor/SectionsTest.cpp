/*
 * Checks the editor's property rows on three levels: whether the sections and the row kinds draw,
 * whether the field lists of the component classes are well formed, and whether typed text ends up
 * in the right objects. Drawing runs through ImGui frames opened and closed by imgui_binding, with
 * a window begun and ended inside each frame. The checks on field lists need no frame and only
 * walk the data. The typing tests share one helper that plays a fixed run of frames, because
 * focus, text and Enter each need a frame of their own.
 */
#include "editor/properties/Sections.h"
#include "audio/AudioComponent.h"
#include "core/NameList.h"
#include "editor/EditorWorld.h"
#include "editor/FieldRows.h"
#include "editor/ImGuiBinding.h"
#include "editor/PropertyRows.h"
#include "editor/properties/FieldSection.h"
#include "entities/ComponentRegistry.h"
#include "entities/FactorySys.h"
#include "entities/FieldList.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/AABB.h"
#include "physics/BC.h"
#include "physics/RigidBody.h"
#include "scripts/camera/Background.h"
#include "scripts/camera/CameraBehaviour.h"
#include "scripts/cutscenes/CutScene.h"
#include "scripts/levelflow/CheckpointBehaviour.h"
#include "scripts/mechanisms/VineBridgeBehaviour.h"
#include "scripts/mechanisms/WaterBehaviour.h"
#include "scripts/menus/Button.h"
#include "scripts/player/HitBoxBehaviour.h"
#include "scripts/player/PlayerController.h"
#include "scripts/weather/WeatherBehaviour.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <set>
#include <string>

using SectionsTest = test::EditorWorld;

TEST_F(SectionsTest, EveryTableEntryNamesARegisteredClassAndItsRowsDraw)
{
    for (const SectionEntry& entry : Sections())
    {
        SCOPED_TRACE(entry.typeName);
        ASSERT_TRUE(FindPrototype(entry.typeName)) << "not registered";
        Entity* entity = FactorySys::Instance()->CreateEntity("Holder");
        entity->AddComponent(TransformComponent::kTypeName);
        // A class that needs a camera is refused with nothing attached, so the camera goes on
        // first and the class is added a second time. Other failures are not told apart here; they
        // surface as the null component below.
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
        // The selection is the same in both passes and only the flag differs. Box is not given the
        // entry's component here, so the rows also meet a selected entity that may lack it.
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
    // The slider and drag values lie inside the ranges passed below, -2 within ±6.283184 and 3
    // within 0 to 5, so clamping has no cause to alter them.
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
    // The call stands to the right of |=, so each row is drawn whatever the earlier ones returned.
    // With || a first reported change would skip the rest.
    changed |= rows::IntField("Int", "##i", i);
    changed |= rows::VectorField("Vector", "##v", v, 4, 2);
    changed |= rows::Checkbox("Check", "##b", b);
    changed |= rows::Combo("Combo", "##c", choice, names);
    // ImGui shows only the part of a label before ## but builds the id from the whole of it, so
    // the picker and its popup stay distinct.
    changed |= rows::Colour("Colour", "Picker##3b", "Pop##4", colour);
    changed |= rows::Text("Text", "##t", text, 30);
    changed |= rows::Drag("Drag", "##d", dragged, 0.1f, 0.0f, 5.0f, "%.3f");
    changed |= rows::Slider("Slider", "##s", slid, -6.283184f, 6.283184f, "%.4f", 3.0f);
    changed |= rows::FilePick("File", "##file", path, ".", ".png");
    ImGui::End();
    imgui_binding::EndFrame(false);
    // The test feeds no input to the frame, so a reported change would mean that a row wrote its
    // value back by itself, for example after rounding it to the display format.
    EXPECT_FALSE(changed);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(slid, -2.0f);
    EXPECT_EQ(text, "name");
    EXPECT_EQ(colour[3], 40);
}

namespace
{
// What a field list's rows must hold for the editor to draw them: a label and an id each,
// ids unique in the section, a combo's entries, and a float vector row spanning saved floats
// that have no rows of their own.
template <class T> void ExpectWellFormedRows(const char* name)
{
    SCOPED_TRACE(name);
    const auto& fields = T::Fields().fields;
    std::set<std::string> ids;
    for (size_t i = 0; i < fields.size(); ++i)
    {
        const FieldSpec& spec = fields[i].spec;
        // Fields without a row of their own are passed over here, but the ones covered by a float
        // vector row are visited from that row below.
        if (!spec.HasRow())
            continue;
        SCOPED_TRACE(spec.label ? spec.label : "(no label)");
        // The member is dereferenced further down, so it has to be present. A failed ASSERT leaves
        // only this call: the rest of this list goes unchecked, and the caller carries on with the
        // next type.
        ASSERT_TRUE(fields[i].member.has_value());
        ASSERT_NE(spec.label, nullptr);
        ASSERT_NE(spec.id, nullptr);
        // The set holds std::string, so ids are compared by their text and not by pointer; insert
        // reports false for a repeat.
        EXPECT_TRUE(ids.insert(spec.id).second) << "id used twice: " << spec.id;
        if (spec.row == FieldRow::Combo)
            EXPECT_NE(spec.items, nullptr);
        if (spec.row == FieldRow::Vector && std::holds_alternative<float T::*>(*fields[i].member))
        {
            // The row covers its own field and the count - 1 after it. With 6 fields, a row of 3
            // may start at index 3 (3 + 3 = 6) but not at 4. It is an ASSERT because the loop
            // below indexes up to that end.
            ASSERT_LE(i + spec.count, fields.size());
            for (size_t k = i + 1; k < i + spec.count; ++k)
            {
                EXPECT_TRUE(std::holds_alternative<float T::*>(*fields[k].member));
                EXPECT_FALSE(fields[k].spec.HasRow());
            }
        }
    }
}
} // namespace

TEST(FieldLists, EveryRowIsWellFormed)
{
    ExpectWellFormedRows<TransformComponent>("transform");
    ExpectWellFormedRows<SpriteComponent>("sprite");
    ExpectWellFormedRows<EmitterComponent>("emitter");
    ExpectWellFormedRows<AudioComponent>("audio");
    ExpectWellFormedRows<SoundChannel>("sound channel");
    ExpectWellFormedRows<AABB>("aabb");
    ExpectWellFormedRows<BC>("bc");
    ExpectWellFormedRows<RigidBody>("rigidbody");
    ExpectWellFormedRows<Background>("background");
    ExpectWellFormedRows<CameraBehaviour>("camerabehaviour");
    ExpectWellFormedRows<CutScene>("cutscene");
    ExpectWellFormedRows<VineBridgeBehaviour>("vinebridge");
    ExpectWellFormedRows<WaterBehaviour>("water");
    ExpectWellFormedRows<Button>("button");
    ExpectWellFormedRows<HitBoxBehaviour>("hitbox");
    ExpectWellFormedRows<PlayerController>("playercontroller");
    ExpectWellFormedRows<WeatherBehaviour>("weather");
    ExpectWellFormedRows<CheckpointBehaviour>("checkpoint");
}

namespace
{
struct Knob
{
    // Both values differ from the 5 and 7 typed later, so a field that was never reached shows up.
    float turn = 1.0f;
    float weight = 2.0f;
    int changes = 0;
};

// Focuses the field `draw` shows after `skipped` others, types `text` over its value and
// presses Enter, a UI frame a step.
template <class Draw> void TypeIntoField(int skipped, const char* text, Draw draw)
{
    ImGuiIO& io = ImGui::GetIO();
    const int enter = io.KeyMap[ImGuiKey_Enter];
    // Step 0 asks for focus, step 1 only draws so that the field can become active, step 2
    // delivers the text, step 3 presses Enter and step 4 releases it, so the next call starts with
    // the key up.
    for (int step = 0; step < 5; ++step)
    {
        if (step == 2)
            io.AddInputCharactersUTF8(text);
        // Set before the frame begins, because ImGui works out new key presses from this state at
        // the start of a frame.
        io.KeysDown[enter] = step == 3;
        imgui_binding::BeginFrame(0.1, 1280.0f, 720.0f, false);
        if (step == 0)
            ImGui::SetNextWindowFocus();
        ImGui::Begin("Rows");
        // Counted from the current place in the window, so it has to come after Begin and before
        // the rows: 0 is the first field drawn, 1 the second.
        if (step == 0)
            ImGui::SetKeyboardFocusHere(skipped);
        draw();
        ImGui::End();
        imgui_binding::EndFrame(false);
    }
}
} // namespace

TEST_F(SectionsTest, ATypedValueReachesItsFieldAndWithModifyAllTheWholeSelection)
{
    const FieldList<Knob> list{
        NotSaved(&Knob::turn).FloatRow("Turn", "##turn").AllSelected().OnChange([](Knob& k) { ++k.changes; }),
        NotSaved(&Knob::weight).FloatRow("Weight", "##weight").Accept(FieldAccept::Positive),
    };
    Knob edited, other;
    TypeIntoField(0, "5", [&] { field_rows::Draw(list, edited, {&other}); });
    EXPECT_EQ(edited.turn, 5.0f);
    EXPECT_EQ(other.turn, 5.0f);
    EXPECT_GE(other.changes, 1) << "the change hook runs for every object the change reaches";

    // A field that is not marked for the selection changes on the edited object only, and
    // a value it does not take is dropped.
    const FieldList<Knob> weightOnly{list.fields[1]};
    TypeIntoField(0, "7", [&] { field_rows::Draw(weightOnly, edited, {&other}); });
    EXPECT_EQ(edited.weight, 7.0f);
    EXPECT_EQ(other.weight, 2.0f);
    // The weight is 7 from the step before; -3 is not positive, so 7 has to remain.
    TypeIntoField(0, "-3", [&] { field_rows::Draw(weightOnly, edited); });
    EXPECT_EQ(edited.weight, 7.0f);
}

TEST_F(SectionsTest, ModifyAllSetsTheScaleOfEverySelectedTransform)
{
    Entity* low = Named("Low");
    Entity* box = Named("Box");
    auto* lowTransform = low->GetComponent<TransformComponent>();
    auto* boxTransform = box->GetComponent<TransformComponent>();
    const std::vector<Entity*> selection{low, box};
    for (bool all : {false, true})
    {
        SCOPED_TRACE(all ? "Modify All" : "one entity");
        // Copied by value before the typing, as the first pass must find Box's scale unchanged.
        const Vec3 before = boxTransform->m_scale;
        // The list's rows: rotation (a slider), then scale.
        TypeIntoField(1, "9",
                      [&]
                      {
                          field_rows::Draw(TransformComponent::Fields(), *lowTransform,
                                           OtherSelected<TransformComponent>(*low, {selection, all}));
                      });
        EXPECT_EQ(lowTransform->m_scale.x, 9.0f);
        EXPECT_EQ(lowTransform->m_model[0], 9.0f) << "the matrix follows the scale";
        EXPECT_EQ(boxTransform->m_scale.x, all ? 9.0f : before.x);
        if (all)
            EXPECT_EQ(boxTransform->m_model[0], 9.0f);
        // Moves the scale away from 9 again, so that typing 9 in the second pass is a real change.
        lowTransform->m_scale.x = 1.0f;
    }
}
