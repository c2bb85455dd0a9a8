// The committed game levels, read by the engine: every level holds what its scripts look
// for (names, tags, children, components, sound entries and animation rows in the order the
// scripts index them), and the chain starts with the splash.
#include "audio/AudioComponent.h"
#include "core/Serializer.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "levels/Levels.h"
#include "particles/EmitterComponent.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"
#include "scripts/GameLogic.h"
#include "scripts/camera/CameraBehaviour.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace test
{
namespace
{
namespace fs = std::filesystem;

// The tree the tests compare against. It is read directly only to copy it and to list files for
// the save test; the engine's own loads go through the copy in the temporary folder.
const fs::path kSourceAssets = fs::path(TOLVARA_SOURCE_DIR) / "Assets";

// Fixture shared by the tests below: it lays the committed assets under the engine's temporary
// root, then offers lookups that turn entities into plain lists of names. A test calls StartEngine
// first, then Load for each level it looks at. Entity pointers belong to the level loaded at that
// moment, so each test looks them up again after a Load.
class GameLevels : public EngineFixture
{
protected:
    void PrepareAssets(TempAssets& assets) override
    {
        // The whole folder is copied, replacing whatever the temporary root already holds under
        // the same names, so the paths starting with "Assets/" that the tests load lead to the
        // committed content.
        fs::copy(kSourceAssets, assets.Root() / "Assets",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // Returns nothing because a gtest ASSERT can only be used in a void function. A failure there
    // leaves Load, not the test that called it.
    void Load(const std::string& level)
    {
        ASSERT_TRUE(GameLogic::Instance()->LoadLevel("Assets/Data/Levels/" + level)) << level;
    }
    static Entity* Named(const std::string& name) { return FactorySys::Instance()->FindEntityByName(name); }
    static std::vector<Entity*> Tagged(const std::string& tag)
    {
        return FactorySys::Instance()->FindEntitiesByTag(tag);
    }
    // Animation names in stored order, since scripts pick rows by index. An entity without a
    // sprite gives an empty list, so a comparison fails with a readable message instead of reading
    // through a null component. The entity itself must not be null.
    static std::vector<std::string> Rows(const Entity* entity)
    {
        std::vector<std::string> rows;
        if (const auto* sprite = entity->GetComponent<SpriteComponent>())
            for (const Animation& animation : sprite->m_animations)
                rows.push_back(animation.m_name);
        return rows;
    }
    // Sound names by channel index, one for each channel, so sounds[7] is the entry a script
    // reaches with index 7. An entity without audio gives an empty list.
    static std::vector<std::string> Sounds(const Entity* entity)
    {
        std::vector<std::string> sounds;
        if (const auto* audio = entity->GetComponent<AudioComponent>())
            for (size_t i = 0; i < audio->m_channels.size(); ++i)
                sounds.push_back(audio->SoundName(i));
        return sounds;
    }
    // Looks at direct children only; a tag on a grandchild does not count.
    static bool HasChildTagged(const Entity* parent, const std::string& tag)
    {
        for (const Entity* child : parent->m_children)
            if (child->m_tag == tag)
                return true;
        return false;
    }
};

TEST_F(GameLevels, TheGameStartsWithTheSplashAndItsTitleImage)
{
    ASSERT_TRUE(StartEngine());
    // No Load comes before this, so the level name is the one the engine chose by itself at the
    // start.
    EXPECT_EQ(GameLogic::Instance()->GetLevelName(), content::levels::kSplashLevel);
    Entity* splash = Named("Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(HasChildTagged(splash, "Fireboar"));
}

TEST_F(GameLevels, PlayableLevelsHoldWhatTheirScriptsNeed)
{
    ASSERT_TRUE(StartEngine());
    for (const std::string& level : content::levels::PlayableLevels())
    {
        SCOPED_TRACE(level);
        Load(level);
        // The player is found through the factory's own lookup, and its name is then checked
        // separately, because other code may search by either.
        Entity* player = FactorySys::Instance()->FindPlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->m_name, "Player");
        // Comparing whole vectors checks the names, their number and their order at once.
        // Inserting a row in the middle would shift every later index and fails here even if all
        // the names are still present.
        EXPECT_EQ(Rows(player), (std::vector<std::string>{"PlayerIdle", "PlayerWalk", "PlayerSwim",
                                                          "PlayerJump", "PlayerDrown", "PlayerAttack",
                                                          "PlayerPush", "PlayerDeath", "PlayerCutscene"}));
        const std::vector<std::string> sounds = Sounds(player);
        // An ASSERT, because the lines below read up to index 13 and need all 14 entries to exist.
        ASSERT_EQ(sounds.size(), 14u);
        EXPECT_EQ(sounds[0], "PlayerDeath");
        EXPECT_EQ(sounds[2], "PlayerAttack");
        EXPECT_EQ(sounds[7], "PlayerJump");
        EXPECT_EQ(sounds[9], "PlayerWalk");
        EXPECT_EQ(sounds[13], "PlayerPush");
        // front() on an empty list is undefined, so this must stop the test before the first child
        // is read. The emitter has to be on that first child, not just on some child.
        ASSERT_FALSE(player->m_children.empty());
        EXPECT_NE(player->m_children.front()->GetComponent<EmitterComponent>(), nullptr);
        ASSERT_NE(Named("hitbox"), nullptr);
        EXPECT_EQ(Named("hitbox")->m_tag, "player_hitbox");

        ASSERT_NE(Named("camera"), nullptr);
        EXPECT_NE(Named("camera")->GetComponent("camera"), nullptr);
        ASSERT_NE(Named("Weather"), nullptr);
        EXPECT_EQ(Sounds(Named("Weather")).size(), 7u);
        ASSERT_NE(Named("Rain"), nullptr);
        EXPECT_NE(Named("Rain")->GetComponent<EmitterComponent>(), nullptr);
        // The comparison below works both ways: levels 3 and 4 must have a Snow entity, and the
        // other playable levels must not.
        const bool snow = level == "Gold_Level3.xml" || level == "Gold_Level4.xml";
        EXPECT_EQ(Named("Snow") != nullptr, snow);
        ASSERT_NE(Named("sun"), nullptr);
        ASSERT_NE(Named("cloud"), nullptr);
        EXPECT_NE(Named("cloud")->GetComponent<EmitterComponent>(), nullptr);

        Entity* pause = Named("PauseMenu");
        ASSERT_NE(pause, nullptr);
        for (const char* tag :
             {"HTP Menu", "Confirmation Menu", "Yes Button", "No Button", "Resume Game Button", "Back Button",
              "HTP Game Button", "Quit Game Button", "Main Menu Button"})
            EXPECT_TRUE(HasChildTagged(pause, tag)) << tag;
        // At least two checkpoints, but exactly one exit: a second exit fails just as a missing
        // one does.
        EXPECT_GE(Tagged("Checkpoint").size(), 2u);
        EXPECT_EQ(Tagged("LevelExit").size(), 1u);
        // A level without boars passes, as the loop then has nothing to check. That boars exist in
        // levels 2, 3 and 4 is checked by EachMechanicAppearsWhereItIsTaught.
        for (Entity* boar : Tagged("Fireboar"))
        {
            EXPECT_EQ(Rows(boar), (std::vector<std::string>{"BoarIdle", "BoarRain", "BoarWalk", "BoarFreeze",
                                                            "BoarBounce"}));
            EXPECT_EQ(Sounds(boar).size(), 3u);
            EXPECT_NE(boar->GetComponent<EmitterComponent>(), nullptr);
            EXPECT_NE(boar->GetComponent<AABB>(AABB::kTypeName), nullptr);
        }
        // Ground tiles carry the six weather transitions in the order the weather plays them.
        for (const char* tag : {"FloorTiles", "TileEdge"})
            for (Entity* tile : Tagged(tag))
                if (tile->GetComponent<SpriteComponent>())
                    EXPECT_EQ(Rows(tile).size(), 6u) << tag;
    }
}

TEST_F(GameLevels, EachMechanicAppearsWhereItIsTaught)
{
    ASSERT_TRUE(StartEngine());
    struct Case
    {
        const char* level;
        std::vector<std::string> tags;
    };
    // Each tag must occur at least once in its level; how often is left open, so adding more of a
    // mechanic does not break the test.
    const Case cases[] = {
        {"Gold_Level1.xml", {"water_collider", "floor", "Spike"}},
        {"Gold_Level2.xml", {"Fireboar", "Dvine", "bird_spawn", "bird_end", "waypoint_L", "waypoint_R"}},
        {"Gold_Level3.xml", {"water", "water_collider", "Fireboar"}},
        {"Gold_Level4.xml", {"PressurePlate", "Totem", "MovingSpike_Top", "Boss", "Vine", "Fireboar"}},
    };
    for (const Case& c : cases)
    {
        Load(c.level);
        for (const std::string& tag : c.tags)
            EXPECT_FALSE(Tagged(tag).empty()) << c.level << " has nothing tagged " << tag;
    }
    // Loaded again although it is also the last case, so the checks below do not depend on the
    // order of the table.
    Load("Gold_Level4.xml");
    EXPECT_NE(Named("ChaseBoss"), nullptr);
    EXPECT_NE(Named("BossTrigger"), nullptr);
    // The gate is the plate's first child.
    Entity* plate = Tagged("PressurePlate").front();
    // Stops before front() is called on an empty list.
    ASSERT_FALSE(plate->m_children.empty());
    EXPECT_EQ(plate->m_children.front()->m_name, "Gate");
}

// What hurts is seen where it matters: a pit's spikes from its rim, with the level's camera
// framing, in front of dark earth rather than the sky (pools too); a ceiling spike reaches a
// standing player's head; a plate and its gate from the checkpoint before them.
TEST_F(GameLevels, HazardsAndMechanismsAreInViewWhereThePlayerMeetsThem)
{
    ASSERT_TRUE(StartEngine());
    // World units. Half views of 360 and 640 describe a view 720 high and 1280 wide. kPlayerMiddle
    // is added to the top of the ground to get the height the camera framing starts from.
    constexpr float kHalfView = 360.0f, kPlayerMiddle = 55.0f, kPlayerHeight = 112.0f;
    // kMargin asks for at least 16 units inside the edge of the view, so something that only
    // touches the edge does not count as seen.
    constexpr float kHalfWidth = 640.0f, kMargin = 16.0f;
    // The span of an entity's box; false for an entity without one (a tile's picture).
    const auto box = [](const Entity* e, float& bottom, float& top, float& left, float& right)
    {
        const auto* aabb = e->GetComponent<AABB>();
        const auto* transform = e->GetComponent<TransformComponent>();
        if (!aabb || !transform)
            return false;
        const auto* body = e->GetComponent<RigidBody>();
        // The box is stored relative to the entity, so its position is added, and the body's
        // offset too when there is a body. With a position y of 100, no offset and minPos.y of
        // -20, the bottom is 80.
        const Vec3 p = transform->GetPosition() + (body ? body->offset : Vec3{});
        bottom = p.y + aabb->minPos.y, top = p.y + aabb->maxPos.y;
        left = p.x + aabb->minPos.x, right = p.x + aabb->maxPos.x;
        return true;
    };
    for (const std::string& level : content::levels::PlayableLevels())
    {
        Load(level);
        const auto* camera = Named("camera")->GetComponent<CameraBehaviour>();
        ASSERT_NE(camera, nullptr) << level;
        for (Entity* spikes : Tagged("Spike"))
        {
            float bottom, top, left, right;
            ASSERT_TRUE(box(spikes, bottom, top, left, right)) << level;
            // The rim: the higher ground beside the pit.
            float rim = -1.0e9f;
            // Solid ground may be a collider tagged floor or a tile with its own box, so both are
            // searched. A ground counts as beside the pit when its right edge is less than 65
            // units from the spikes' left edge, or its left edge from their right edge; the
            // highest such top wins.
            for (const char* tag : {"floor", "FloorTiles"})
                for (Entity* ground : Tagged(tag))
                {
                    float gb, gt, gl, gr;
                    // The call to box has to come first: the four floats are set only when it
                    // returns true, and && keeps them from being read otherwise.
                    if (box(ground, gb, gt, gl, gr) &&
                        (std::fabs(gr - left) < 65.0f || std::fabs(gl - right) < 65.0f))
                        rim = std::max(rim, gt);
                }
            // The starting value still standing means no neighbour was found. Without this stop
            // the view would be worked out from a rim a billion units down and the check below
            // would pass for nothing.
            ASSERT_GT(rim, -1.0e9f) << level << ": spikes at x " << left << " beside no ground";
            // Lower edge of the view for a player standing on the rim. With a rim at 0 and a
            // camera offset of 100 it is 0 + 55 + 100 - 360 = -205, so the spikes' top must be at
            // -189 or higher.
            const float viewBottom = rim + kPlayerMiddle + camera->m_offsetY - kHalfView;
            EXPECT_GE(top, viewBottom + kMargin) << level << ": the spikes at x " << left << " (top " << top
                                                 << ") are out of view from the rim at " << rim;
        }
        // Pools and pits are holes in the earth: dark earth stands behind them, not the sky.
        for (const char* hole : {"Spike", "water_collider"})
            for (Entity* e : Tagged(hole))
            {
                const Vec3 at = e->GetComponent<TransformComponent>()->GetPosition();
                bool backed = false;
                // Walks all entities because the match is on the start of the name, which the
                // exact name lookup cannot do; rfind with position 0 tests only the beginning.
                for (const auto& entity : FactorySys::Instance()->m_entities)
                    if (entity->m_name.rfind("Underground", 0) == 0) // the level names its tiles apart
                    {
                        const Vec3 p = entity->GetComponent<TransformComponent>()->GetPosition();
                        // Distances are between positions, not box edges: up to 32 units sideways
                        // and 64 up or down. For a hole at (100, 0) a tile at (130, -60) backs it,
                        // and one at (140, 0) does not.
                        backed = backed || (std::fabs(p.x - at.x) <= 32.0f && std::fabs(p.y - at.y) <= 64.0f);
                    }
                EXPECT_TRUE(backed) << level << ": nothing behind the " << hole << " at x " << at.x;
            }
        for (Entity* spike : Tagged("MovingSpike_Top"))
        {
            float bottom, top, left, right;
            ASSERT_TRUE(box(spike, bottom, top, left, right)) << level;
            // It drops 80 units; the ground under it is the level's lowest at its x.
            float ground = -1.0e9f;
            // Only floors that span the spike's full width and have their top below its bottom are
            // candidates, and the highest of them is the one a player would stand on. If none
            // fits, ground keeps its huge negative value and the check below fails.
            for (Entity* floor : Tagged("floor"))
            {
                float gb, gt, gl, gr;
                if (box(floor, gb, gt, gl, gr) && gl <= left && right <= gr && gt < bottom)
                    ground = std::max(ground, gt);
            }
            // With the ground at 0, the spike's bottom must hang below 192: after dropping 80 it
            // is then under the 112 of a standing player.
            EXPECT_LT(bottom - 80.0f, ground + kPlayerHeight)
                << level << ": the ceiling spike stops above a head";
        }
        for (Entity* plate : Tagged("PressurePlate"))
        {
            const float gateX =
                plate->m_children.front()->GetComponent<TransformComponent>()->GetPosition().x;
            const float plateX = plate->GetComponent<TransformComponent>()->GetPosition().x;
            // Ends as the nearest checkpoint to the left of the plate, the largest x still below
            // plateX. With none there it stays hugely negative, and the gate check fails.
            float checkpoint = -1.0e9f;
            for (Entity* c : Tagged("Checkpoint"))
            {
                const float x = c->GetComponent<TransformComponent>()->GetPosition().x;
                if (x < plateX)
                    checkpoint = std::max(checkpoint, x);
            }
            // The right edge of the view is the checkpoint plus the camera's look-ahead plus half
            // the width. With a checkpoint at 1000 and a look-ahead of 100 it is 1740, less the
            // margin 1724, so the gate's position may be at most 1692 for its far side, 32
            // further, to show.
            EXPECT_LE(gateX + 32.0f, checkpoint + camera->m_lookAhead + kHalfWidth - kMargin)
                << level << ": the gate at x " << gateX << " is out of view from the checkpoint at "
                << checkpoint;
        }
    }
}

TEST_F(GameLevels, MenusAndCutscenesHoldTheirPieces)
{
    ASSERT_TRUE(StartEngine());
    Load("Main Menu.xml");
    Entity* menu = Named("MainMenu");
    ASSERT_NE(menu, nullptr);
    for (const char* tag :
         {"HTP Menu",          "Confirmation Menu", "Credit Menu",     "Level Select Menu",
          "Options Menu",      "Start Game Button", "HTP Game Button", "Level Select Button",
          "Quit Game Button",  "Credits Button",    "Options Button",  "Yes Button",
          "No Button",         "Back Button",       "lvl1 Button",     "lvl2 Button",
          "lvl3 Button",       "lvl4 Button",       "VolOn Button",    "VolOff Button",
          "Fullscreen Button", "Windowed Button",   "Tolvara Logo"})
        EXPECT_TRUE(HasChildTagged(menu, tag)) << tag;
    // Goes by the tag text, so a button added to the menu later is checked too, without being in
    // the list above. Each needs its own box and exactly these two sounds, hover before click.
    for (Entity* child : menu->m_children)
        if (child->m_tag.find("Button") != std::string::npos)
        {
            EXPECT_NE(child->GetComponent<AABB>(AABB::kTypeName), nullptr) << child->m_tag;
            EXPECT_EQ(Sounds(child), (std::vector<std::string>{"ButtonHover", "ButtonClick"}))
                << child->m_tag;
        }
    // The sound button is a state label: the one offered while the sound plays (it mutes)
    // says so, and so does the one offered while muted.
    for (const auto& [tag, label] :
         {std::pair{"VolOn Button", "ButtonVolumeOn"}, std::pair{"VolOff Button", "ButtonVolumeOff"}})
        for (Entity* child : menu->m_children)
            if (child->m_tag == tag)
                EXPECT_EQ(Rows(child), std::vector<std::string>{label}) << tag;

    Load("Gold_Cutscene_Beginning.xml");
    for (const char* name :
         {"Rain1", "BlackGround", "Crash", "BrokenShip", "Rain", "camera", "RainTrigger", "Scene2Trigger"})
        EXPECT_NE(Named(name), nullptr) << name;
    EXPECT_EQ(Sounds(Named("Traveller")).size(), 3u);

    Load("Gold_Cutscene_Ending.xml");
    Entity* ending = Named("Ending");
    ASSERT_NE(ending, nullptr);
    for (const char* tag : {"Fireboar", "Bubbles", "Tiki", "enemies"})
        EXPECT_TRUE(HasChildTagged(ending, tag)) << tag;
    EXPECT_EQ(Sounds(ending).size(), 5u);
    // These are looked up in the whole level, while the pieces above must be direct children of
    // Ending.
    for (const char* tag : {"Checkpoint", "waypoint", "floor"})
        EXPECT_FALSE(Tagged(tag).empty()) << tag;
}
// The editor places the recurring pieces from their archetypes: each reads back with its
// family and becomes a live entity with the same parts.
TEST_F(GameLevels, ArchetypesPlaceTheirWholePiece)
{
    ASSERT_TRUE(StartEngine());
    // The parts each archetype must have at least; further components do not fail the test.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Boar", {"sprite", "AABB collider", "audio", "particle system"}},
        {"Checkpoint", {"sprite", "AABB collider", "audio"}},
        {"PressurePlateGate", {"sprite", "AABB collider", "audio"}},
        {"Totem", {"sprite", "AABB collider", "audio"}},
        {"Spikes", {"AABB collider"}},
        {"MovingSpike", {"sprite", "AABB collider"}},
        {"GroundTiles", {"AABB collider"}},
        {"Bird", {"sprite", "AABB collider"}},
        {"VinePlant", {"sprite", "AABB collider", "audio"}},
    };
    for (const auto& [name, components] : cases)
    {
        SCOPED_TRACE(name);
        EntityFamily archetype(new Entity(false, ""));
        ASSERT_TRUE(archetype->LoadArchetype("Assets/Data/Archetypes/" + std::string(name) + ".xml"));
        Entity* placed = FactorySys::Instance()->InstantiateArchetype(*archetype);
        ASSERT_NE(placed, nullptr);
        for (const std::string& component : components)
            EXPECT_NE(placed->GetComponent(component), nullptr) << component;
        // Compared with the archetype just read, not with a fixed number, so a piece may gain
        // children without a change here.
        EXPECT_EQ(placed->m_children.size(), archetype->m_children.size());
    }
    // The plate raises its first child: the gate.
    EntityFamily plate(new Entity(false, ""));
    ASSERT_TRUE(plate->LoadArchetype("Assets/Data/Archetypes/PressurePlateGate.xml"));
    // Exactly one child, which also makes front() below valid.
    ASSERT_EQ(plate->m_children.size(), 1u);
    EXPECT_EQ(plate->m_children.front()->m_name, "Gate");
}

// The level writer gives back every committed file as it stands, so that opening and saving
// a level in the editor changes nothing.
TEST_F(GameLevels, EveryCommittedLevelAndArchetypeSavesBackByteForByte)
{
    ASSERT_TRUE(StartEngine());
    // Opened as binary so that line endings are not translated on any platform; a text read could
    // hide a difference between the files.
    auto text = [](const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    };
    // One scratch file under the temporary root, written over for every entry, so the committed
    // files are only ever read.
    const fs::path saved = m_assets->Root() / "saved.xml";
    for (const char* folder : {"Levels", "Archetypes"})
        for (const auto& entry : fs::directory_iterator(kSourceAssets / "Data" / folder))
        {
            SCOPED_TRACE(entry.path().filename().string());
            if (std::string(folder) == "Levels")
            {
                // Entities and name counts left by the previous file have to go first; otherwise
                // they could carry over into what is saved for this one.
                FactorySys::Instance()->Clear(false);
                g_nameCounts.clear();
                // The serializer holds the parsed document, and ReadScene builds the entities from
                // its scene node, so the order is load, read, save. An ASSERT on each step keeps a
                // failed one from being compared with the file saved for the entry before.
                ASSERT_TRUE(Serializer::Instance()->Load(entry.path().string()));
                ASSERT_TRUE(
                    FactorySys::Instance()->ReadScene(Serializer::Instance()->Document().child("scene")));
                ASSERT_TRUE(FactorySys::Instance()->SaveLevel(saved.string()));
            }
            else
            {
                // Archetypes need no clearing of the scene: each is read into a fresh entity and
                // saved from it, without going through the factory's level.
                EntityFamily archetype(new Entity(false, ""));
                ASSERT_TRUE(archetype->LoadArchetype(entry.path().string()));
                ASSERT_TRUE(archetype->SaveArchetype(saved.string()));
            }
            EXPECT_EQ(text(saved), text(entry.path()));
        }
}
} // namespace
} // namespace test
