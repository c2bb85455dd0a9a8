/*
 * Drives the level editor as a user would, with mouse and key messages, and checks the outcome in
 * the selection, the entities, the popups, the undo history and the files on disk. Input takes
 * effect as frames run, so presses, moves and releases are separated by Frames. The fixture's
 * LevelFile() returns the level's text, while m_editor->LevelFile() returns its path; undo, redo
 * and play are checked by comparing such texts. Levels are saved below the user data folder, and
 * the level under Assets must stay as it was.
 */
#include "app/WinSys.h"
#include "core/Globals.h"
#include "editor/EditorWorld.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/GraphicsWorld.h"
#include "graphics/SpriteComponent.h"
#include "platform/MessageQueue.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "resources/ResourceManager.h"
#include "scripts/GameLogic.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::MouseButton;
using test::EditorWorld;

namespace
{
// F5 starts play and F6 stops it in the play control tests below.
constexpr int kF5 = FunctionKey(5);
constexpr int kF6 = FunctionKey(6);

// Compares with EXPECT_FLOAT_EQ, which allows for rounding in the last digits. A mismatch does not
// end the test, and it is reported at the lines in here, not at the caller's.
void ExpectAt(const Vec3& actual, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.z, z);
}
} // namespace

class LevelEditorTest : public EditorWorld
{
protected:
    void Select(const std::string& name) { m_editor->Select(Named(name)); }
    bool Shown(Popup popup) const { return m_editor->Popups().IsOpen(popup); }
    // The "(none)" stands in for a null selection, so a failed comparison prints readable text and
    // nothing dereferences null.
    std::string SelectedName() const
    {
        return m_editor->Selected() ? m_editor->Selected()->m_name : "(none)";
    }
};

TEST_F(LevelEditorTest, StartsWithPlayStoppedOnTheGivenLevel)
{
    EXPECT_FALSE(g_playing);
    EXPECT_EQ(m_editor->LevelFile(), kLevel);
    EXPECT_EQ(GraphicsSys::Instance()->ActiveCamera(), m_editor->EditorCamera());
    EXPECT_FALSE(m_editor->HasUnsavedChanges());
}

// ---------------------------------------------------------------------------------------
// Picking and selection

TEST_F(LevelEditorTest, PicksTheTopLayerKeepsThePickOnASecondClickAndTabCycles)
{
    // All three stacked entities lie under the pointer, and High wins with layer 20 over Low with
    // layer 10. The second click on the same spot must not move on to the next one; that is left
    // to Tab.
    Click(0, 0);
    EXPECT_EQ(SelectedName(), "High");
    Click(0, 0);
    EXPECT_EQ(SelectedName(), "High");
    ASSERT_EQ(m_editor->UnderCursor().size(), 3u);
    std::vector<std::string> cycle;
    // Each Chord includes a frame with the key up, so every turn is a fresh press. Starting from
    // High, three presses go to Plain, to Low and round to High again, which shows that the cycle
    // wraps after its three entries.
    for (int i = 0; i < 3; ++i)
    {
        Chord({VK_TAB});
        cycle.push_back(SelectedName());
    }
    EXPECT_EQ(cycle, (std::vector<std::string>{"Plain", "Low", "High"}));
    ASSERT_EQ(m_editor->Selection().size(), 1u);
    EXPECT_EQ(m_editor->Selection()[0], Named("High"));
}

TEST_F(LevelEditorTest, ClickOnNothingDeselectsAndTheMarqueeSelectsWhatLiesInside)
{
    Click(300, 0);
    ASSERT_EQ(SelectedName(), "Box");
    Click(-300, 250);
    EXPECT_EQ(m_editor->Selected(), nullptr);
    EXPECT_TRUE(m_editor->Selection().empty());

    // The rectangle runs from (200, -100) to (400, 300): Box at (300, 0) and Crate at (300, 200)
    // lie inside, the stack at the origin outside. The frame between the press and the move lets
    // the editor take the press at the first corner.
    MouseToWorld(200, -100);
    Frames(1);
    Button(MouseButton::Left, true);
    Frames(1);
    MouseToWorld(400, 300);
    Frames(1);
    Button(MouseButton::Left, false);
    Frames(2);
    EXPECT_EQ(m_editor->Selection(), (std::vector<Entity*>{Named("Box"), Named("Crate")}));
    // With several entities selected, Selected() is the last of the selection.
    EXPECT_EQ(SelectedName(), "Crate");
}

