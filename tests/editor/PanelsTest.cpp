/*
 * Tests the editor's panels mostly through their own methods, without mouse clicks on widgets:
 * properties, hierarchy, tag manager, overlay and resource window. The panels are members of the
 * running editor and act on its selection and on the entities in FactorySys. Frames are run where
 * a panel has to draw before its state changes or where a limit per frame applies. The last test
 * joins the operations into one path, from an empty level through play and saving to a reopened
 * file.
 */
#include "editor/EditorWorld.h"
#include "editor/ImGuiBinding.h"
#include "editor/properties/Sections.h"
#include "entities/ComponentRegistry.h"
#include "entities/EntityTags.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/GraphicsSys.h"
#include "graphics/GraphicsWorld.h"
#include "graphics/SpriteComponent.h"
#include "physics/RigidBody.h"
#include "resources/AnimationFile.h"
#include "resources/ResourceManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <imgui.h>
#include <map>

namespace
{
// Keeps the order of the list, so the tests can check order as well, and a failure prints names
// instead of pointers.
std::vector<std::string> NamesOf(const std::vector<Entity*>& entities)
{
    std::vector<std::string> names;
    for (const Entity* entity : entities)
        names.push_back(entity->m_name);
    return names;
}
} // namespace

class PanelsTest : public test::EditorWorld
{
protected:
    // Goes through FactorySys instead of InsertEntity, so the entity gets a transform but the
    // editor does not place it.
    Entity* Make(const std::string& name)
    {
        Entity* entity = FactorySys::Instance()->CreateEntity(name);
        entity->AddComponent(TransformComponent::kTypeName);
        return entity;
    }
};

TEST_F(PanelsTest, EveryRegisteredComponentAndScriptHasItsSection)
{
    // With an empty registry the loop below would check nothing and pass.
    ASSERT_FALSE(g_componentRegistry.empty());
    for (const auto& [typeName, prototype] : g_componentRegistry)
    {
        SCOPED_TRACE(typeName);
        // Entities hold a component under its prototype's own name ("collision mesh" makes
        // an "AABB collider").
        const SectionEntry* entry = FindSection(prototype->m_typeName.c_str());
        ASSERT_NE(entry, nullptr) << "no section for " << prototype->m_typeName;
        EXPECT_NE(entry->title, nullptr);
    }
}

TEST_F(PanelsTest, AddingToASelectionAddsToAllAndShowsOnePopupForTheFailures)
{
    Entity* a = Make("A");
    Entity* b = Make("B");
    Entity* c = Make("C");
    // B and C already have a body and A does not. The call must still reach A, although it reports
    // the failure of the others.
    b->AddComponent(RigidBody::kTypeName);
    c->AddComponent(RigidBody::kTypeName);
    const std::vector<Entity*> selection{a, b, c};
    EXPECT_EQ(PropertiesPanel::AddToAll(selection, RigidBody::kTypeName), Entity::kAlreadyPresent);
    for (Entity* entity : selection)
        EXPECT_NE(entity->GetComponent<RigidBody>(), nullptr) << entity->m_name;
    EXPECT_EQ(PropertiesPanel::AddToAll(selection, "no such thing"), Entity::kUnknownType);
    // Zero means that every entity in the list took the component.
    EXPECT_EQ(PropertiesPanel::AddToAll({Make("D")}, RigidBody::kTypeName), 0);

    m_editor->Select(a);
    PropertiesPanel& panel = m_editor->m_propertiesPanel;
    // Two requests for the same failure, as two failing entities would cause, lead to one popup.
    panel.RequestPopup(Entity::kAlreadyPresent);
    panel.RequestPopup(Entity::kAlreadyPresent);
    Frames(1);
    EXPECT_EQ(panel.OpenPopup(), Entity::kAlreadyPresent);
    EXPECT_STREQ(PropertiesPanel::PopupTitle(panel.OpenPopup()), "Component already exists");
    // A later failure of another kind is the one shown.
    panel.RequestPopup(Entity::kSecondCollider);
    Frames(2);
    EXPECT_STREQ(PropertiesPanel::PopupTitle(panel.OpenPopup()), "Another Collider already exists");
}

