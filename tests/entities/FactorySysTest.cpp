/*
 * Checks the factory's entity list, the tag table and archetype templates, mostly through the
 * global state they change. Tests on the EntityWorld fixture call the factory directly, while the
 * last fixture starts and stops a whole engine to follow the tag file across two runs. Archetype
 * tests build a detached family, save it, load it into another detached entity and instantiate
 * that into the live list. Tag tests point m_tagFilePath at a temporary file before they load or
 * save.
 */
#include "core/Globals.h"
#include "entities/ComponentRegistry.h"
#include "entities/EntityTags.h"
#include "entities/EntityWorld.h"
#include "entities/TransformComponent.h"
#include "physics/PhysicsSys.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
class FactoryTest : public test::EntityWorld
{
};

TEST_F(FactoryTest, ClearKeepingPersistentRenumbersTheKeptEntities)
{
    Entity* torch = Factory()->CreateEntity("Torch");
    Factory()->CreateEntity("Rock");
    Entity* torch5 = Factory()->CreateEntity("Torch");
    // The second Torch gets a number with a gap before it, so the test can tell renumbering from
    // merely keeping the old name.
    torch5->m_name = "Torch(5)";
    torch->m_persistant = torch5->m_persistant = true;

    Factory()->Clear(true);
    EXPECT_EQ(LiveNames(), (std::vector<std::string>{"Torch", "Torch(0)"}));
    // The count is the next suffix to hand out: one numbered Torch, "Torch(0)", is left, so the
    // next is "Torch(1)". Rock was destroyed and its entry must go too.
    EXPECT_EQ(g_nameCounts, (std::map<std::string, int32_t>{{"Torch", 1}}));
    EXPECT_EQ(Factory()->CreateEntity("Torch")->m_name, "Torch(1)");
}

TEST_F(FactoryTest, ClearKeepsPersistentChildrenOfDestroyedParentsAsTopLevelEntities)
{
    Entity* parent = Spawn("Parent");
    Entity* child = Spawn("Child");
    parent->AddChild(child);
    // Only the child is marked, so its parent is destroyed around it. The child has to be unlinked
    // first, or m_parent would point to a freed entity.
    child->m_persistant = true;
    Factory()->Clear(true);
    ASSERT_EQ(LiveNames(), std::vector<std::string>{"Child"});
    EXPECT_EQ(child->m_parent, nullptr);
    EXPECT_FALSE(child->m_isChild);
    // The parent's transform must have left the physics list, leaving the child's alone there.
    EXPECT_EQ(PhysicsSys::Instance()->m_transforms.size(), 1u);

    // Without the keep flag the persistent child goes as well.
    Factory()->Clear(false);
    EXPECT_TRUE(Factory()->m_entities.empty());
    EXPECT_TRUE(PhysicsSys::Instance()->m_transforms.empty());
    EXPECT_EQ(test::FakeComponent::s_registered, 0);
}

TEST_F(FactoryTest, Lookups)
{
    Entity* first = Factory()->CreateEntity("Spike");
    Entity* named = Factory()->CreateEntity("Player");
    Entity* flagged = Factory()->CreateEntity("Hero");
    flagged->m_player = true;
    first->m_tag = named->m_tag = "Hazard";
    // `named` has only the name and `flagged` only the m_player mark; either is enough to be
    // found. With both present the named one is returned.
    EXPECT_EQ(Factory()->FindPlayer(), named) << "named Player comes before the flagged one";
    // Renaming takes away the only thing that made this entity a player, so the lookup falls
    // through to the flagged one.
    named->m_name = "Someone";
    EXPECT_EQ(Factory()->FindPlayer(), flagged);
    EXPECT_EQ(Factory()->FindEntityByName("Hero"), flagged);
    // Name lookup is case-sensitive, and a miss gives null.
    EXPECT_EQ(Factory()->FindEntityByName("hero"), nullptr);
    EXPECT_EQ(Factory()->FindEntitiesByTag("Hazard"), (std::vector<Entity*>{first, named}));
    EXPECT_EQ(Factory()->FindEntityById(flagged->m_uid), flagged);
    // A destroyed entity must drop out of tag results at once. `named` dangles from here on and
    // may not be used again.
    Factory()->DestroyEntity(named);
    EXPECT_EQ(Factory()->FindEntitiesByTag("Hazard"), std::vector<Entity*>{first});
    flagged->m_player = false;
    EXPECT_EQ(Factory()->FindPlayer(), nullptr);
}

