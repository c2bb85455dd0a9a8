// Sessions a level designer runs through the editor's window: what a click grabs, what
// play sees of keys typed while editing, what undo gives back, what families do when
// copied, and what survives the program being ended from outside.
#include "app/WinSys.h"
#include "core/Globals.h"
#include "core/UserPaths.h"
#include "editor/EditorWorld.h"
#include "editor/Picking.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/GraphicsWorld.h"
#include "graphics/SpriteComponent.h"
#include "platform/Keyboard.h"
#include "platform/MessageQueue.h"
#include "platform/Termination.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "resources/ResourceManager.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace fs = std::filesystem;
using platform::MouseButton;

namespace
{
// Starts play; F6 stops it.
constexpr int kF5 = FunctionKey(5);

size_t EntityCount()
{
    return FactorySys::Instance()->m_entities.size();
}
} // namespace

class EditorSessionTest : public test::EditorWorld
{
protected:
    // Gives a name even without a selection, so that a failed comparison prints "(none)" instead
    // of reading through a null pointer.
    std::string SelectedName() const
    {
        return m_editor->Selected() ? m_editor->Selected()->m_name : "(none)";
    }
    void OpenFamilies()
    {
        m_editor->OpenLevel(kFamiliesLevel, false);
        // Everything between the hierarchy and the properties.
        m_editor->EditorCamera()->m_Scale = 2.0f;
        // Changing m_Scale does not reach the projection by itself; it is recomputed here, before
        // a frame is drawn and a pointer position worked out. The scale is in units per pixel, so
        // 2 shows twice as much of the level.
        GraphicsSys::Instance()->UpdateProjection();
        Frames(1);
    }
    // Drags as a hand would: the pointer arrives, the button goes down, the pointer passes the
    // middle, then the end, and lets go, with a frame between the steps so that the editor sees
    // movement while the button is held. Positions are in world units.
    void DragFromTo(Vec2 from, Vec2 to)
    {
        MouseToWorld(from.x, from.y);
        Frames(1);
        Button(MouseButton::Left, true);
        Frames(1);
        MouseToWorld((from.x + to.x) / 2, (from.y + to.y) / 2);
        Frames(1);
        MouseToWorld(to.x, to.y);
        Frames(1);
        Button(MouseButton::Left, false);
        Frames(2);
    }
    // Keeps the order of the list, so the tests can check the order of a selection too.
    std::vector<std::string> NamesOf(const std::vector<Entity*>& entities) const
    {
        std::vector<std::string> names;
        for (const Entity* entity : entities)
            names.push_back(entity->m_name);
        return names;
    }
};

// ---------------------------------------------------------------------------------------
// Play starts without stale key presses

TEST_F(EditorSessionTest, KeysTypedWhileEditingAreNotPressesWhenPlayBegins)
{
    // Keys typed at the editor that a game script could also ask for once play runs.
    const int keys[] = {'0', '7', '8', '9', 'C', 'X', 'I', VK_ESCAPE, VK_SPACE};
    for (int vk : keys)
        Chord({vk});
    Settle();
    Chord({kF5});
    ASSERT_TRUE(g_playing);
    for (int vk : keys)
        EXPECT_EQ(GetAsyncKeyState(vk), 0) << "key " << vk << " seen as pressed by play";
    // A key still held is still held.
    platform::SetKeyDown(VK_RIGHT, true);
    // Forgets the "pressed since last asked" marks alone; the high bit, 0x8000, tells whether a
    // key is down now and must stay.
    platform::ForgetKeyPresses();
    EXPECT_NE(GetAsyncKeyState(VK_RIGHT) & 0x8000, 0);
}

// ---------------------------------------------------------------------------------------
// What a click grabs