TEST_F(PanelsTest, SearchIgnoresCaseAndClearingBringsBackTheListAndDeselects)
{
    for (const char* name : {"SmallBox", "BOXES"})
        Make(name);
    HierarchyWindow& hierarchy = m_editor->m_hierarchyWindow;
    hierarchy.RunSearch("box");
    // Results follow the order of the entities: Box comes from the level, the other two were made
    // after it. Crate does not contain the text.
    ASSERT_TRUE(hierarchy.ShowingResults());
    // The level holds "Box" and "Crate".
    EXPECT_EQ(NamesOf(hierarchy.Results()), (std::vector<std::string>{"Box", "SmallBox", "BOXES"}));
    m_editor->Select(Named("Crate"));
    // Clearing also deselects, so Crate, selected just before, must be gone from the selection.
    hierarchy.ClearSearch(*m_editor);
    EXPECT_FALSE(hierarchy.ShowingResults());
    EXPECT_TRUE(hierarchy.Results().empty());
    EXPECT_EQ(m_editor->Selected(), nullptr);
    EXPECT_TRUE(m_editor->Selection().empty());

    // A found entity deleted later leaves the results.
    hierarchy.RunSearch("smallbox");
    ASSERT_EQ(hierarchy.Results().size(), 1u);
    m_editor->DeleteEntity(Named("SmallBox"), true);
    Frames(1);
    EXPECT_TRUE(hierarchy.Results().empty());
}

TEST_F(PanelsTest, RefreshSortsByNameIgnoringCase)
{
    auto& entities = FactorySys::Instance()->m_entities;
    // Removes the level's own entities, so the expected order holds just the three made here.
    entities.clear();
    for (const char* name : {"cherry", "apple", "Banana"})
        Make(name);
    // Comparing raw characters would put Banana first, since capitals come before small letters;
    // ignoring case puts it between apple and cherry.
    HierarchyWindow::SortByName(entities);
    std::vector<std::string> order;
    for (const auto& entity : entities)
        order.push_back(entity->m_name);
    EXPECT_EQ(order, (std::vector<std::string>{"apple", "Banana", "cherry"}));
}

TEST_F(PanelsTest, DroppingReparentsOncePerFrameButNotOntoTheCurrentParent)
{
    Entity* parent = Make("Parent");
    Entity* other = Make("Other");
    Entity* child = Make("Child");
    HierarchyWindow& hierarchy = m_editor->m_hierarchyWindow;
    m_editor->Select(child);
    // Drop moves the editor's selected entity, here child, below the given target. It returns true
    // when the parent changed.
    EXPECT_TRUE(hierarchy.Drop(*m_editor, parent));
    EXPECT_FALSE(hierarchy.Drop(*m_editor, other)) << "a second change in one frame";
    EXPECT_EQ(child->m_parent, parent);

    Frames(1); // a new frame
    EXPECT_FALSE(hierarchy.Drop(*m_editor, parent)) << "already its parent";
    EXPECT_FALSE(hierarchy.Drop(*m_editor, child)) << "onto itself";
    EXPECT_EQ(child->m_parent, parent);
    EXPECT_EQ(parent->m_children, (std::vector<Entity*>{child}));

    // Works in the same frame as the two refusals above, so a refused drop does not use up the
    // frame's one change.
    EXPECT_TRUE(hierarchy.Drop(*m_editor, nullptr)) << "empty space detaches";
    EXPECT_EQ(child->m_parent, nullptr);
    EXPECT_TRUE(parent->m_children.empty());
}

