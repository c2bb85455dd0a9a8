/*
 * Checks that levels survive being written to and read from XML, and that an entity carrying many
 * scripts can be torn down. The first test builds one entity per script, saves, loads that file
 * and saves again, then compares the two files and looks at settings on the reloaded components.
 * The second puts the scripts together on one entity, runs a few frames and destroys it. The third
 * loads a handwritten level with gaps in it. The tests reach the engine through the fixture's
 * Logic() and the FactorySys singleton, so each step acts on the entities the previous one left
 * there.
 */
#include "entities/FactorySys.h"
#include "scripts/creatures/BirdBehaviour.h"
#include "scripts/levelflow/CheckpointBehaviour.h"
#include "scripts/mechanisms/VineBridgeBehaviour.h"
#include "scripts/mechanisms/WaterBehaviour.h"
#include "world/WorldFixture.h"

#include <string>
#include <vector>

namespace
{
using WorldFiles = test::WorldFixture;

// These are the type names passed to AddComponent, and the first test also expects each of them as
// a comp_type value in the saved file. A script added here is covered by the first two tests
// without further changes.
const std::vector<std::string> kWorldScripts = {
    "wildboarbehaviour", "birdbehaviour",          "loadlevel1script",    "loadlevel2script",
    "loadlevel3script",  "loadlevel4script",       "loadlevelend",        "checkpointbehaviour",
    "waterbehaviour",    "frozenwaterbehaviour",   "vinebridgebehaviour", "plantbehaviour",
    "movingspikes",      "pressureplatebehaviour", "totembehaviour"};

// Every script of the world in a level, with settings away from their defaults, saved,
// loaded and saved again: the two files are the same bytes and the settings survive.
TEST_F(WorldFiles, EveryScriptSavesAndReloadsByteIdentically)
{
    for (const std::string& name : kWorldScripts)
    {
        // The entity name is built from the script name, so later lookups such as
        // "Holder_waterbehaviour" depend on this prefix.
        Entity* entity = Make("Holder_" + name, {10.0f, 20.0f, 0.0f});
        ASSERT_EQ(entity->AddComponent(name), Entity::kAdded) << name;
    }
    FactorySys& factory = *FactorySys::Instance();
    // 123.25 and the vine's fractional values are sums of powers of two, so a float holds them
    // exactly and the later checks can compare with EXPECT_EQ.
    factory.FindEntityByName("Holder_waterbehaviour")->GetComponent<WaterBehaviour>()->m_displacement =
        123.25f;
    factory.FindEntityByName("Holder_checkpointbehaviour")->GetComponent<CheckpointBehaviour>()->m_armed =
        false;
    factory.FindEntityByName("Holder_loadlevel4script")->GetComponent("loadlevel4script")->m_enabled = false;
    auto* vine = factory.FindEntityByName("Holder_vinebridgebehaviour")->GetComponent<VineBridgeBehaviour>();
    vine->m_isvertical = true;
    vine->m_verticalDirection = -1;
    vine->m_horizontalDirection = 7;
    vine->m_x_move_distance = -250.5f;
    vine->m_y_move_distance = 0.125f;
    vine->m_movespeed = 1.75f;

    const std::string path = "Assets/Data/Levels/World.xml";
    ASSERT_TRUE(factory.SaveLevel(path));
    const std::string first = m_assets->Read(path);
    ASSERT_TRUE(Logic()->LoadLevel(path));
    ASSERT_TRUE(factory.SaveLevel("Assets/Data/Levels/Again.xml"));
    // Equal bytes alone would not reveal a setting that the writer leaves out, since it would be
    // absent from both files. The searches in the first file below cover that case.
    EXPECT_EQ(m_assets->Read("Assets/Data/Levels/Again.xml"), first);

    for (const std::string& name : kWorldScripts)
        EXPECT_NE(first.find("comp_type=\"" + name + "\""), std::string::npos) << name;
    EXPECT_NE(first.find("displacement=\"123.25\""), std::string::npos);
    EXPECT_NE(first.find("<CheckPoint"), std::string::npos);
    EXPECT_NE(first.find("<PlantBehaviour"), std::string::npos);
    EXPECT_NE(first.find("<vine_bridge_variables isvertical=\"true\" verticalDirection=\"-1\" "
                         "horizontalDirection=\"7\""),
              std::string::npos);
    // The pointer is fetched again because the one used above belongs to the entity from before
    // the load.
    vine = factory.FindEntityByName("Holder_vinebridgebehaviour")->GetComponent<VineBridgeBehaviour>();
    ASSERT_NE(vine, nullptr);
    EXPECT_EQ(vine->m_x_move_distance, -250.5f);
    EXPECT_EQ(vine->m_movespeed, 1.75f);
    EXPECT_FALSE(
        factory.FindEntityByName("Holder_checkpointbehaviour")->GetComponent<CheckpointBehaviour>()->m_armed);
    EXPECT_FALSE(
        factory.FindEntityByName("Holder_loadlevel4script")->GetComponent("loadlevel4script")->m_enabled);
}

// Script destructors may look up their owner's components (the audio player does); with
// many scripts on one entity that lookup must not walk a table half torn down.
TEST_F(WorldFiles, AnEntityFullOfScriptsIsDestroyedCleanly)
{
    Entity* entity = Make("Everything", {});
    GiveAudio(entity, 1);
    ASSERT_EQ(entity->AddComponent("audioplayer"), Entity::kAdded);
    for (const std::string& name : kWorldScripts)
        ASSERT_EQ(entity->AddComponent(name), Entity::kAdded) << name;
    StartLevel();
    Frames(2);
    // The lookup by name comes one frame after this call, so the test does not depend on the
    // entity vanishing immediately.
    FactorySys::Instance()->DestroyEntity(entity);
    Frames(1);
    EXPECT_EQ(FactorySys::Instance()->FindEntityByName("Everything"), nullptr);
}

// Files written by hand or by older tools may leave settings out: they read as 0.
TEST_F(WorldFiles, MissingSettingsReadAsZero)
{
    // Two kinds of gap are covered: x_move_distance holds text that is no number, while the other
    // vine settings and the whole settings element of the water script are absent.
    const std::string level = R"(<?xml version="1.0"?>
<scene>
<entity_name name="Bridge" player="false" tag="None" persistant="false">
<component comp_type="vinebridgebehaviour"><enabled comp_enabled="true"/><vine_bridge_variables x_move_distance="oops"/></component>
<component comp_type="waterbehaviour"><enabled comp_enabled="true"/></component>
</entity_name>
</scene>
)";
    m_assets->Write("Assets/Data/Levels/Sparse.xml", level);
    ASSERT_TRUE(Logic()->LoadLevel("Assets/Data/Levels/Sparse.xml"));
    Entity* bridge = FactorySys::Instance()->FindEntityByName("Bridge");
    ASSERT_NE(bridge, nullptr);
    const auto* vine = bridge->GetComponent<VineBridgeBehaviour>();
    EXPECT_EQ(vine->m_x_move_distance, 0.0f);
    EXPECT_EQ(vine->m_movespeed, 0.0f);
    EXPECT_EQ(vine->m_horizontalDirection, 0);
    EXPECT_EQ(bridge->GetComponent<WaterBehaviour>()->m_displacement, 0.0f);
}
} // namespace