TEST_F(EditorSessionTest, AClickPicksWhatIsDrawnThereBeforeWhatIsNot)
{
    OpenFamilies();
    // The expected picks follow an order: drawn sprites first, then undrawn things such as the
    // disabled panel, then the background.
    struct Case
    {
        Vec2 at;
        const char* picked;
    } const cases[] = {
        {{0, 0}, "Player"},      // not the disabled panel over it, not the background
        {{-400, 0}, "Boar"},     // not the level camera, first in the list
        {{200, 200}, "Panel"},   // where nothing drawn is: the disabled panel
        {{600, 330}, "Sky"},     // then the background
        {{364, -200}, "Ground"}, // a tile grabs its family
    };
    for (const Case& c : cases)
    {
        // Escape empties the selection, so a click that picks nothing cannot pass on the strength
        // of the case before.
        Chord({VK_ESCAPE});
        Click(c.at.x, c.at.y);
        EXPECT_EQ(SelectedName(), c.picked) << "click at " << c.at.x << ", " << c.at.y;
    }
    // Tab still reaches what lies under the pointer, one tile alone among them.
    Chord({VK_ESCAPE});
    Click(364, -200);
    std::vector<std::string> cycle;
    // One Tab for each thing under the pointer goes once round the whole cycle.
    for (size_t i = 0; i < m_editor->UnderCursor().size(); ++i)
    {
        Chord({VK_TAB});
        cycle.push_back(SelectedName());
    }
    EXPECT_NE(std::find(cycle.begin(), cycle.end(), "Tile(0)"), cycle.end());
}

TEST_F(EditorSessionTest, TapsAndClicksShorterThanAFrameAreSeen)
{
    OpenFamilies();
    MouseToWorld(0, 0);
    Frames(1);
    // Press and release both come before the next frame. Looking at the button's state once per
    // frame would find it up and miss the click, so the events themselves must be kept.
    Button(MouseButton::Left, true);
    Button(MouseButton::Left, false);
    Frames(2);
    EXPECT_EQ(SelectedName(), "Player");
    Key(VK_CONTROL, true);
    // The same for keys: Ctrl and D are both up again when the frame runs, yet the command must
    // see them as held together.
    Key('D', true);
    Key('D', false);
    Key(VK_CONTROL, false);
    Frames(2);
    EXPECT_NE(Named("Player(0)"), nullptr) << "Ctrl+D tapped within a frame";
}

TEST_F(EditorSessionTest, ADragFromTheVisiblePlayerMovesThePlayerAndNothingElse)
{
    OpenFamilies();
    const std::string before = LevelFile();
    DragFromTo({0, 0}, {40, 24});
    EXPECT_EQ(SelectedName(), "Player");
    EXPECT_EQ(PositionOf("Player").x, 40.0f);
    EXPECT_EQ(PositionOf("Player").y, 24.0f);
    // The panel and the background began at x 0, the camera and the boar at -400. The first two
    // lie under the point where the drag began, so they are the likeliest to be taken along.
    for (const char* still : {"Panel", "Sky", "Camera", "Boar"})
        EXPECT_EQ(PositionOf(still).x,
                  Named(still) == Named("Panel") || Named(still) == Named("Sky") ? 0.0f : -400.0f)
            << still;
}

TEST_F(EditorSessionTest, ADragFromABackgroundDrawsAMarqueeAndLeavesTheBackground)
{
    OpenFamilies();
    // The rectangle closes round x -400, y 0, where both the boar and the level camera stand; the
    // marquee takes the boar and neither the camera nor the background it was started on.
    DragFromTo({-600, -150}, {-300, 150});
    EXPECT_EQ(PositionOf("Sky").x, 0.0f);
    EXPECT_EQ(NamesOf(m_editor->Selection()), (std::vector<std::string>{"Boar"}));
}