TEST_F(PanelsTest, TagManagerAddsRemovesByIdAndSavesTheTagFile)
{
    // The tag table is global, so it is emptied before tags are counted.
    ResetTagTable();
    TagManagerWindow& tags = m_editor->m_tagManagerWindow;
    EXPECT_TRUE(tags.AddTag("Enemy"));
    EXPECT_TRUE(tags.AddTag("Coin"));
    EXPECT_FALSE(tags.AddTag("Enemy"));
    EXPECT_FALSE(tags.AddTag(""));
    ASSERT_EQ(g_tags.size(), 2u);
    // The highlight holds the tag's id, not its name or its place in the list.
    tags.m_highlighted = g_tags.at("Enemy").id;
    tags.RemoveHighlighted();
    EXPECT_EQ(g_tags.count("Enemy"), 0u);
    EXPECT_EQ(g_tags.count("Coin"), 1u);

    // A tag file below what is a file, not a folder: the reason is told.
    m_assets->Write("not-a-folder", "");
    FactorySys::Instance()->m_tagFilePath = (m_assets->Root() / "not-a-folder/Tags.xml").string();
    EXPECT_FALSE(tags.Save());
    EXPECT_EQ(tags.SaveMessage().rfind("Tags not saved: ", 0), 0u) << tags.SaveMessage();
    // Longer than the prefix alone, so some reason follows it.
    EXPECT_GT(tags.SaveMessage().size(), std::string("Tags not saved: ").size());
    FactorySys::Instance()->m_tagFilePath = (m_assets->Root() / "Assets/Data/Tags.xml").string();
    ASSERT_TRUE(tags.Save());
    EXPECT_NE(tags.SaveMessage().find("Tags.xml"), std::string::npos);
    // Emptied again before loading, so Coin can come from nowhere but the file just saved.
    ResetTagTable();
    FactorySys::Instance()->LoadTags();
    EXPECT_EQ(g_tags.size(), 1u);
    EXPECT_EQ(g_tags.count("Coin"), 1u);
}

TEST_F(PanelsTest, TheOverlaySitsBesideTheHierarchyAndPlotsTheSystemTimes)
{
    // The first argument tells whether the hierarchy is shown: the overlay then starts at 256
    // instead of 10, to leave room for it.
    EXPECT_EQ(OverlayWindow::X(false, 1280.0f), 10.0f);
    EXPECT_EQ(OverlayWindow::X(true, 1280.0f), 256.0f);
    m_editor->m_showOverlay = true;
    // The plotted values are filled in while the overlay is drawn, so it needs frames first.
    Frames(2);
    const OverlayWindow& overlay = m_editor->m_overlayWindow;
    const std::map<std::string, double> times = m_engine->SystemTimes();
    ASSERT_EQ(overlay.Plotted().size(), times.size());
    ASSERT_FALSE(overlay.Names().empty());
    // The map is sorted by key, so the overlay's first name must be the alphabetically first
    // system.
    EXPECT_EQ(overlay.Names().front(), times.begin()->first);
}

class AnimationToolsTest : public PanelsTest
{
protected:
    void SetUp() override
    {
        // Must come first: it starts the engine and sets up the assets and editor used below. The
        // sheet is written after that start, which is why the sprites are reloaded.
        PanelsTest::SetUp();
        // One colour per cell: four columns, two rows.
        test::WriteSheet(*m_assets, "Sheet", 4, 2, 8,
                         {test::kRed, test::kGreen, test::kBlue, test::kWhite, test::kRed, test::kGreen,
                          test::kBlue, test::kWhite});
        ResourceManager::Instance()->ReloadSprites();
    }
    AnimationTools& Tools() { return m_editor->m_resourceWindow.Tools(); }
};