TEST_F(FactoryTest, TagFileReaderIsTolerant)
{
    // Attributes count by position, not by name: the first is the tag's name and the next four are
    // its colour, so the element with `a` and `b` is a valid tag. A repeated name is skipped, and
    // reading ends at the element without attributes, which leaves two tags.
    m_assets->Write("Tags.xml", R"(<EntityTags>
  <Tag_ID id="Enemy" red="255" green="0x10" blue="300" alpha="0xFFF"/>
  <Anything a="Water" b=" 7"/>
  <Tag_ID id="Enemy" red="1" green="1" blue="1" alpha="1"/>
  <Stop/>
  <Tag_ID id="AfterTheStop" red="1" green="1" blue="1" alpha="1"/>
</EntityTags>)");
    Factory()->m_tagFilePath = (m_assets->Root() / "Tags.xml").string();
    Factory()->LoadTags();
    ASSERT_EQ(g_tags.size(), 2u);
    const TagRecord enemy = g_tags.at("Enemy");
    // Decimal and hex text are both read, and values keep their low eight bits: 300 - 256 = 44,
    // and 0xFFF = 4095 becomes 255.
    EXPECT_EQ(std::vector<int>({enemy.red, enemy.green, enemy.blue, enemy.alpha, enemy.id}),
              std::vector<int>({255, 16, 44, 255, 0}));
    const TagRecord water = g_tags.at("Water");
    // The blank before the 7 is accepted and the three missing channels read as 0. The id is 1
    // because the skipped duplicate used none up.
    EXPECT_EQ(std::vector<int>({water.red, water.green, water.blue, water.alpha, water.id}),
              std::vector<int>({7, 0, 0, 0, 1}));
    // The list holds each name followed by a zero byte, 6 + 6 = 12 bytes. The length must be
    // given, since a string built from the bare literal would end at the first zero.
    EXPECT_EQ(g_tagList, std::string("Enemy\0Water\0", 12));
}

TEST_F(FactoryTest, TagFileWriterLeavesOutTheEmptyName)
{
    // The path lacks its extension, and the file is later read as Tags.xml, so SaveTags has to
    // append it.
    Factory()->m_tagFilePath = (m_assets->Root() / "Tags").string();
    Factory()->AddTag("Spike", 200, 10, 0, 255);
    Factory()->AddTag("", 1, 2, 3, 4);
    // Adding a name that exists changes nothing: the file below still has 200, 10, 0, 255.
    Factory()->AddTag("Spike", 9, 9, 9, 9);
    // The empty name takes an id in memory like any other tag; it is left out only when the table
    // is written.
    EXPECT_EQ(g_tags.at("").id, 1);
    ASSERT_TRUE(Factory()->SaveTags());
    EXPECT_EQ(m_assets->Read("Tags.xml"),
              "<?xml version=\"1.0\"?>\n<EntityTags>\n"
              "\t<Tag_ID id=\"Spike\" red=\"200\" green=\"10\" blue=\"0\" alpha=\"255\" />\n"
              "</EntityTags>\n");
}

