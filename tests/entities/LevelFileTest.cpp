/*
 * Checks that a level survives being saved and loaded, and how the reader treats unusual, unknown
 * or too deeply nested content. Most tests build one sample level through the factory, save it as
 * text, then either inspect the XML or clear the factory and read it back. Loading takes two
 * steps: the Serializer parses the file into its shared document, and the factory then reads the
 * "scene" element from it. Comparing the text of two saves covers saved values that no single
 * check names.
 */
#include "core/Serializer.h"
#include "entities/EntityWorld.h"
#include "entities/TransformComponent.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{
class LevelFileTest : public test::EntityWorld
{
protected:
    Vec3 PositionOf(const std::string& name)
    {
        Entity* entity = Factory()->FindEntityByName(name);
        // Records the failure but goes on, since a function with a return value cannot use ASSERT.
        // The position of -1 on all axes then makes the caller's comparison fail without using a
        // null pointer.
        EXPECT_NE(entity, nullptr) << name;
        auto* transform = entity ? entity->GetComponent<TransformComponent>("transform") : nullptr;
        return transform ? transform->GetPosition() : Vec3{-1.0f, -1.0f, -1.0f};
    }

    // A level with a camera, a player with a body, collider and script, and a parent
    // with a child and a grandchild.
    void BuildSampleLevel()
    {
        Entity* camera = Spawn("Camera", 0.0f, 0.0f);
        camera->AddComponent("camera");
        camera->AddComponent("camerabehaviour");
        Entity* player = Spawn("Player", 12.5f, -3.25f);
        player->m_player = true;
        player->m_persistant = true;
        // Adding the collider also brings a rigidbody, which is fetched and disabled below without
        // having been added by name.
        player->AddComponent("AABB collider");
        player->AddComponent("playercontroller");
        // 0.1 has no exact binary form, so it shows whether floats come back from text unchanged.
        static_cast<test::FakeComponent*>(player->GetComponent("playercontroller"))->m_value = 0.1f;
        player->GetComponent("rigidbody")->m_enabled = false;
        // The family is placed in world coordinates before it is linked. Its saved offsets are
        // therefore 10 for the plate (110 - 100) and 1 for the bolt (111 - 110).
        Entity* gate = Spawn("Gate", 100.0f, 0.0f);
        gate->m_tag = "Mechanism";
        Entity* plate = Spawn("Plate", 110.0f, 20.0f);
        Entity* bolt = Spawn("Bolt", 111.0f, 25.0f);
        bolt->AddComponent("sprite");
        gate->AddChild(plate);
        plate->AddChild(bolt);
        TransformOf(bolt)->m_immovable = true;
        TransformOf(plate)->m_theta = 0.75f;
    }

    static TransformComponent* TransformOf(Entity* entity)
    {
        return entity->GetComponent<TransformComponent>("transform");
    }
};

TEST_F(LevelFileTest, LevelSavesReloadsAndSavesAgainByteForByte)
{
    BuildSampleLevel();
    const std::string first = SaveLevelText("first.xml");

    // Both the entities and the name counts must be cleared. A leftover count would make the
    // reloaded entities come back with numbered names, and the second save would differ.
    Factory()->Clear(false);
    g_nameCounts.clear();
    ASSERT_TRUE(Serializer::Instance()->Load((m_assets->Root() / "first.xml").string()));
    ASSERT_TRUE(Factory()->ReadScene(Serializer::Instance()->Document().child("scene")));
    // Three top-level entities plus the plate and the bolt, since children are in the factory's
    // list too.
    EXPECT_EQ(Factory()->m_entities.size(), 5u);
    // World positions are rebuilt from offsets: 100 + 10 = 110 for the plate, then 110 + 1 = 111
    // for the bolt.
    EXPECT_EQ(PositionOf("Plate"), (Vec3{110.0f, 20.0f, 0.0f}));
    EXPECT_EQ(PositionOf("Bolt"), (Vec3{111.0f, 25.0f, 0.0f}));
    EXPECT_EQ(Factory()->FindEntityByName("Bolt")->m_parent, Factory()->FindEntityByName("Plate"));
    EXPECT_EQ(SaveLevelText("second.xml"), first);
}