TEST_F(AnimationToolsTest, ANewAnimationIsBuiltFromCellsAndSavedAsAnAnimationResource)
{
    AnimationTools& tools = Tools();
    m_editor->m_showResources = true;
    tools.OpenSheet(*m_editor, "Sheet");
    tools.SaveNewAnimation(*m_editor);
    EXPECT_FALSE(tools.SaveDialog().IsOpen()) << "saving before \"New Animation\" does nothing";

    tools.NewAnimation(*m_editor);
    tools.SetSheetGrid(*m_editor, 4, 2);
    Animation& made = m_editor->m_newAnimation;
    EXPECT_EQ(made.m_sheetName, "Sheet");
    // Pressing a cell toggles it: (0, 0) and (1, 0) are added, then the second press takes (0, 0)
    // out again. What is left is column 1, row 0 of the 4 by 2 grid.
    for (auto [c, r] : {std::pair{0, 0}, {1, 0}, {0, 0}})
        tools.PressCell(made, c, r, tools.Columns(), tools.Rows());
    ASSERT_EQ(made.m_frames, (std::vector<AnimationFrame>{{1, 0, 4, 2}}));
    Frames(2); // the window and its grid draw

    tools.SaveNewAnimation(*m_editor);
    // Saving ends the building at once, even before a path has been chosen in the dialog.
    EXPECT_FALSE(tools.Creating());
    ASSERT_TRUE(tools.SaveDialog().IsOpen());
    std::filesystem::create_directories(m_assets->Root() / "Assets/Animations");
    const std::string path = (m_assets->Root() / "Assets/Animations/Made.xml").string();
    ASSERT_TRUE(tools.SaveChosen(path));
    // The resource takes its name from the file, Made.xml.
    const Animation saved = ResourceManager::Instance()->CopyAnimationResource("Made");
    EXPECT_EQ(saved.m_sheetName, "Sheet");
    EXPECT_EQ(saved.m_frames, (std::vector<AnimationFrame>{{1, 0, 4, 2}}));

    // A new grid empties the animation being built; closing the resource manager ends it.
    tools.NewAnimation(*m_editor);
    tools.PressCell(made, 2, 1, tools.Columns(), tools.Rows());
    // Out of range on both sides: 25 columns are cut to 20, and 0 rows are raised to 1.
    tools.SetSheetGrid(*m_editor, 25, 0);
    EXPECT_EQ(tools.Columns(), 20);
    EXPECT_EQ(tools.Rows(), 1);
    EXPECT_TRUE(made.m_frames.empty());
    // Puts a frame back in, so that the check after closing shows it being emptied.
    tools.PressCell(made, 0, 0, tools.Columns(), tools.Rows());
    m_editor->m_showResources = false;
    Frames(1);
    EXPECT_FALSE(m_editor->m_showSpritesheet);
    EXPECT_FALSE(tools.Creating());
    EXPECT_TRUE(made.m_frames.empty());
}

TEST_F(AnimationToolsTest, TheAnimationEditorWorksOnACopyAndPlacedArchetypesGoToTheCamera)
{
    test::WriteAnimation(*m_assets, "Walk", "Sheet", {{0, 0, 4, 2}, {3, 1, 4, 2}});
    ResourceManager::Instance()->ReloadAnimations();
    Tools().OpenAnimation(*m_editor, "Walk");
    ASSERT_TRUE(m_editor->m_showAnimationEditor);
    EXPECT_EQ(m_editor->m_editedAnimation.m_frames.size(), 2u);
    // Cell (0, 0) is already a frame of Walk, so the press removes it and leaves one of two. The
    // resource itself keeps both.
    Tools().PressCell(m_editor->m_editedAnimation, 0, 0, 4, 2);
    Frames(3);
    EXPECT_EQ(m_editor->m_editedAnimation.m_frames.size(), 1u);
    EXPECT_EQ(ResourceManager::Instance()->CopyAnimationResource("Walk").m_frames.size(), 2u);

    m_assets->Write("Assets/Archetypes/Rock.xml", R"(<?xml version="1.0"?>
<archetype>
	<archetype_ID name="Rock" player="false" tag="None" persistant="false">
		<component comp_type="transform">
			<enabled comp_enabled="true" />
			<position x="5" y="6" z="2" />
			<rotation theta="0" />
			<scale x="10" y="10" />
			<immovable is_immovable="false" />
		</component>
	</archetype_ID>
</archetype>
)");
    ResourceManager::Instance()->ReloadArchetypes();
    const size_t before = FactorySys::Instance()->m_entities.size();
    Entity* placed = m_editor->m_resourceWindow.PlaceArchetype(*m_editor, "Rock");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(FactorySys::Instance()->m_entities.size(), before + 1);
    // The archetype says (5, 6, 2). Placing it takes x and y from the camera but keeps its own z
    // of 2, so its depth is not lost.
    const Vec3 camera = m_editor->EditorCamera()->Position();
    const Vec3 at = placed->GetComponent<TransformComponent>()->GetPosition();
    EXPECT_FLOAT_EQ(at.x, camera.x);
    EXPECT_FLOAT_EQ(at.y, camera.y);
    EXPECT_FLOAT_EQ(at.z, 2.0f);
    EXPECT_EQ(m_editor->m_resourceWindow.PlaceArchetype(*m_editor, "NoSuchArchetype"), nullptr);
}