TEST_F(FactoryTest, TheExitWritesTagsOnlyWhenChangedAndNeverOverAnotherDocument)
{
    // This text has no XML declaration and no line breaks, unlike what SaveTags writes. Even a
    // rewrite with the same tags would therefore show up in the comparison after SaveChangedTags.
    const std::string tags =
        "<EntityTags><Tag_ID id=\"A\" red=\"1\" green=\"2\" blue=\"3\" alpha=\"4\"/></EntityTags>";
    m_assets->Write("Tags.xml", tags);
    Factory()->m_tagFilePath = (m_assets->Root() / "Tags.xml").string();
    Factory()->LoadTags();
    Factory()->SaveChangedTags();
    EXPECT_EQ(m_assets->Read("Tags.xml"), tags);

    // Adding a tag marks the table as changed, so the same call now writes.
    Factory()->AddTag("B", 5, 6, 7, 8);
    Factory()->SaveChangedTags();
    EXPECT_NE(m_assets->Read("Tags.xml").find("id=\"B\""), std::string::npos);

    // A file whose root is a scene is not a tag file. SaveTags must refuse it and leave its bytes
    // alone, or a wrong path would cost the user a level.
    const std::string level = "<scene><entity_name name=\"Rock\"/></scene>";
    m_assets->Write("Level.xml", level);
    Factory()->m_tagFilePath = (m_assets->Root() / "Level.xml").string();
    EXPECT_FALSE(Factory()->SaveTags());
    EXPECT_EQ(m_assets->Read("Level.xml"), level);
}

TEST_F(FactoryTest, RemovingATagKeepsIdsDense)
{
    for (const char* name : {"A", "B", "C"})
        Factory()->AddTag(name, 0, 0, 0, 0);
    // Removing A moves B from 1 to 0 and C from 2 to 1, so D gets 2. The name list must be rebuilt
    // in the same order, because its positions match the ids.
    Factory()->RemoveTag("A");
    Factory()->AddTag("D", 0, 0, 0, 0);
    EXPECT_EQ(std::vector<int>({g_tags.at("B").id, g_tags.at("C").id, g_tags.at("D").id}),
              std::vector<int>({0, 1, 2}));
    EXPECT_EQ(g_tagList, std::string("B\0C\0D\0", 6));
}

class ArchetypeTest : public test::EntityWorld
{
protected:
    // A lamp at (100, 50) with a shade at (110, 60) and a bulb at (111, 62) below it.
    EntityFamily BuildLampTemplate()
    {
        // The entities are built with false, so they stay out of the factory's list. The returned
        // EntityFamily holds the root, and the other two are reached through m_children.
        EntityFamily lamp(new Entity(false, "Lamp"));
        Entity* shade = new Entity(false, "Shade");
        Entity* bulb = new Entity(false, "Bulb");
        lamp->AddChild(shade);
        shade->AddChild(bulb);
        const std::pair<Entity*, Vec3> placed[] = {
            {lamp.get(), {100, 50, 0}}, {shade, {110, 60, 0}}, {bulb, {111, 62, 0}}};
        for (const auto& [entity, position] : placed)
        {
            entity->AddComponent("transform");
            // Writes the world position straight into the field. SetPosition would also move the
            // children along.
            entity->GetComponent<TransformComponent>("transform")->m_position = position;
        }
        bulb->AddComponent("sprite");
        lamp->m_tag = "Light";
        return lamp;
    }
};

TEST_F(ArchetypeTest, SavedArchetypeHasItsOwnRootAndChildContainers)
{
    EntityFamily lamp = BuildLampTemplate();
    // The path has no extension, yet the file is loaded as Lamp.xml below: SaveArchetype adds it.
    ASSERT_TRUE(lamp->SaveArchetype((m_assets->Root() / "Lamp").string()));
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((m_assets->Root() / "Lamp.xml").c_str()));
    const pugi::xml_node root = document.child("archetype").child("archetype_ID");
    EXPECT_STREQ(root.attribute("name").value(), "Lamp");
    EXPECT_STREQ(root.attribute("tag").value(), "Light");
    // The root keeps its children in "children", while entities further down use "extra_children".
    // A reader must look for both.
    const pugi::xml_node shade = root.child("children").child("entity_name");
    EXPECT_STREQ(shade.attribute("name").value(), "Shade");
    // Positions are saved relative to the parent: the shade at 110 under a lamp at 100 gives 10.
    EXPECT_EQ(shade.child("component").child("position").attribute("x").as_float(), 10.0f);
    EXPECT_STREQ(shade.child("extra_children").child("entity_name").attribute("name").value(), "Bulb");
}