TEST_F(LevelFileTest, UnknownComponentsAreKeptWhereTheyStoodAndSavedBack)
{
    BuildSampleLevel();
    SaveLevelText("first.xml");
    // The same level as a newer build might write it: two types this build lacks on the
    // player, one before every known element and one after its transform.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((m_assets->Root() / "first.xml").string().c_str()));
    pugi::xml_node player = document.child("scene").find_child_by_attribute("entity_name", "name", "Player");
    // The hoverboard goes before the player's first component and has content of its own, while
    // the jetpack below follows the transform and is empty. The text comparison thus covers both
    // place and content.
    pugi::xml_node hover = player.insert_child_before("component", player.child("component"));
    hover.append_attribute("comp_type") = "hoverboard";
    hover.append_child("Hover").append_attribute("height") = "3";
    pugi::xml_node transform = player.find_child_by_attribute("component", "comp_type", "transform");
    player.insert_child_after("component", transform).append_attribute("comp_type") = "jetpack";
    ASSERT_TRUE(document.save_file((m_assets->Root() / "newer.xml").string().c_str()));
    const std::string newer = m_assets->Read("newer.xml");

    Factory()->Clear(false);
    g_nameCounts.clear();
    ASSERT_TRUE(Serializer::Instance()->Load((m_assets->Root() / "newer.xml").string()));
    // Reports go to stderr while the scene is read, so the capture surrounds just that call.
    // ReadScene must still succeed, with the unknown types reported rather than treated as errors.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Factory()->ReadScene(Serializer::Instance()->Document().child("scene")));
    const std::string reports = testing::internal::GetCapturedStderr();
    EXPECT_NE(reports.find("\"Player\": component type \"hoverboard\" is not known"), std::string::npos);
    EXPECT_NE(reports.find("\"jetpack\""), std::string::npos);
    // The saved text must match byte for byte, so an unknown element may not be moved to the end
    // or lose its child element.
    EXPECT_EQ(SaveLevelText("second.xml"), newer);

    // A copy of the entity (an editor duplicate, an archetype instance) keeps them too.
    Entity copy(*Factory()->FindEntityByName("Player"), false, false, false);
    EXPECT_EQ(copy.m_unknownComponents.size(), 2u);
}

TEST_F(LevelFileTest, ChildrenAreWrittenOnceInsideTheirParent)
{
    BuildSampleLevel();
    const std::string text = SaveLevelText("level.xml");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    const pugi::xml_node scene = document.child("scene");
    int topLevel = 0;
    for (pugi::xml_node entity : scene.children("entity_name"))
        ++topLevel;
    // Camera, Player and Gate. Plate and Bolt are in the factory's list as well, but have to be
    // skipped at the top level because Gate's element already holds them.
    EXPECT_EQ(topLevel, 3);
    const pugi::xml_node gate = scene.find_child_by_attribute("entity_name", "name", "Gate");
    const pugi::xml_node plate = gate.child("children").child("entity_name");
    EXPECT_STREQ(plate.attribute("name").value(), "Plate");
    EXPECT_STREQ(plate.child("extra_children").child("entity_name").attribute("name").value(), "Bolt");
    EXPECT_EQ(plate.child("component").child("position").attribute("x").as_float(), 10.0f);
    // The first and last match being the same shows that Bolt occurs once in the whole text.
    EXPECT_EQ(text.find("name=\"Bolt\""), text.rfind("name=\"Bolt\""));

    // Entity attributes in their order, components before scripts, each group by type name.
    EXPECT_NE(text.find("<entity_name name=\"Player\" player=\"true\" tag=\"None\" persistant=\"true\">"),
              std::string::npos);
    const size_t collider = text.find("comp_type=\"AABB collider\"");
    const size_t body = text.find("comp_type=\"rigidbody\"");
    // Other entities have transforms too, so the search starts at the player's rigidbody and not
    // at the top of the text.
    const size_t transform = text.find("comp_type=\"transform\"", body);
    const size_t script = text.find("comp_type=\"playercontroller\"");
    EXPECT_LT(collider, body);
    EXPECT_LT(body, transform);
    EXPECT_LT(transform, script);
}