// A level made in the editor from nothing, through the panels' own operations, plays and
// comes back as it was, and saving it and the reopened file give the same bytes.
TEST_F(PanelsTest, ALevelBuiltFromNothingPlaysSavesAndReloadsIdentically)
{
    m_assets->Write("Assets/Archetypes/Ground.xml", R"(<?xml version="1.0"?>
<archetype>
	<archetype_ID name="Ground" player="false" tag="None" persistant="false">
		<component comp_type="transform">
			<enabled comp_enabled="true" />
			<position x="0" y="0" z="0" />
			<rotation theta="0" />
			<scale x="1024" y="64" />
			<immovable is_immovable="false" />
		</component>
		<component comp_type="rigidbody">
			<enabled comp_enabled="true" />
		</component>
		<component comp_type="AABB collider">
			<enabled comp_enabled="true" />
		</component>
	</archetype_ID>
</archetype>
)");
    ResourceManager::Instance()->ReloadArchetypes();
    m_editor->NewLevel();
    Frames(1);

    Entity* ground = m_editor->m_resourceWindow.PlaceArchetype(*m_editor, "Ground");
    ASSERT_NE(ground, nullptr);
    ground->GetComponent<TransformComponent>()->SetPosition(0.0f, -200.0f, 0.0f);
    // Inserts an entity as the editor does, then adds the components one by one, each of which
    // must succeed. The position is set at the end because InsertEntity puts the entity at the
    // camera.
    auto make = [&](const char* name, std::initializer_list<const char*> classes, float x)
    {
        Entity* entity = m_editor->InsertEntity();
        entity->SetName(name);
        m_editor->Select(entity);
        for (const char* typeName : classes)
            EXPECT_EQ(PropertiesPanel::AddToAll({entity}, typeName), 0) << name << " " << typeName;
        entity->GetComponent<TransformComponent>()->SetPosition(x, -100.0f, 0.0f);
        return entity;
    };
    Entity* player = make("Player", {"rigidbody", "AABB collider", "playercontroller"}, -300.0f);
    player->m_player = true;
    // Dynamic, so that physics can act on the player during the twenty frames of play.
    player->GetComponent<RigidBody>()->state = RigidBody::Dynamic;
    make("Checkpoint", {"AABB collider", "checkpointbehaviour"}, 0.0f);
    make("Exit", {"AABB collider", "loadlevel1script"}, 400.0f);
    Frames(2);

    ASSERT_TRUE(m_editor->SaveLevelAs("Built"));
    Frames(1);
    const std::string saved = ReadFile((m_assets->UserData() / "Data/Levels/Built.xml").string());
    // Makes sure the scripts reached the file; otherwise the comparisons below could agree on a
    // level without them.
    ASSERT_NE(saved.find("playercontroller"), std::string::npos);
    ASSERT_NE(saved.find("loadlevel1script"), std::string::npos);

    m_editor->BeginGame();
    Frames(20);
    m_editor->StopGame();
    Frames(1);
    // Compares the live level with the bytes on disk, so both the return from play and the saved
    // text are covered.
    EXPECT_EQ(LevelFile(), saved) << "play changed the level";

    // LevelPath finds the copy in the user data folder, where SaveLevelAs wrote it.
    m_editor->OpenLevel(ResourceManager::Instance()->LevelPath("Built.xml"), false);
    Frames(1);
    EXPECT_EQ(LevelFile(), saved);
}