TEST_F(ArchetypeTest, LoadedTemplateIsDetachedAndInstancesJoinTheLiveList)
{
    ASSERT_TRUE(BuildLampTemplate()->SaveArchetype((m_assets->Root() / "Lamp.xml").string()));
    // With a live Lamp present, a template that went through the factory's naming would come back
    // as "Lamp(0)".
    Factory()->CreateEntity("Lamp"); // names in use do not rename the template

    EntityFamily lamp(new Entity(false, ""));
    ASSERT_TRUE(lamp->LoadArchetype((m_assets->Root() / "Lamp.xml").string()));
    EXPECT_EQ(lamp->m_name, "Lamp");
    // Only the live Lamp is listed. The template's sprite and transforms must not reach the shared
    // counters either, or an unused template would take part in the running level.
    EXPECT_EQ(Factory()->m_entities.size(), 1u);
    EXPECT_EQ(test::FakeComponent::s_registered, 0);
    EXPECT_TRUE(PhysicsSys::Instance()->m_transforms.empty());
    ASSERT_EQ(lamp->m_children.size(), 1u);
    Entity* bulbTemplate = lamp->m_children[0]->m_children.at(0);
    // Loading turns offsets back into world positions by adding up the chain: 100 + 10 + 1 = 111
    // and 50 + 10 + 2 = 62.
    EXPECT_EQ(bulbTemplate->GetComponent<TransformComponent>("transform")->GetPosition(), (Vec3{111, 62, 0}));

    Entity* instance = Factory()->InstantiateArchetype(*lamp);
    // One live Lamp plus the three entities of the new family. The instance does go through naming
    // and becomes "Lamp(0)".
    ASSERT_EQ(Factory()->m_entities.size(), 4u);
    EXPECT_EQ(Factory()->m_entities.front()->m_name, "Lamp");
    EXPECT_EQ(instance->m_name, "Lamp(0)");
    EXPECT_TRUE(instance->m_attached);
    ASSERT_EQ(instance->m_children.size(), 1u);
    Entity* shade = instance->m_children[0];
    ASSERT_EQ(shade->m_children.size(), 1u);
    Entity* bulb = shade->m_children[0];
    EXPECT_TRUE(Factory()->Contains(shade) && Factory()->Contains(bulb));
    // The instance's sprite is the only fake component that is registered; the template's copy
    // still is not.
    EXPECT_EQ(test::FakeComponent::s_registered, 1);

    // The editor places an instance by moving its root: the family follows.
    instance->GetComponent<TransformComponent>("transform")->SetPosition(0, 0, 0);
    // The root moves from (100, 50) to (0, 0), so the bulb shifts by (-100, -50) from (111, 62) to
    // (11, 12).
    EXPECT_EQ(bulb->GetComponent<TransformComponent>("transform")->GetPosition(), (Vec3{11, 12, 0}));
}

TEST_F(ArchetypeTest, ASecondEntityElementAddsButNeverOverwrites)
{
    // Both elements carry a transform, but only the second has a sprite. The first position has to
    // win while the sprite is still added to the same entity.
    m_assets->Write("Two.xml", "<archetype>"
                               "<archetype_ID name='Rock'><component comp_type='transform'>"
                               "<position x='1' y='2' z='3'/></component></archetype_ID>"
                               "<archetype_ID name='Rock'><component comp_type='transform'>"
                               "<position x='7' y='8' z='9'/></component>"
                               "<component comp_type='sprite'/></archetype_ID>"
                               "</archetype>");
    Entity templ(false, "Rock");
    ASSERT_TRUE(templ.LoadArchetype((m_assets->Root() / "Two.xml").string()));
    EXPECT_EQ(templ.GetComponent<TransformComponent>()->GetPosition(), (Vec3{1, 2, 3}));
    EXPECT_NE(templ.GetComponent("sprite"), nullptr);
}