TEST_F(EditorSessionTest, AFamilyWithoutASpriteIsGrabbedOutlinedAndMovedWhole)
{
    OpenFamilies();
    // Ground has no sprite, so its box is the union of its tiles: two of 64 units, centred at x
    // 300 and 364 and y -200, give 268 to 396 and -232 to -168.
    const std::optional<picking::Box> box = picking::PickBox(*Named("Ground"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->min.x, 268.0f);
    EXPECT_EQ(box->max.x, 396.0f);
    EXPECT_EQ(box->min.y, -232.0f);
    EXPECT_EQ(box->max.y, -168.0f);

    // Starts on the second tile and moves by 32 in x and y. The parent goes from 300 to 332 and
    // the tiles with it, to 332 and 396: they shift once, not once for themselves and again for
    // the parent.
    DragFromTo({370, -190}, {402, -158});
    EXPECT_EQ(SelectedName(), "Ground");
    EXPECT_EQ(PositionOf("Ground").x, 332.0f);
    EXPECT_EQ(PositionOf("Tile").x, 332.0f);
    EXPECT_EQ(PositionOf("Tile(0)").x, 396.0f);
    EXPECT_EQ(PositionOf("Tile(0)").y, -168.0f);
}

TEST_F(EditorSessionTest, HiddenAndLockedLayersTakeNoClicks)
{
    OpenFamilies();
    // Layer 40 holds the player and layer 2 the background. A click passes through a locked or
    // hidden layer to the next candidate, here the panel.
    m_editor->SetLayerLocked(40, true);
    Click(0, 0);
    EXPECT_EQ(SelectedName(), "Panel") << "the player's layer is locked";
    m_editor->SetLayerLocked(40, false);
    m_editor->SetLayerHidden(2, true);
    Chord({VK_ESCAPE});
    Click(600, 330);
    EXPECT_EQ(SelectedName(), "(none)") << "the background's layer is hidden";
}

// ---------------------------------------------------------------------------------------
// Drags and nudges stay on whole units

TEST_F(EditorSessionTest, DragsAtAnyZoomMoveByWholeUnits)
{
    // At 1.37 units per pixel, whole pixels fall on fractions of a unit, so the unrounded drag
    // would leave the box between units.
    m_editor->EditorCamera()->m_Scale = 1.37f;
    GraphicsSys::Instance()->UpdateProjection();
    DragFromTo({300, 0}, {333.3f, -41.7f});
    ASSERT_EQ(SelectedName(), "Box");
    const Vec3 at = PositionOf("Box");
    // Shows that the box moved at all; a drag that did nothing would pass the rounding checks
    // below.
    EXPECT_NE(at.x, 300.0f);
    EXPECT_EQ(at.x, std::round(at.x));
    EXPECT_EQ(at.y, std::round(at.y));
    // Whole positions are written without decimals, so a ".0000" in the file would mean that a
    // fraction, or a float format, got through.
    EXPECT_EQ(LevelFile().find(".0000"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Undo and redo give back the names they recorded

TEST_F(EditorSessionTest, UndoAndRedoGiveBackTheNamesAndTheFileByteForByte)
{
    m_editor->Select(Named("Box"));
    Frames(1);
    Chord({VK_CONTROL, 'C'});
    // The level as text after each step, with the starting state first: 1 + 3 pastes + 1 delete +
    // 6 nudges = 11 states, joined by 10 steps.
    std::vector<std::string> states{LevelFile()};
    for (int i = 0; i < 3; ++i)
    {
        Chord({VK_CONTROL, 'V'});
        states.push_back(LevelFile());
    }
    // Box, Box(0), Box(1), Box(2): the first paste goes, so the others keep names with gaps.
    ASSERT_TRUE(m_editor->DeleteEntity(Named("Box(0)"), true));
    Frames(1);
    states.push_back(LevelFile());
    for (int i = 0; i < 6; ++i)
    {
        m_editor->Select(Named("Box(2)"));
        // The key goes down and up in frames of its own, so the six nudges are recorded as six
        // steps.
        Key(VK_UP, true);
        Frames(1);
        Key(VK_UP, false);
        Frames(1);
        states.push_back(LevelFile());
    }
    ASSERT_EQ(states.size(), 11u);
    ASSERT_EQ(m_editor->History().UndoCount(), 10u) << "ten steps to undo and redo";
    // Undoing from state i must give state i - 1, from 10 down to 0. The whole file is compared,
    // so a changed name or order of entities fails just as a wrong position does.
    for (size_t i = states.size() - 1; i > 0; --i)
    {
        Chord({VK_CONTROL, 'Z'});
        ASSERT_EQ(LevelFile(), states[i - 1]) << "undo to state " << i - 1;
    }
    for (size_t i = 1; i < states.size(); ++i)
    {
        Chord({VK_CONTROL, 'Y'});
        ASSERT_EQ(LevelFile(), states[i]) << "redo to state " << i;
    }
    EXPECT_NE(Named("Box(2)"), nullptr);
    EXPECT_EQ(Named("Box(0)"), nullptr);
    // New names go on after the recorded ones.
    Chord({VK_CONTROL, 'V'});
    // Box(0) is free again but is not reused: the new name comes after the highest one recorded.
    EXPECT_EQ(SelectedName(), "Box(3)");
}

// Deleting Box(0) leaves Box and Box(1). Making the level anew while numbering the names would
// turn Box(1) into Box(0), which the comparison of the files would show.
TEST_F(EditorSessionTest, StoppingPlayGivesBackTheNamesToo)
{
    m_editor->Select(Named("Box"));
    Frames(1);
    Chord({VK_CONTROL, 'C'});
    Chord({VK_CONTROL, 'V'});
    Chord({VK_CONTROL, 'V'});
    ASSERT_TRUE(m_editor->DeleteEntity(Named("Box(0)"), true));
    Frames(1);
    const std::string before = LevelFile();
    Settle();
    Chord({kF5});
    Frames(3);
    Chord({FunctionKey(6)});
    EXPECT_EQ(LevelFile(), before);
}

// ---------------------------------------------------------------------------------------
// A family goes with its selected ancestor only

TEST_F(EditorSessionTest, SelectAllThenDuplicateOrCopyAndPasteDoublesTheLevelExactly)
{
    OpenFamilies();
    // Counted before anything is copied; the later checks are multiples of this number.
    const size_t count = EntityCount();
    Chord({VK_CONTROL, 'A'});
    ASSERT_EQ(m_editor->Selection().size(), count);
    Chord({VK_CONTROL, 'D'});
    // With everything selected, a child could be copied twice, once with its parent and once for
    // itself; the total would then be above twice the count.
    EXPECT_EQ(EntityCount(), 2 * count);
    // Three entities (two tiles and a badge) are children. They are copied with their parents but
    // are not part of the new selection, which holds the copied roots.
    EXPECT_EQ(m_editor->Selection().size(), count - 3) << "the tiles and the badge come with their parents";
    for (const auto& entity : FactorySys::Instance()->m_entities)
        if (entity->m_name.rfind("Tile", 0) == 0 || entity->m_name.rfind("Badge", 0) == 0)
            EXPECT_NE(entity->m_parent, nullptr) << entity->m_name << " came unattached";

    // Opened afresh, so that copy and paste starts from the original count instead of the doubled
    // level.
    m_editor->OpenLevel(kFamiliesLevel, false);
    Frames(1);
    Chord({VK_CONTROL, 'A'});
    Chord({VK_CONTROL, 'C'});
    Chord({VK_CONTROL, 'V'});
    EXPECT_EQ(EntityCount(), 2 * count);
}

// Roots drops an entity if an ancestor at any height is in the list, even when the parent between
// them is not. What is left keeps its order, and an entity listed twice comes out once.
TEST(SelectionRoots, AnEntityWhoseAncestorIsSelectedGoesWithItOnly)
{
    Entity grandparent(false, "G"), parent(false, "P"), child(false, "C"), other(false, "O");
    grandparent.AddChild(&parent);
    parent.AddChild(&child);
    using List = std::vector<Entity*>;
    EXPECT_EQ(picking::Roots({&child, &grandparent, &other}), (List{&grandparent, &other}));
    EXPECT_EQ(picking::Roots({&child, &parent}), (List{&parent}));
    EXPECT_EQ(picking::Roots({&child, &other, &child}), (List{&child, &other}));
    // The links are undone while the four locals are alive; they are destroyed in reverse order,
    // so the child goes before its parent.
    parent.RemoveChild(&child);
    grandparent.RemoveChild(&parent);
}

// ---------------------------------------------------------------------------------------
// Windows

TEST_F(EditorSessionTest, TheLevelFilesHeaderOpenedByCtrlOCanBeClosedAgain)
{
    Chord({VK_CONTROL, 'O'});
    Frames(1);
    ImGuiWindow* window = ImGui::FindWindowByName("Resource Manager");
    ASSERT_NE(window, nullptr);
    // The header's open state is kept in the window's storage under this ID, with 1 for open and 0
    // for closed.
    const ImGuiID header = window->GetID("Level Files");
    EXPECT_EQ(window->StateStorage.GetInt(header, 0), 1) << "Ctrl+O opens it";
    window->StateStorage.SetInt(header, 0); // what a click on the header does
    // Several frames, because an "open it" request that was kept after the first would force the
    // header open again here.
    Frames(3);
    EXPECT_EQ(window->StateStorage.GetInt(header, 0), 0);
}

TEST_F(EditorSessionTest, ANewEntityIsSelectedAndTheHierarchySelectsSeveral)
{
    Entity* inserted = m_editor->InsertEntity();
    EXPECT_EQ(m_editor->Selected(), inserted);
    EXPECT_EQ(m_editor->Selection(), std::vector<Entity*>{inserted});

    // The list in the order the hierarchy shows it; a range is taken from this order, not from the
    // order in the level.
    const std::vector<Entity*> shown{Named("Camera"), Named("Low"), Named("High"), Named("Plain"),
                                     Named("Box")};
    m_editor->Select(Named("Low"));
    // The range runs from the entity selected before, Low, to the one given, with both ends
    // included.
    m_editor->SelectRange(Named("Plain"), shown);
    EXPECT_EQ(NamesOf(m_editor->Selection()), (std::vector<std::string>{"Low", "High", "Plain"}));
    // Toggling removes High, which was selected, and adds Box, which was not. The one added last
    // goes to the end and becomes the main selection.
    m_editor->ToggleSelected(Named("High"));
    m_editor->ToggleSelected(Named("Box"));
    EXPECT_EQ(NamesOf(m_editor->Selection()), (std::vector<std::string>{"Low", "Plain", "Box"}));
    EXPECT_EQ(SelectedName(), "Box");
    Frames(1);
    EXPECT_EQ(m_editor->Selection().size(), 3u) << "the frame keeps the selection";
}

TEST_F(EditorSessionTest, TheWheelZoomsAboutThePointerAndFFramesTheSelection)
{
    MouseToWorld(300, 200);
    Frames(1);
    // One notch at a time, so an error in holding the point under the pointer would add up over
    // five steps.
    for (int i = 0; i < 5; ++i)
        Wheel(-1);
    const Camera* camera = m_editor->EditorCamera();
    ASSERT_NEAR(camera->m_Scale, 1.5f, 1e-5f);
    // The world point under the unmoved pointer stays the same within a unit while the scale
    // changes, which means the camera itself had to move.
    EXPECT_NEAR(m_editor->MouseWorld().x, 300.0f, 1.0f);
    EXPECT_NEAR(m_editor->MouseWorld().y, 200.0f, 1.0f);

    m_editor->Select(Named("Crate"));
    Frames(1);
    Chord({'F'});
    // The crate in the middle of what the side panels leave free, filling its height.
    const float left = m_editor->m_hierarchyWindow.Width();
    const float right = camera->m_width - m_editor->m_propertiesPanel.Width();
    ASSERT_GT(left, 0.0f);
    ASSERT_LT(right, camera->m_width);
    // From world to pixel: the distance from the camera, divided by units per pixel, counted from
    // the middle of the window.
    const float pixelX = (300.0f - camera->Position().x) / camera->m_Scale + camera->m_width / 2;
    // The crate is centred between the two side panels, not in the window, so the camera stands
    // off to the side when the panels differ in width.
    EXPECT_NEAR(pixelX, (left + right) / 2, 0.5f);
    EXPECT_FLOAT_EQ(camera->Position().y, 200.0f);
    // The crate is 64 units and gets a fifth more as margin, 76.8 in all, fitted to the smaller
    // free side; with 600 pixels free that would be 76.8 / 600 = 0.128 units per pixel.
    EXPECT_FLOAT_EQ(camera->m_Scale, 64.0f * 1.2f / std::min(right - left, camera->m_height));
}

TEST_F(EditorSessionTest, TheGridFollowsTheSnapStep)
{
    m_editor->SetSnapStep(32);
    EXPECT_EQ(GraphicsSys::Instance()->GridStep(), 32.0f);
    m_editor->Select(Named("Box"));
    MouseToWorld(300, 0);
    Frames(1);
    // Shift stays down from before the press until after the release, so the drag ends on the snap
    // step rather than on whole units.
    Key(VK_SHIFT, true);
    Button(MouseButton::Left, true);
    Frames(1);
    MouseToWorld(250, 40);
    Frames(1);
    Button(MouseButton::Left, false);
    Key(VK_SHIFT, false);
    Frames(1);
    // The box would have come to (250, 40). The nearest multiples of 32 are 8 * 32 = 256 and 1 *
    // 32 = 32.
    EXPECT_EQ(PositionOf("Box").x, 256.0f);
    EXPECT_EQ(PositionOf("Box").y, 32.0f);
}

// ---------------------------------------------------------------------------------------
// Saving and being ended from outside

TEST_F(EditorSessionTest, AFailedSaveSaysWhyInTheWindowAndTheChangesStayUnsaved)
{
    m_editor->Select(Named("Box"));
    Key(VK_RIGHT, true);
    Frames(1);
    Key(VK_RIGHT, false);
    Frames(1);
    // The first save makes the player's copy of the shipped level; the next one goes to it.
    Chord({VK_CONTROL, 'S'});
    ASSERT_FALSE(m_editor->StatusLine().error) << m_editor->StatusLine().text;
    // Read after the first save, when the editor has moved on from the shipped file to the
    // player's copy.
    const std::string copy = m_editor->LevelFile();
    Key(VK_RIGHT, true);
    Frames(1);
    Key(VK_RIGHT, false);
    Frames(1);
    const std::string original = ReadFile(copy);
    // Takes the write permission from the copy, which makes the next save refuse it.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::group_read);
    Chord({VK_CONTROL, 'S'});
    EXPECT_TRUE(m_editor->StatusLine().error);
    EXPECT_NE(m_editor->StatusLine().text.find("read-only"), std::string::npos)
        << m_editor->StatusLine().text;
    // A failed save must not mark the level as saved, or it could be closed without a question and
    // the last nudge lost.
    EXPECT_TRUE(m_editor->HasUnsavedChanges());
    EXPECT_NE(platform::WindowTitle(WinSys::Instance()->m_hwnd).find("unsaved changes"), std::string::npos);
    EXPECT_EQ(ReadFile(copy), original);

    // Adds the one permission and keeps the others. The same save then succeeds, so the failure
    // left nothing behind that blocks it.
    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    Chord({VK_CONTROL, 'S'});
    EXPECT_FALSE(m_editor->StatusLine().error);
    EXPECT_FALSE(m_editor->HasUnsavedChanges());
}

TEST_F(EditorSessionTest, TerminationKeepsTheUnsavedLevelAndTheNextStartOffersIt)
{
    // The nudge takes the box from x 300 to 302, the value looked for in the recovery file and
    // again after the restart.
    m_editor->Select(Named("Box"));
    Key(VK_RIGHT, true);
    Frames(2);
    Key(VK_RIGHT, false);
    Frames(1);
    const std::string edited = LevelFile();
    m_editor->NewLevel(); // the question is open when the signal comes
    Frames(1);
    ASSERT_TRUE(m_editor->Popups().IsOpen(Popup::UnsavedChanges));
    // The signal arrives while a question is open. The frames after it have to end the run and
    // write the recovery file without waiting for an answer.
    std::raise(SIGTERM);
    Frames(2);
    EXPECT_FALSE(g_running) << "the program waits for an answer nobody gives";
    const std::string recovery = LevelEditor::RecoveryPath();
    ASSERT_TRUE(fs::exists(recovery));
    // Read takes a path below the temporary folder, so the recovery path is first made relative to
    // it.
    EXPECT_NE(m_assets->Read(fs::relative(recovery, m_assets->Root()).string()).find("x=\"302\""),
              std::string::npos);

    // The next start: asked, and opened as unsaved changes of the level's own file.
    RestartEngine();
    ASSERT_TRUE(m_editor->Popups().IsOpen(Popup::Recovery));
    m_editor->AnswerRecovery(PopupButton::Open);
    Frames(2);
    // The level goes by its own file name, not that of the recovery file, so a later save goes to
    // the right place.
    EXPECT_EQ(m_editor->LevelFile(), kLevel);
    EXPECT_TRUE(m_editor->HasUnsavedChanges());
    EXPECT_EQ(PositionOf("Box").x, 302.0f);
    // Once opened, the recovery file is gone and the next start has nothing to offer.
    EXPECT_FALSE(fs::exists(recovery));
    (void)edited;
}

// ---------------------------------------------------------------------------------------
// Painting

class EditorPaintTest : public EditorSessionTest
{
protected:
    void SetUp() override
    {
        // Goes first, as it sets up the temporary folder and the editor that the lines below use.
        EditorSessionTest::SetUp();
        m_assets->Write("Assets/Archetypes/Block.xml", R"(<?xml version="1.0"?>
<archetype>
	<archetype_ID name="Block" player="false" tag="None" persistant="false">
		<component comp_type="sprite">
			<enabled comp_enabled="true" />
			<texture layer="30" curr_anim="0" curr_sprite="0" time_per_frame="0.2" animating="false" repeat="true" flipped="false" onMask="false" custom_shade="false">
				<colour red="255" green="255" blue="255" alpha="255" />
			</texture>
		</component>
		<component comp_type="transform">
			<enabled comp_enabled="true" />
			<position x="0" y="0" z="0" />
			<rotation theta="0" />
			<scale x="64" y="64" />
			<immovable is_immovable="false" />
		</component>
	</archetype_ID>
</archetype>
)");
        // The archetype was written after the engine had started, so it is unknown until the list
        // is read again.
        ResourceManager::Instance()->ReloadArchetypes();
        ASSERT_TRUE(ResourceManager::Instance()->Archetypes().count("Block"));
        m_editor->SetPaintArchetype("Block");
    }
    // Left (or right) button held while the pointer walks from one point to another.
    void Stroke(MouseButton button, Vec2 from, Vec2 to, int steps = 8)
    {
        MouseToWorld(from.x, from.y);
        Frames(1);
        Button(button, true);
        // Runs from 0 to `steps` inclusive, so the last position is exactly `to`; equal ends give
        // a click on the spot. From -190 to 10 in 8 steps the pointer moves 25 units a frame, less
        // than a cell of 64, so no cell is jumped over.
        for (int i = 0; i <= steps; ++i)
        {
            MouseToWorld(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            Frames(1);
        }
        Button(button, false);
        Frames(2);
    }
    size_t Blocks() const
    {
        size_t count = 0;
        // Goes by the start of the name, so numbered copies count as well as the first block.
        for (const auto& entity : FactorySys::Instance()->m_entities)
            count += entity->m_name.rfind("Block", 0) == 0 ? 1 : 0;
        return count;
    }
};

TEST_F(EditorPaintTest, TheBrushStampsOnTheGridOnceACellAndAStrokeIsOneUndoStep)
{
    const std::string before = LevelFile();
    Chord({'B'});
    ASSERT_EQ(m_editor->CurrentTool(), LevelEditor::Tool::Brush);
    // Positions go to the nearest multiple of 64: -190 becomes -192, 10 becomes 0 and the height
    // -250 becomes -256.
    Stroke(MouseButton::Left, {-190, -250}, {10, -250});
    EXPECT_EQ(Blocks(), 4u); // -192, -128, -64, 0
    for (const auto& entity : FactorySys::Instance()->m_entities)
        if (entity->m_name.rfind("Block", 0) == 0)
        {
            const Vec3 at = entity->GetComponent<TransformComponent>()->GetPosition();
            // For a negative multiple fmod gives -0.0, which compares equal to 0.0.
            EXPECT_EQ(std::fmod(at.x, 64.0f), 0.0f);
            EXPECT_EQ(at.y, -256.0f);
        }
    Stroke(MouseButton::Left, {10, -250}, {-190, -250});
    EXPECT_EQ(Blocks(), 4u) << "painting over the blocks adds none";
    // The second stroke changed nothing, so it adds no step; a single undo then takes back the
    // four blocks together.
    EXPECT_EQ(m_editor->History().UndoCount(), 1u);
    Chord({VK_CONTROL, 'Z'});
    EXPECT_EQ(Blocks(), 0u);
    EXPECT_EQ(LevelFile(), before);
}

TEST_F(EditorPaintTest, TheFillCoversTheRectangleAndTheRightButtonErases)
{
    Chord({'U'});
    // The corners snap to -192 and -64 across and to -256 and -384 down: three columns by three
    // rows, nine blocks.
    Stroke(MouseButton::Left, {-190, -250}, {-70, -380});
    EXPECT_EQ(Blocks(), 9u);
    EXPECT_EQ(m_editor->History().UndoCount(), 1u);
    // Both ends are the same point, the middle block of the nine, so one block goes; the erasing
    // stroke is an undo step of its own.
    Stroke(MouseButton::Right, {-128, -320}, {-128, -320}, 1);
    EXPECT_EQ(Blocks(), 8u);
    EXPECT_EQ(m_editor->History().UndoCount(), 2u);
    // What is not drawn there is never erased: the camera, a background.
    Stroke(MouseButton::Right, {1000, 1000}, {1000, 1000}, 1);
    EXPECT_NE(Named("Camera"), nullptr);

    m_editor->SetSnapStep(1);
    // With a step of 1, a rectangle of 500 by 500 spans some 250,000 cells. The fill is turned
    // down as a whole: it returns 0, reports an error and places nothing.
    EXPECT_EQ(m_editor->FillRect({0, 0}, {500, 500}), 0u);
    EXPECT_TRUE(m_editor->StatusLine().error);
    EXPECT_EQ(Blocks(), 8u);
    Chord({VK_ESCAPE});
    EXPECT_EQ(m_editor->CurrentTool(), LevelEditor::Tool::Select);
}

TEST_F(EditorPaintTest, AFillLetGoOverAPanelEndsWhereTheViewLastSawIt)
{
    Chord({'U'});
    // From the view to over the properties panel on the right.
    Stroke(MouseButton::Left, {-190, -250}, {600, -250}, 40);
    // A lower bound, since the last column depends on where the panel begins; six blocks reach
    // from x -192 to 128.
    EXPECT_GE(Blocks(), 6u);
    // The release over the panel must reach ImGui too, or the button would seem held from then on.
    EXPECT_FALSE(ImGui::IsMouseDown(0));
}

TEST_F(EditorPaintTest, TheBrushPaintsASpriteOfAnAnimationOneFrameLarge)
{
    // Four frames side by side, 8 pixels each; a stamp the size of the whole sheet would be 32
    // wide instead of the 8 expected below.
    test::WriteSheet(*m_assets, "Spin", 4, 1, 8, {test::kRed, test::kGreen, test::kBlue, test::kWhite});
    test::WriteAnimation(*m_assets, "Spin", "Spin", {{0, 0, 4, 1}, {1, 0, 4, 1}});
    ResourceManager::Instance()->ReloadSprites();
    ResourceManager::Instance()->ReloadAnimations();
    m_editor->SetPaintSprite("Spin");
    // Choosing a sprite lets go of the archetype set in SetUp, so the brush has one thing to
    // paint; the count of blocks at the end confirms it.
    EXPECT_TRUE(m_editor->PaintArchetype().empty());
    Chord({'B'});
    Stroke(MouseButton::Left, {-190, -250}, {-70, -250});
    size_t sprites = 0;
    for (const auto& entity : FactorySys::Instance()->m_entities)
        if (entity->m_name.rfind("Spin", 0) == 0)
        {
            ++sprites;
            const auto* transform = entity->GetComponent<TransformComponent>();
            EXPECT_EQ(transform->m_scale.x, 8.0f);
            EXPECT_EQ(transform->m_scale.y, 8.0f);
            const auto* sprite = entity->GetComponent<SpriteComponent>();
            // Asserted before the first element is read, which would not exist if the animation
            // had not been attached.
            ASSERT_EQ(sprite->m_animations.size(), 1u);
            EXPECT_EQ(sprite->m_animations[0].m_name, "Spin");
        }
    EXPECT_EQ(sprites, 3u); // at -192, -128 and -64
    EXPECT_EQ(Blocks(), 0u);
}

TEST_F(EditorSessionTest, EachLevelKeepsItsViewAndTheRecentLevelsAreListed)
{
    // The same camera object serves both levels, so a level's view has to be put away on leaving
    // it and set again on return.
    Camera* camera = m_editor->EditorCamera();
    camera->m_Scale = 2.5f;
    camera->MoveTo(120, -40, 0);
    m_editor->OpenLevel(kFamiliesLevel, false);
    camera->m_Scale = 0.5f;
    m_editor->OpenLevel(kLevel, false);
    EXPECT_FLOAT_EQ(camera->m_Scale, 2.5f);
    EXPECT_FLOAT_EQ(camera->Position().x, 120.0f);
    EXPECT_FLOAT_EQ(camera->Position().y, -40.0f);
    m_editor->OpenLevel(kFamiliesLevel, false);
    EXPECT_FLOAT_EQ(camera->m_Scale, 0.5f);
    // The latest comes first, and a level opened more than once is listed once.
    EXPECT_EQ(m_editor->RecentFiles(), (std::vector<std::string>{kFamiliesLevel, kLevel}));
}