TEST_F(LevelEditorTest, CtrlClickAddsToTheSelectionAndEscapeEmptiesIt)
{
    Click(300, 0);
    // Control has to be down before the click and stay down through it; a plain click on Crate
    // would replace Box instead of joining it.
    Key(VK_CONTROL, true);
    Click(300, 200);
    Key(VK_CONTROL, false);
    EXPECT_EQ(m_editor->Selection(), (std::vector<Entity*>{Named("Box"), Named("Crate")}));
    Chord({VK_ESCAPE});
    EXPECT_TRUE(m_editor->Selection().empty());
    EXPECT_EQ(m_editor->Selected(), nullptr);
}

// ---------------------------------------------------------------------------------------
// Moving

TEST_F(LevelEditorTest, ShiftDragSnapsToTheGridAndPlainDragFollowsTheMouse)
{
    Click(300, 0);
    MouseToWorld(300, 0);
    Button(MouseButton::Left, true);
    Frames(1);
    // Box was grabbed at its own position, so it ends up exactly where the pointer is.
    MouseToWorld(310, 5);
    Frames(1);
    ExpectAt(PositionOf("Box"), 310, 5, 0);

    Key(VK_SHIFT, true);
    // Shift snaps to the nearest multiple of 64: 95 / 64 is about 1.48 and gives 64, while -33 /
    // 64 is about -0.52 and gives -64.
    MouseToWorld(95, -33);
    Frames(1);
    ExpectAt(PositionOf("Box"), 64, -64, 0);
    // Exactly halfway goes up: 96 / 64 = 1.5 gives 128. One unit less, as above, still gives 64.
    MouseToWorld(96, 0);
    Frames(1);
    ExpectAt(PositionOf("Box"), 128, 0, 0);
    // Alt on top of Shift changes the step. Steps of 64 would put 130 at 128, but Box lands on
    // 150, as steps of 50 do: 130 / 50 = 2.6 rounds to 3, and 20 / 50 = 0.4 to 0.
    Key(VK_MENU, true);
    MouseToWorld(130, 20);
    Frames(1);
    ExpectAt(PositionOf("Box"), 150, 0, 0);
    Button(MouseButton::Left, false);
    Key(VK_MENU, false);
    Key(VK_SHIFT, false);
    Frames(1);
}

TEST_F(LevelEditorTest, HeldArrowsMoveTheSelectedEntityOneUnitAFrame)
{
    Click(300, 200);
    // Both arrows act in the same frame, so three frames give 3 units on each axis, from (300,
    // 200) to (303, 203).
    Key(VK_RIGHT, true);
    Key(VK_UP, true);
    Frames(3);
    Key(VK_RIGHT, false);
    Key(VK_UP, false);
    Frames(1);
    ExpectAt(PositionOf("Crate"), 303, 203, 0);
}

// One toggle key or key combination. The keys go down in the order given and come up in reverse,
// so a modifier such as Control must stand first.
struct ToggleCase
{
    const char* name;
    std::vector<int> keys;
    // A pointer to member, which lets one test body read whichever flag the case names.
    bool LevelEditor::*flag;
    double coolDown; // seconds
};

class ToggleKeys : public EditorWorld, public ::testing::WithParamInterface<ToggleCase>
{
};

TEST_P(ToggleKeys, FlipTheirFlagOnceAndWaitForTheirCoolDown)
{
    const ToggleCase& c = GetParam();
    // A reference into the editor, so each later read sees the flag as the last frame left it; the
    // value to compare with is copied into before.
    bool& flag = m_editor->*c.flag;
    const bool before = flag;
    // The release at the end gets no frame of its own. The loop below therefore runs one before it
    // presses again, so that the key is seen to come up in between.
    auto press = [&]
    {
        for (int vk : c.keys)
            Key(vk, true);
        Frames(1);
        for (auto vk = c.keys.rbegin(); vk != c.keys.rend(); ++vk)
            Key(*vk, false);
    };
    press();
    EXPECT_NE(flag, before);
    // Pressed again every other frame (0.1 s each) until it works.
    int frames = 0;
    // The limit of 40 frames, or 4 seconds, makes a key that never works again fail the checks
    // below instead of looping forever.
    while (flag != before && frames < 40)
    {
        Frames(1);
        press();
        frames += 2;
    }
    EXPECT_EQ(flag, before);
    // Each try costs two frames, so times come in steps of 0.2 s and the margins allow for that.
    // With a cool-down of 0.3, a key that works at 0.2 fails here, 0.4 passes both checks and 0.6
    // is too late.
    EXPECT_GE(frames * 0.1, c.coolDown - 0.05) << "refused within its cool-down";
    EXPECT_LE(frames * 0.1, c.coolDown + 0.25) << "works again once it has run out";
}