TEST_F(ArchetypeTest, UnreadableArchetypeLeavesTheTemplateAsItWas)
{
    // The four files fail in different ways: one does not exist, one is cut off, one has the wrong
    // root and one is well-formed but nests 1000 families.
    m_assets->Write("Broken.xml", "<archetype><archetype_ID name='x'>");
    m_assets->Write("Other.xml", "<scene/>");
    std::string deep = "<archetype><archetype_ID name='deep'>";
    for (int i = 0; i < 1000; ++i)
        deep += "<children><entity_name name='d'>";
    for (int i = 0; i < 1000; ++i)
        deep += "</entity_name></children>";
    m_assets->Write("Deep.xml", deep + "</archetype_ID></archetype>");
    for (const char* file : {"Missing.xml", "Broken.xml", "Other.xml", "Deep.xml"})
    {
        // Each file gets a new template, so that a change made by one failed load cannot be
        // mistaken for the work of another. The load must reject the file before it touches name,
        // components or children.
        Entity templ(false, "Kept");
        EXPECT_FALSE(templ.LoadArchetype((m_assets->Root() / file).string())) << file;
        EXPECT_EQ(templ.m_name, "Kept") << file;
        EXPECT_TRUE(templ.m_components.empty() && templ.m_children.empty()) << file;
    }
}

class FactoryInEngineTest : public test::EngineFixture
{
protected:
    void PrepareAssets(test::TempAssets& assets) override
    {
        // The tag file has to be in place before StartEngine, which reads it.
        assets.Write("Assets/Configurations/EntityTags.xml",
                     "<EntityTags><Tag_ID id='Spike' red='1' green='2' blue='3' alpha='4'/></EntityTags>");
    }
};

// The shipped tag file is only read: the changed tags go to the player's copy, which the
// next start reads instead.
TEST_F(FactoryInEngineTest, TagFileIsReadAtStartAndWrittenBackAtShutdownToThePlayersCopy)
{
    const std::string shipped = m_assets->Read("Assets/Configurations/EntityTags.xml");
    ASSERT_TRUE(StartEngine());
    ASSERT_EQ(g_tags.count("Spike"), 1u);
    // This change is what makes the shutdown write; an unchanged table would leave no player's
    // copy to read below.
    FactorySys::Instance()->AddTag("Water", 0, 0, 255, 128);
    EXPECT_NE(FindPrototype("transform"), nullptr);
    // Destroying the engine runs the shutdown, which writes the tags and empties the component
    // registry. The checks on files and registry must come after it.
    m_engine.reset();
    EXPECT_TRUE(g_componentRegistry.empty());
    EXPECT_EQ(m_assets->Read("Assets/Configurations/EntityTags.xml"), shipped);
    const std::string text =
        m_assets->Read((m_assets->UserData() / "Configurations/EntityTags.xml").string());
    // The player's copy holds the whole table, including the shipped Spike, because the next start
    // reads it in place of the shipped file.
    EXPECT_NE(text.find("<Tag_ID id=\"Spike\" red=\"1\" green=\"2\" blue=\"3\" alpha=\"4\" />"),
              std::string::npos);
    EXPECT_NE(text.find("<Tag_ID id=\"Water\" red=\"0\" green=\"0\" blue=\"255\" alpha=\"128\" />"),
              std::string::npos);

    // The second start begins from a fresh process state but with the same asset folders, so Water
    // can only come from the copy written at shutdown.
    test::ResetEngineState();
    g_headless = true;
    ASSERT_TRUE(StartEngine());
    EXPECT_EQ(g_tags.count("Water"), 1u);
}
} // namespace