TEST_F(LevelFileTest, ReaderToleratesOddlyShapedEntities)
{
    // The scene breaks the usual form: odd element names, attributes in another order, an unknown
    // and a repeated component, and components after the children. The reader has to go by
    // structure rather than by element names.
    ASSERT_TRUE(ReadSceneText(R"(<scene>
  <thing tag="Torchy" name="not the name" persistant="Yes">
    <component comp_type="transform"><position x="1" y="2" z="0"/></component>
    <component comp_type="no such component"/>
    <component comp_type="transform"><position x="50" y="50" z="0"/></component>
    <component comp_type="camerabehaviour"/>
    <kids>
      <whatever n="Kid">
        <component comp_type="transform"><position x="1" y="0" z="0"/></component>
        <extra_children><entity_name name="Grandkid"><component comp_type="transform"/></entity_name></extra_children>
      </whatever>
    </kids>
    <component comp_type="sprite"/>
  </thing>
  <entity_name/>
</scene>)"));
    // The entity's name is its first attribute, here the one called "tag", while the attribute
    // called "name" is ignored. The tag itself is still looked up by its key, so both end up as
    // "Torchy".
    Entity* torchy = Factory()->FindEntityByName("Torchy");
    ASSERT_NE(torchy, nullptr);
    EXPECT_EQ(torchy->m_tag, "Torchy");
    EXPECT_TRUE(torchy->m_persistant);
    EXPECT_FALSE(torchy->m_player);
    // The second transform is not applied, and neither the script after it nor the sprite after
    // the children is added. The children between them are read all the same.
    EXPECT_EQ(torchy->PresentComponents().m_names, std::vector<std::string>{"transform"});
    EXPECT_EQ(PositionOf("Torchy"), (Vec3{1.0f, 2.0f, 0.0f}));
    // The kid's offset (1, 0) is added to (1, 2). The grandkid's transform has no position
    // element, which counts as offset 0, so it lands on the same spot.
    EXPECT_EQ(PositionOf("Kid"), (Vec3{2.0f, 2.0f, 0.0f}));
    EXPECT_EQ(PositionOf("Grandkid"), (Vec3{2.0f, 2.0f, 0.0f}));
    EXPECT_EQ(Factory()->FindEntityByName("Grandkid")->m_parent, Factory()->FindEntityByName("Kid"));

    // An element without attributes still becomes an entity, with empty name and tag. It stands
    // last in the list because it comes last in the scene.
    const Entity* bare = Factory()->m_entities.back().get();
    EXPECT_EQ(bare->m_name, "");
    EXPECT_EQ(bare->m_tag, "");
    EXPECT_EQ(Factory()->m_entities.size(), 4u);
}

TEST_F(LevelFileTest, FamiliesNestedTooDeepAreRefusedWithoutCrashing)
{
    Spawn("Existing");
    EXPECT_FALSE(ReadSceneText(test::NestedScene(100000)));
    // A refused scene adds nothing: the depth is checked before the first entity is made, so only
    // Existing is there.
    ASSERT_EQ(Factory()->m_entities.size(), 1u);

    // Depth counts from 0, so kMaxDepth + 1 nested entities put the deepest exactly at the limit.
    // With Existing that makes kMaxDepth + 2 in the list, and one more level is refused.
    EXPECT_TRUE(ReadSceneText(test::NestedScene(Entity::kMaxDepth + 1)));
    EXPECT_EQ(Factory()->m_entities.size(), Entity::kMaxDepth + 2u);
    EXPECT_FALSE(ReadSceneText(test::NestedScene(Entity::kMaxDepth + 2)));

    // Read directly, an entity element stops at the depth limit.
    ASSERT_TRUE(Serializer::Instance()->Load((m_assets->Root() / "scene.xml").string()));
    Factory()->Clear(false);
    Entity* top =
        Factory()->ReadEntityElement(Serializer::Instance()->Document().child("scene").first_child());
    EXPECT_EQ(Factory()->m_entities.size(), Entity::kMaxDepth + 1u);
    EXPECT_EQ(Factory()->m_entities.back()->Depth(), Entity::kMaxDepth);
    EXPECT_EQ(top->Depth(), 0);
}

TEST_F(LevelFileTest, SaveAppendsXmlOnlyWhenTheNameLacksIt)
{
    Spawn("E");
    const struct
    {
        const char* requested;
        // The ending is added when ".xml" does not occur in the name at all. Having it in the
        // middle, as in "level.xml.bak" or "a.xmlb", is enough to keep the name as given.
        const char* written;
    } cases[] = {{"level", "level.xml"}, {"level.xml.bak", "level.xml.bak"}, {"a.xmlb", "a.xmlb"}};
    for (const auto& c : cases)
    {
        EXPECT_TRUE(Factory()->SaveLevel((m_assets->Root() / c.requested).string()));
        EXPECT_TRUE(std::filesystem::exists(m_assets->Root() / c.written)) << c.requested;
    }
}
} // namespace