// The last argument turns each case's name into part of the test's name. GoogleTest accepts just
// letters, digits and underscores there and wants no duplicates, hence "CtrlR" without a plus
// sign.
INSTANTIATE_TEST_SUITE_P(
    Keys, ToggleKeys,
    ::testing::Values(ToggleCase{"F4", {FunctionKey(4)}, &LevelEditor::m_showAllColliders, 0.3},
                      ToggleCase{"F7", {FunctionKey(7)}, &LevelEditor::m_showCameraBounds, 0.3},
                      ToggleCase{"F11", {FunctionKey(11)}, &LevelEditor::m_fullscreenWanted, 0.64},
                      ToggleCase{"CtrlR", {VK_CONTROL, 'R'}, &LevelEditor::m_showResources, 0.3},
                      ToggleCase{"CtrlE", {VK_CONTROL, 'E'}, &LevelEditor::m_showOverlay, 0.3},
                      ToggleCase{"CtrlH", {VK_CONTROL, 'H'}, &LevelEditor::m_showHierarchy, 0.3},
                      ToggleCase{"CtrlP", {VK_CONTROL, 'P'}, &LevelEditor::m_showProperties, 0.3},
                      ToggleCase{"CtrlT", {VK_CONTROL, 'T'}, &LevelEditor::m_showTagManager, 0.3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEditorTest, WheelZoomStaysWithinItsBoundsAndTheRightButtonPans)
{
    const Camera* camera = m_editor->EditorCamera();
    // Far more notches than the range needs, so the scale runs into its limit. Negative notches
    // raise the scale and positive ones lower it.
    for (int i = 0; i < 80; ++i)
        Wheel(-1);
    EXPECT_FLOAT_EQ(camera->m_Scale, LevelEditor::kMaxScale);
    for (int i = 0; i < 80; ++i)
        Wheel(1);
    EXPECT_FLOAT_EQ(camera->m_Scale, LevelEditor::kMinScale);
    EXPECT_FLOAT_EQ(GraphicsSys::Instance()->Zoom(), LevelEditor::kMinScale);

    // Nine notches lead from kMinScale back to 1, so this count depends on that constant and on
    // the size of a notch. The panning below needs scale 1, where a pixel is one world unit; hence
    // the ASSERT.
    for (int i = 0; i < 9; ++i)
        Wheel(-1); // back to 1
    ASSERT_NEAR(camera->m_Scale, 1.0f, 1e-5f);
    m_editor->EditorCamera()->MoveTo(0, 0, 0);
    platform::PostWindowMessage(platform::WindowMessage::MouseAt(600, 300));
    Frames(1);
    Button(MouseButton::Right, true);
    Frames(1);
    // The pointer goes 40 pixels right and 20 down. The camera moves the other way, 40 left and 20
    // up, so the grabbed point stays under the pointer; y grows downwards in the window but
    // upwards in the world.
    platform::PostWindowMessage(platform::WindowMessage::MouseAt(640, 320));
    Frames(1);
    Button(MouseButton::Right, false);
    Frames(1);
    EXPECT_NEAR(camera->Position().x, -40.0f, 1e-3f);
    EXPECT_NEAR(camera->Position().y, 20.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------
// Clipboard, insert, delete

TEST_F(LevelEditorTest, PasteOfTwoCopiesOffsetsThemAndSelectsBoth)
{
    Click(300, 0);
    Key(VK_CONTROL, true);
    Click(300, 200);
    Key(VK_CONTROL, false);
    const size_t before = FactorySys::Instance()->m_entities.size();
    Chord({VK_CONTROL, 'C'});
    // Paste shifts each copy by (50, 50), so Box's copy goes from (300, 0) to (350, 50), and the
    // copies replace the originals as the selection.
    Chord({VK_CONTROL, 'V'});
    ASSERT_EQ(FactorySys::Instance()->m_entities.size(), before + 2);
    const std::vector<Entity*> pasted = m_editor->Selection();
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(m_editor->Selected(), pasted[1]);
    ExpectAt(pasted[0]->GetComponent<TransformComponent>()->GetPosition(), 350, 50, 0);
    ExpectAt(pasted[1]->GetComponent<TransformComponent>()->GetPosition(), 350, 250, 0);
    ExpectAt(PositionOf("Box"), 300, 0, 0);

    // Duplicate works on the current selection, here the two pasted copies, and adds no offset:
    // the second duplicate lies exactly on pasted[1] at (350, 250).
    Chord({VK_CONTROL, 'D'});
    ASSERT_EQ(FactorySys::Instance()->m_entities.size(), before + 4);
    const std::vector<Entity*> duplicated = m_editor->Selection();
    ASSERT_EQ(duplicated.size(), 2u);
    EXPECT_NE(duplicated[0], pasted[0]);
    ExpectAt(duplicated[1]->GetComponent<TransformComponent>()->GetPosition(), 350, 250, 0);
}

TEST_F(LevelEditorTest, TheLastLevelCameraCannotBeDeleted)
{
    // Selected by name because no click at the origin would reach the camera, which is far away.
    // The editor's own camera does not count as a level camera, so this one is the last.
    Select("Camera");
    Frames(1);
    Chord({VK_DELETE});
    EXPECT_TRUE(Shown(Popup::LastCamera));
    EXPECT_NE(Named("Camera"), nullptr);

    // With a second level camera the first may go.
    Entity* second = FactorySys::Instance()->CreateEntity("Camera2");
    second->AddComponent(TransformComponent::kTypeName);
    second->AddComponent(Camera::kTypeName);
    EXPECT_TRUE(m_editor->DeleteEntity(Named("Camera"), true));
    EXPECT_EQ(Named("Camera"), nullptr);
}

TEST_F(LevelEditorTest, DeleteRemovesTheSelectionAndInsertPlacesASpriteAtTheCamera)
{
    Click(300, 0);
    Chord({VK_DELETE});
    EXPECT_EQ(Named("Box"), nullptr);
    EXPECT_TRUE(m_editor->Selection().empty());

    // A position other than the origin, so that an entity placed at a fixed default would be
    // noticed.
    m_editor->EditorCamera()->MoveTo(40, 60, 0);
    Entity* inserted = m_editor->InsertEntity();
    ASSERT_NE(inserted, nullptr);
    EXPECT_TRUE(FactorySys::Instance()->Contains(inserted));
    EXPECT_NE(inserted->GetComponent("sprite"), nullptr);
    ExpectAt(inserted->GetComponent<TransformComponent>()->GetPosition(), 40, 60, 0);
}

// ---------------------------------------------------------------------------------------
// Saving

TEST_F(LevelEditorTest, CtrlSSavesTheLevelToItsFile)
{
    Click(300, 0);
    // One frame with the arrow held moves Box from 300 to 301, the x that is looked for in the
    // saved file further down.
    Key(VK_RIGHT, true);
    Frames(1);
    Key(VK_RIGHT, false);
    Frames(1);
    EXPECT_TRUE(m_editor->HasUnsavedChanges());
    EXPECT_NE(platform::WindowTitle(WinSys::Instance()->m_hwnd).find("unsaved"), std::string::npos);

    // Reading an archetype goes through the shared document; the level's file stays.
    m_assets->Write("Assets/Archetypes/Rock.xml", "<archetype><archetype_ID name=\"Rock\"/></archetype>");
    ResourceManager::Instance()->ReloadArchetypes();
    ASSERT_TRUE(ResourceManager::Instance()->Archetypes().count("Rock"));

    // The level came with the game's data, which is only read: it is saved as the player's
    // copy, which says so, and later saves go to that copy.
    const std::string shipped = ReadFile(kLevel);
    const fs::path copy = m_assets->UserData() / "Data/Levels/EditorTest.xml";
    Chord({VK_CONTROL, 'S'});
    EXPECT_FALSE(m_editor->Popups().AnyOpen()) << "a save needs no answer";
    // rfind with start position 0 can match just at the beginning, so this asks whether the text
    // starts with the message; what follows the path is left open.
    EXPECT_EQ(m_editor->StatusLine().text.rfind("Saved as your own copy " + copy.string(), 0), 0u)
        << m_editor->StatusLine().text;
    EXPECT_FALSE(m_editor->HasUnsavedChanges());
    EXPECT_EQ(platform::WindowTitle(WinSys::Instance()->m_hwnd),
              std::string(WinSys::kTitle) + " - EditorTest.xml");
    EXPECT_EQ(ReadFile(kLevel), shipped);
    EXPECT_EQ(fs::path(m_editor->LevelFile()), copy);
    EXPECT_NE(ReadFile(copy.string()).find("<position x=\"301\" y=\"0\" z=\"0\" />"), std::string::npos);
    // The plain file name now resolves to the player's copy, so opening the level by name brings
    // back the saved state.
    EXPECT_EQ(ResourceManager::Instance()->LevelPath("EditorTest.xml"), copy.string());

    m_editor->InsertEntity();
    Frames(1);
    m_editor->SaveLevel();
    EXPECT_EQ(fs::path(m_editor->LevelFile()), copy);
    EXPECT_NE(ReadFile(copy.string()).find("name=\"Entity\""), std::string::npos);
    EXPECT_EQ(ReadFile(kLevel), shipped);
}

TEST_F(LevelEditorTest, SaveAsNeedsANameAndThenSavesThere)
{
    EXPECT_FALSE(m_editor->SaveLevelAs(""));
    EXPECT_TRUE(Shown(Popup::EmptyFileName));

    // The name is given without an ending and .xml is added. The file belongs in the user data
    // folder, and the next check makes sure nothing was written beside the game's own levels.
    EXPECT_TRUE(m_editor->SaveLevelAs("Renamed"));
    EXPECT_TRUE(fs::exists(m_assets->UserData() / "Data/Levels/Renamed.xml"));
    EXPECT_FALSE(fs::exists(m_assets->Root() / "Assets/Data/Levels/Renamed.xml"));
    EXPECT_EQ(fs::path(m_editor->LevelFile()).filename(), "Renamed.xml");
    EXPECT_NE(m_editor->StatusLine().text.find("Renamed.xml"), std::string::npos);
    EXPECT_FALSE(m_editor->StatusLine().error);
}

TEST_F(LevelEditorTest, ALevelFromTmpfileOrWithoutAFileAsksForAName)
{
    // A copy of the ordinary level, so the file name alone makes the difference to a normal save.
    m_assets->Write("Assets/Data/Levels/tmpfile.xml", ReadFile(kLevel));
    m_editor->OpenLevel("Assets/Data/Levels/tmpfile.xml");
    ASSERT_EQ(m_editor->LevelFile(), "Assets/Data/Levels/tmpfile.xml");
    Frames(1);
    Chord({VK_CONTROL, 'S'});
    EXPECT_TRUE(Shown(Popup::SaveAsPrompt));
    EXPECT_TRUE(m_editor->m_showLevelSave);
    EXPECT_TRUE(m_editor->StatusLine().text.empty());

    // Nothing has been changed, so the new level comes at once without a question. It has no path,
    // and a save has to ask for a name.
    m_editor->NewLevel();
    EXPECT_TRUE(m_editor->LevelFile().empty());
    m_editor->SaveLevel();
    EXPECT_TRUE(Shown(Popup::SaveAsPrompt));
}

TEST_F(LevelEditorTest, SaveAsArchetypeWritesTheSelectedFamily)
{
    // Nothing is selected yet, so there is no family to write and the call returns false.
    EXPECT_FALSE(m_editor->SaveArchetypeAs("Nothing"));
    Select("Box");
    EXPECT_TRUE(m_editor->SaveArchetypeAs("BoxTemplate"));
    EXPECT_TRUE(ResourceManager::Instance()->Archetypes().count("BoxTemplate"));
}

// ---------------------------------------------------------------------------------------
// Play control

TEST_F(LevelEditorTest, BeginThenStopGameRestoresTheLevelExactly)
{
    const std::string before = LevelFile();
    Chord({kF5});
    ASSERT_TRUE(g_playing);
    EXPECT_FALSE(m_editor->m_showProperties);
    // What play may do to the level: move, destroy, create.
    Named("Box")->GetComponent<TransformComponent>()->SetPosition(-10, -10, 0);
    FactorySys::Instance()->DestroyEntity(Named("Crate"));
    FactorySys::Instance()->CreateEntity("Spawned");
    Frames(5);
    Chord({kF6});
    EXPECT_FALSE(g_playing);
    EXPECT_TRUE(m_editor->m_showProperties);
    // The text covers the whole level, so one comparison shows that Box is back in place, Crate
    // exists again and Spawned is gone.
    EXPECT_EQ(LevelFile(), before);
    EXPECT_EQ(GraphicsSys::Instance()->ActiveCamera(), m_editor->EditorCamera());
    EXPECT_FALSE(m_editor->HasUnsavedChanges());
}

// Starts with the game already playing, so F6 has to bring the level back although no F5 came
// before it.
class LevelEditorPlayingTest : public LevelEditorTest
{
protected:
    bool StartInEditor() const override { return false; }
};

TEST_F(LevelEditorPlayingTest, F6StopsTheGameStartedAtStartUpAndTheLevelComesBackFromItsFile)
{
    ASSERT_TRUE(g_playing);
    Named("Box")->GetComponent<TransformComponent>()->SetPosition(-10, -10, 0);
    Frames(4);
    Chord({kF6});
    EXPECT_FALSE(g_playing);
    ExpectAt(PositionOf("Box"), 300, 0, 0);
    EXPECT_EQ(m_editor->LevelFile(), kLevel);
    // Bringing the level back must not leave a step that undo could take.
    EXPECT_FALSE(m_editor->History().CanUndo());

    // Gives the key cool-down time to run out before F5 follows F6.
    Settle();
    Chord({kF5});
    EXPECT_TRUE(g_playing);
}

// ---------------------------------------------------------------------------------------
// Undo and redo

TEST_F(LevelEditorTest, UndoAndRedoWalkThroughEveryKindOfChange)
{
    const std::string loaded = LevelFile();
    // states[0] is the level as loaded, and step() appends the text after each change. The history
    // must hold one entry for each state after the first, so a change that splits into two
    // entries, or leaves none, breaks the count.
    std::vector<std::string> states{loaded};
    auto step = [&] { states.push_back(LevelFile()); };

    Click(300, 0); // select Box; no change
    EXPECT_FALSE(m_editor->History().CanUndo());
    Key(VK_RIGHT, true);
    Frames(2);
    Key(VK_RIGHT, false);
    Frames(1);
    step(); // moved by two units in one step
    MouseToWorld(300, 0);
    Key(VK_SHIFT, true);
    Button(MouseButton::Left, true);
    Frames(1);
    MouseToWorld(95, -33);
    Frames(2);
    Button(MouseButton::Left, false);
    Key(VK_SHIFT, false);
    Frames(1);
    step(); // snapped drag
    Chord({VK_CONTROL, 'C'});
    Chord({VK_CONTROL, 'V'});
    step(); // paste
    Chord({VK_CONTROL, 'D'});
    step(); // duplicate
    m_editor->InsertEntity();
    Frames(1);
    step(); // insert
    Click(300, 200);
    Chord({VK_DELETE});
    Settle();
    step(); // delete
    // These two edits bypass the editor's own operations, so it has to notice them by itself, and
    // together they make one history entry.
    Named("Low")->GetComponent<TransformComponent>()->m_scale = {10, 20, 1};
    Named("High")->AddChild(Named("Plain"));
    Click(-300, 250); // a property edit and a new parent, made while the user clicks
    step();

    ASSERT_EQ(m_editor->History().UndoCount(), states.size() - 1);
    // Undoing from state i must give state i - 1, down to the loaded text at index 0.
    for (size_t i = states.size() - 1; i > 0; --i)
    {
        Chord({VK_CONTROL, 'Z'});
        EXPECT_EQ(LevelFile(), states[i - 1]) << "undo to state " << i - 1;
    }
    EXPECT_EQ(LevelFile(), loaded);
    EXPECT_FALSE(m_editor->HasUnsavedChanges());
    for (size_t i = 1; i < states.size(); ++i)
    {
        // Both redo shortcuts get their turn: odd states use Ctrl+Y, even ones Ctrl+Shift+Z.
        if (i % 2)
            Chord({VK_CONTROL, 'Y'});
        else
            Chord({VK_CONTROL, VK_SHIFT, 'Z'});
        EXPECT_EQ(LevelFile(), states[i]) << "redo to state " << i;
    }
    // The redone changes are unsaved, yet with false the level is opened without asking. Opening
    // empties the history in both directions.
    m_editor->OpenLevel(kLevel, false);
    EXPECT_FALSE(m_editor->History().CanUndo());
    EXPECT_FALSE(m_editor->History().CanRedo());
}

TEST_F(LevelEditorTest, TheSelectedSpriteAnimatingAndWhatTheFirstDrawPutsRightAreNoChanges)
{
    test::WriteSheet(*m_assets, "Spin", 4, 1, 8, {test::kRed, test::kGreen, test::kBlue, test::kWhite});
    test::WriteAnimation(*m_assets, "Spin", "Spin", {{0, 0, 4, 1}, {1, 0, 4, 1}, {2, 0, 4, 1}, {3, 0, 4, 1}});
    ResourceManager::Instance()->ReloadSprites();
    ResourceManager::Instance()->ReloadAnimations();
    std::string level = ReadFile(kLevel);
    const std::string low =
        "<texture layer=\"10\" curr_anim=\"0\" curr_sprite=\"0\" time_per_frame=\"0.200000003\" "
        "animating=\"false\"";
    // Checked first because replace throws std::out_of_range when the text was not found and the
    // position is npos.
    ASSERT_NE(level.find(low), std::string::npos);
    level.replace(
        level.find(low), low.size(),
        "<texture layer=\"10\" curr_anim=\"0\" curr_sprite=\"0\" time_per_frame=\"0.1\" animating=\"true\"");
    // Replacing zero characters inserts. The first closing tag must be that of Low, which the
    // check for one animation further down confirms.
    level.replace(level.find("</texture>"), 0, "<anim0 animationName=\"Spin\" />");
    // An animation past the end, which the first draw puts back to 0: part of the level as opened.
    const std::string high = "<texture layer=\"20\" curr_anim=\"0\" curr_sprite=\"0\"";
    ASSERT_NE(level.find(high), std::string::npos);
    level.replace(level.find(high), high.size(), "<texture layer=\"20\" curr_anim=\"3\" curr_sprite=\"0\"");
    // The search starts at layer 20, so the animation goes into High's sprite and not into Low's.
    // With one animation, index 3 is out of range and 0 is the valid one.
    level.replace(level.find("</texture>", level.find("layer=\"20\"")), 0,
                  "<anim0 animationName=\"Spin\" />");
    m_assets->Write("Assets/Data/Levels/Anim.xml", level);
    m_editor->OpenLevel("Assets/Data/Levels/Anim.xml", false);

    Select("Low");
    for (int i = 0; i < 5; ++i)
        Click(-300, 250 - i); // clicks on nothing, while the frames go by
    const auto* sprite = Named("Low")->GetComponent<SpriteComponent>();
    ASSERT_EQ(sprite->m_animations.size(), 1u);
    // The clicks on nothing emptied the selection, so Low is selected again to animate while
    // selected.
    Select("Low");
    Frames(3);
    Click(-300, 250);
    EXPECT_NE(sprite->m_currSprite, 0u) << "the sprite did not animate";
    EXPECT_EQ(Named("High")->GetComponent<SpriteComponent>()->m_currAnim, 0u);
    EXPECT_FALSE(m_editor->History().CanUndo());
    EXPECT_FALSE(m_editor->HasUnsavedChanges());
}

// ---------------------------------------------------------------------------------------
// Unsaved changes

TEST_F(LevelEditorTest, ReplacingTheLevelWithUnsavedChangesAsksFirst)
{
    m_editor->InsertEntity();
    Frames(1);
    ASSERT_TRUE(m_editor->HasUnsavedChanges());
    Chord({VK_CONTROL, 'N'});
    EXPECT_TRUE(Shown(Popup::UnsavedChanges));
    EXPECT_NE(Named("Box"), nullptr);

    m_editor->AnswerUnsavedChanges(PopupButton::Cancel);
    EXPECT_NE(Named("Box"), nullptr);

    // Cancel dropped the first request, so the level has to be asked for again before Discard can
    // let it through.
    m_editor->NewLevel();
    m_editor->AnswerUnsavedChanges(PopupButton::Discard);
    EXPECT_EQ(Named("Box"), nullptr);
    // A new level is not empty: it holds one entity, the level camera.
    ASSERT_EQ(FactorySys::Instance()->m_entities.size(), 1u);
    EXPECT_EQ(FactorySys::Instance()->m_entities.front()->m_name, "Camera");
    EXPECT_TRUE(m_editor->LevelFile().empty());
}

TEST_F(LevelEditorTest, SaveInTheUnsavedChangesQuestionSavesThenGoesOn)
{
    m_editor->InsertEntity();
    Frames(1);
    m_editor->NewLevel();
    // Save writes the old level first and then carries out the waiting request, so Box is gone
    // while the inserted entity is in the player's copy.
    m_editor->AnswerUnsavedChanges(PopupButton::Save);
    EXPECT_EQ(Named("Box"), nullptr);
    EXPECT_NE(
        ReadFile((m_assets->UserData() / "Data/Levels/EditorTest.xml").string()).find("name=\"Entity\""),
        std::string::npos);
}

TEST_F(LevelEditorTest, ClosingTheWindowWithUnsavedChangesAsksFirst)
{
    m_editor->InsertEntity();
    Frames(1);
    // The message alone must not end the program; g_running stays true until the question is
    // answered.
    platform::PostWindowMessage(platform::WindowMessage::Of(platform::MessageKind::Destroy));
    Frames(2);
    EXPECT_TRUE(g_running);
    EXPECT_TRUE(Shown(Popup::UnsavedChanges));
    m_editor->AnswerUnsavedChanges(PopupButton::Discard);
    EXPECT_FALSE(g_running);
}

// ---------------------------------------------------------------------------------------
// Resources

TEST_F(LevelEditorTest, RemovingAnArchetypeMovesItsFileToTheTrash)
{
    const std::string archetype = R"(<?xml version="1.0"?>
<archetype>
	<archetype_ID name="Rock" player="false" tag="None" persistant="false" />
</archetype>
)";
    const fs::path user = m_assets->UserData();
    // Two rounds with the same name: the first file goes to the trash as Rock.xml, and the second
    // becomes Rock(1).xml instead of overwriting it.
    for (int i = 0; i < 2; ++i)
    {
        m_assets->Write("user/data/tolvara/Archetypes/Rock.xml", archetype);
        ResourceManager::Instance()->ReloadArchetypes();
        ASSERT_TRUE(ResourceManager::Instance()->Archetypes().count("Rock"));
        EXPECT_TRUE(m_editor->RemoveResource(ResourceKind::Archetype, "Rock"));
        EXPECT_FALSE(ResourceManager::Instance()->Archetypes().count("Rock"));
        EXPECT_FALSE(fs::exists(user / "Archetypes/Rock.xml"));
    }
    EXPECT_EQ(ReadFile((user / ".trash/Rock.xml").string()), archetype);
    EXPECT_EQ(ReadFile((user / ".trash/Rock(1).xml").string()), archetype);
    EXPECT_FALSE(m_editor->RemoveResource(ResourceKind::Archetype, "Rock"));

    // One that came with the game stays where it is.
    m_assets->Write("Assets/Archetypes/Rock.xml", archetype);
    ResourceManager::Instance()->ReloadArchetypes();
    EXPECT_FALSE(m_editor->RemoveResource(ResourceKind::Archetype, "Rock"));
    EXPECT_TRUE(ResourceManager::Instance()->Archetypes().count("Rock"));
    EXPECT_TRUE(fs::exists(m_assets->Root() / "Assets/Archetypes/Rock.xml"));
}

TEST_F(LevelEditorTest, DontAskAgainSkipsTheDeleteQuestion)
{
    m_assets->Write("user/data/tolvara/Archetypes/Rock.xml",
                    "<archetype><archetype_ID name=\"Rock\"/></archetype>");
    ResourceManager::Instance()->ReloadArchetypes();
    m_editor->SetHighlightedResource(ResourceKind::Archetype, "Rock");
    m_editor->RequestRemoveResource(ResourceKind::Archetype);
    EXPECT_TRUE(Shown(Popup::DeleteResource));
    EXPECT_TRUE(ResourceManager::Instance()->Archetypes().count("Rock"));

    // With the flag set, the same request removes the archetype at once, and its file still goes
    // to the trash.
    m_editor->Popups().m_dontAskDelete = true;
    m_editor->RequestRemoveResource(ResourceKind::Archetype);
    EXPECT_FALSE(ResourceManager::Instance()->Archetypes().count("Rock"));
    EXPECT_TRUE(fs::exists(m_assets->UserData() / ".trash/Rock.xml"));
}
