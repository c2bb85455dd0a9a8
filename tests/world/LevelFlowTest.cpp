/*
 * Checks the scripts that lead the player through a level: exits that start the next one,
 * checkpoints that move the respawn point, the sensor that finds ground under the feet, and plants
 * that the player's hit box cuts. The tests build boxes with scripts, call StartLevel, move boxes
 * into contact by hand and run a few frames for the contact to take effect. Results are read from
 * the components, from the player's controller and respawn point, and from Logic(), which holds
 * the weather and the pending level change. A frame lasts a hundredth of a second, so waits are
 * written as frame counts.
 */
#include "entities/FactorySys.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/AABB.h"
#include "scripts/Script.h"
#include "scripts/levelflow/CheckpointBehaviour.h"
#include "scripts/levelflow/LevelExitScript.h"
#include "scripts/mechanisms/PlantBehaviour.h"
#include "scripts/player/HitBoxBehaviour.h"
#include "scripts/player/JumpCheckBehaviour.h"
#include "scripts/player/PlayerController.h"
#include "world/WorldFixture.h"

#include <cstring>
#include <filesystem>

namespace
{
// The player as the world's scripts see it: a trigger box named "Player" whose
// controller is switched off, so that only its state and respawn point matter.
class LevelFlow : public test::WorldFixture
{
protected:
    // Also remembers the entity in m_player, so this must be called before PlayerTo. The
    // controller is handed back because the tests read the state that other scripts set in it.
    PlayerController* MakePlayer(Vec3 at)
    {
        m_player = MakeBox("Player", at, {30.0f, 60.0f}, RigidBody::Static, "None", true);
        auto* controller = AddScript<PlayerController>(m_player);
        controller->m_enabled = false;
        return controller;
    }
    void PlayerTo(Vec3 at) const { Script::MoveEntityTo(m_player, at); }

    Entity* m_player = nullptr;
};

struct ExitCase
{
    const char* name;     // the registered name a level gives
    const char* typeName; // the name the made script carries and is saved under
    // Compared with the script's m_scriptKind; two exits may share one value.
    int32_t kind;
    const char* target;
    // Whether the exit plays its sound entry 0 when the player enters. Each exit in the test is
    // given a sound, so false means that the script leaves it silent.
    bool sound;
};
class LevelExit : public LevelFlow, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(LevelExit, HidesFromEnemiesAndHandsThePlayerToTheNextLevel)
{
    const ExitCase c = GetParam();
    Entity* exit = MakeBox("Exit", {0.0f, 0.0f, 0.0f}, {50.0f, 80.0f}, RigidBody::Static, "None", true);
    GiveSprite(exit, {1});
    GiveEmitter(exit);
    GiveAudio(exit, 1, "Blip");
    // Added by its registered name, as a level file does it. The script is found again under that
    // same name, even when the name it carries is a different one.
    ASSERT_EQ(exit->AddComponent(c.name), Entity::kAdded);
    auto* script = exit->GetComponent<LevelExitScript>(c.name);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->m_typeName, c.typeName) << "the name it is saved under";
    EXPECT_EQ(script->m_scriptKind, c.kind);
    // The exit reaches 50 to either side of 0, so both boars and the player start well clear of it
    // and the first frames pass without contact.
    Entity* boar = MakeBox("Boar", {500.0f, 0.0f, 0.0f}, {40.0f, 40.0f}, RigidBody::Static, "Fireboar", true);
    PlayerController* player = MakePlayer({-500.0f, 0.0f, 0.0f});
    // A second enemy made after the player, so that whatever the contact order one enemy
    // comes after the player: the exit stops looking once it has found the player.
    Entity* lateBoar =
        MakeBox("Boar", {900.0f, 0.0f, 0.0f}, {40.0f, 40.0f}, RigidBody::Static, "Fireboar", true);
    StartLevel();
    auto& sprite = *exit->GetComponent<SpriteComponent>();
    auto& emitter = *exit->GetComponent<EmitterComponent>();

    Frames(3);
    EXPECT_TRUE(sprite.m_enabled) << "no contact changes nothing";
    Script::MoveEntityTo(boar, {0.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_FALSE(sprite.m_enabled) << "an enemy in the exit hides it";
    EXPECT_FALSE(emitter.m_enabled);
    // An enemy only hides the exit; it must not start a change of level.
    EXPECT_FALSE(Logic()->ChangePending());

    // The first boar is still in the exit, so from here on the player stands between two enemies.
    PlayerTo({20.0f, 0.0f, 0.0f});
    Script::MoveEntityTo(lateBoar, {-20.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(sprite.m_enabled) << "the player among enemies shows the exit";
    EXPECT_TRUE(emitter.m_enabled);
    EXPECT_TRUE(Logic()->ChangePending());
    // The level name is already the target while the change is still pending.
    EXPECT_EQ(Logic()->GetLevelName(), c.target);
    EXPECT_EQ(player->m_state, PlayerController::CUTSCENE);
    EXPECT_EQ(Playing(exit, 0), c.sound);
}

// "startdoorbehaviour" is a second registered name for the script of level 4: a level that uses it
// is saved under "loadlevel4script", with the same kind and target.
INSTANTIATE_TEST_SUITE_P(
    Exits, LevelExit,
    ::testing::Values(ExitCase{"loadlevel1script", "loadlevel1script", 30, "Gold_Level1.xml", false},
                      ExitCase{"loadlevel2script", "loadlevel2script", 31, "Gold_Level2.xml", true},
                      ExitCase{"loadlevel3script", "loadlevel3script", 31, "Gold_Level3.xml", true},
                      ExitCase{"loadlevel4script", "loadlevel4script", 33, "Gold_Level4.xml", true},
                      ExitCase{"startdoorbehaviour", "loadlevel4script", 33, "Gold_Level4.xml", true},
                      ExitCase{"loadlevelend", "loadlevelend", 45, "Gold_Cutscene_Ending.xml", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFlow, AnExitWithoutSpriteOrEmitterStillEndsTheLevel)
{
    Entity* exit = MakeBox("Exit", {0.0f, 0.0f, 0.0f}, {50.0f, 80.0f}, RigidBody::Static, "None", true);
    AddScript<LoadLevel2Script>(exit);
    // The player starts inside the exit, so the first frames already bring the contact.
    MakePlayer({0.0f, 0.0f, 0.0f});
    StartLevel();
    Frames(2);
    EXPECT_TRUE(Logic()->ChangePending());
}

// A target that cannot be loaded is said once; the exit then closes and the player moves on.
class UnloadableExit : public LevelFlow, public ::testing::WithParamInterface<std::string>
{
};

TEST_P(UnloadableExit, IsSaidOnceThenTheExitClosesAndThePlayerHasControl)
{
    const std::filesystem::path target = m_assets->Root() / "Assets/Data/Levels/Gold_Level2.xml";
    // Removing comes first in each case and does not fail if nothing is there. "missing" leaves it
    // at that, "folder" puts a directory with something in it at the path, and "garbage" writes
    // XML that breaks off inside a tag.
    std::filesystem::remove_all(target);
    if (GetParam() == "folder")
        std::filesystem::create_directories(target / "inside");
    else if (GetParam() == "garbage")
        m_assets->Write("Assets/Data/Levels/Gold_Level2.xml", "<scene><entity_name name=");
    Entity* exit = MakeBox("Exit", {0.0f, 0.0f, 0.0f}, {50.0f, 80.0f}, RigidBody::Static, "None", true);
    GiveSprite(exit, {1});
    GiveEmitter(exit);
    AddScript<LoadLevel2Script>(exit);
    PlayerController* player = MakePlayer({20.0f, 0.0f, 0.0f});
    StartLevel();
    // Kept for the end: once loading has failed, the level name must be this one again and not the
    // target's.
    const std::string level = Logic()->GetLevelName();
    Frames(2);
    // The exit has taken the player over by now, so the return to IDLE checked below is a real
    // change.
    ASSERT_EQ(player->m_state, PlayerController::CUTSCENE);

    // Capturing starts after the contact, so the one message counted below has to come in the
    // frames that follow.
    testing::internal::CaptureStderr();
    Frames(1000); // ten seconds in the exit: retries would have come several times
    const std::string said = testing::internal::GetCapturedStderr();
    size_t times = 0;
    // Each search begins one character after the last find, so every occurrence is counted once.
    for (size_t at = said.find("could not be loaded"); at != std::string::npos;
         at = said.find("could not be loaded", at + 1))
        ++times;
    EXPECT_EQ(times, 1u) << said;
    EXPECT_FALSE(Logic()->ChangePending());
    EXPECT_EQ(Logic()->GetLevelName(), level);
    EXPECT_EQ(player->m_state, PlayerController::IDLE);
    const auto& sprite = *exit->GetComponent<SpriteComponent>();
    // A closed exit stays visible, in its own colour, but without its particles.
    EXPECT_TRUE(sprite.m_enabled);
    EXPECT_EQ(sprite.m_colour, LevelExitScript::kClosedColour);
    EXPECT_FALSE(exit->GetComponent<EmitterComponent>()->m_enabled);
}

INSTANTIATE_TEST_SUITE_P(Targets, UnloadableExit, ::testing::Values("missing", "folder", "garbage"));

// The player's own parts reach the exit before its body: each counts as the player.
class PlayerPartAtExit : public LevelFlow, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PlayerPartAtExit, TakesTheExitForThePlayer)
{
    const bool hitbox = GetParam();
    Entity* exit = MakeBox("Exit", {0.0f, 0.0f, 0.0f}, {50.0f, 80.0f}, RigidBody::Static, "None", true);
    GiveSprite(exit, {1});
    GiveEmitter(exit);
    AddScript<LoadLevel3Script>(exit);
    PlayerController* player = MakePlayer({-500.0f, 0.0f, 0.0f});
    // The player's body stays at -500, so this part is the only thing that touches the exit. The
    // hit box is known by its tag; the other part carries the sensor script instead.
    Entity* part =
        hitbox ? MakeBox("hitbox", {-300.0f, 0.0f, 0.0f}, {44.0f, 48.0f}, RigidBody::Static, "player_hitbox",
                         true)
               : MakeBox("JumpCheck", {-300.0f, 0.0f, 0.0f}, {20.0f, 10.0f}, RigidBody::Static, "None", true);
    JumpCheckBehaviour* sensor = hitbox ? nullptr : AddScript<JumpCheckBehaviour>(part);
    StartLevel();
    if (sensor)
    {
        // Switched off, because the running sensor would move itself to 40 units under the player
        // and leave the exit. The player it belongs to is then set by hand.
        sensor->m_enabled = false; // it stays where it is put
        sensor->m_player = m_player;
    }
    Script::MoveEntityTo(part, {10.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(exit->GetComponent<SpriteComponent>()->m_enabled) << "shown, not hidden";
    EXPECT_TRUE(Logic()->ChangePending());
    EXPECT_EQ(player->m_state, PlayerController::CUTSCENE);
}

INSTANTIATE_TEST_SUITE_P(Parts, PlayerPartAtExit, ::testing::Bool(),
                         [](const auto& info)
                         { return std::string(info.param ? "HitBox" : "GroundSensor"); });

// What the ground sensor takes for ground: the top of what lies under it, even at the very
// edge of the sensor, but not a wall beside it.
TEST_F(LevelFlow, TheGroundSensorTakesEdgesUnderfootButNotWallsBeside)
{
    // The player is 40 above the sensor, the distance at which the sensor follows, so it stays at
    // 0 while it runs.
    Entity* player = MakeBox("Player", {0.0f, 40.0f, 0.0f}, {26.0f, 56.0f}, RigidBody::Static, "None", true);
    player->m_player = true;
    Entity* sensor =
        MakeBox("JumpCheck", {0.0f, 0.0f, 0.0f}, {26.0f, 20.0f}, RigidBody::Static, "None", true);
    AddScript<JumpCheckBehaviour>(sensor);
    struct Case
    {
        const char* what;
        Vec3 at;
        Vec2 half;
        bool ground;
    };
    // The sensor spans y from -20 to 20 and x from -26 to 26.
    const Case cases[] = {
        {"a floor under the feet", {0.0f, -30.0f, 0.0f}, {200.0f, 20.0f}, true},
        {"the corner of a ledge 1 unit under the sensor's edge",
         {125.0f, -30.0f, 0.0f},
         {100.0f, 20.0f},
         true},
        {"a wall pressed against the sensor's side", {125.0f, 200.0f, 0.0f}, {100.0f, 300.0f}, false},
        {"a low step beside the feet", {125.0f, -20.0f, 0.0f}, {100.0f, 16.0f}, true},
    };
    // The ledge and the wall both begin at x 25, one unit inside the sensor's edge at 26. The
    // ledge's top at -10 and the low step's at -4 lie in the sensor's lower half and count as
    // ground; the wall's top at 500 is far above it and does not.
    for (const Case& c : cases)
    {
        Entity* thing = MakeBox("Thing", c.at, c.half, RigidBody::Static, "floor");
        // Called again for each case, so that the box just made is started with the rest.
        StartLevel();
        for (int i = 0; i < 2; ++i)
        {
            // The player is put back before each frame, so a push from a wall or a fall cannot
            // carry it and its sensor away from the place being tested.
            Script::MoveEntityTo(player, {0.0f, 40.0f, 0.0f});
            Frames(1);
        }
        EXPECT_EQ(Body(player).grounded, c.ground) << c.what;
        // The box is switched off and moved far away, or it would still be touching the sensor in
        // the next case.
        thing->m_active = false;
        Script::MoveEntityTo(thing, {5000.0f, 5000.0f, 0.0f});
    }
}

class Checkpoints : public LevelFlow
{
protected:
    // Animation 0 is the checkpoint not yet reached and animation 1 the lit one. The fire is a
    // child entity with its particles off, found by the tests as m_children[0].
    Entity* MakeCheckpoint(const std::string& name, float x)
    {
        Entity* checkpoint = MakeBox(name, {x, 0.0f, 0.0f}, {30.0f, 60.0f}, RigidBody::Static, "None", true);
        GiveSprite(checkpoint, {1, 4});
        // An odd colour on purpose: the test expects plain white after StartLevel, which shows
        // that the script sets the colour itself.
        checkpoint->GetComponent<SpriteComponent>()->m_colour = {10, 20, 30, 40};
        GiveAudio(checkpoint, 2, "Blip");
        Entity* fire = MakeChild(checkpoint, name + "Fire", {x, 70.0f, 0.0f}, "None");
        GiveEmitter(fire);
        fire->GetComponent<EmitterComponent>()->m_enabled = false;
        AddScript<CheckpointBehaviour>(checkpoint);
        return checkpoint;
    }
};

TEST_F(Checkpoints, SetTheRespawnPointOnceAndLightUp)
{
    Entity* first = MakeCheckpoint("First", 0.0f);
    Entity* second = MakeCheckpoint("Second", 1000.0f);
    MakePlayer({-500.0f, 0.0f, 0.0f});
    StartLevel();
    EXPECT_EQ(first->GetComponent<SpriteComponent>()->m_colour, (Colour{255, 255, 255, 255}));

    PlayerTo({0.0f, 0.0f, 0.0f});
    Frames(2);
    // Contact moves the respawn point to the checkpoint's x and disarms it, which is why the
    // second visit below has no effect.
    EXPECT_EQ(m_player->m_respawnPoint.x, 0.0f);
    EXPECT_FALSE(first->GetComponent<CheckpointBehaviour>()->m_armed);
    EXPECT_EQ(first->GetComponent<SpriteComponent>()->m_currAnim, 1u);
    EXPECT_TRUE(first->m_children[0]->GetComponent<EmitterComponent>()->m_enabled);
    EXPECT_TRUE(Playing(first, 0));
    // After a second, sound entry 1 has to be playing, following entry 0 from the moment of
    // contact.
    Frames(100);
    EXPECT_TRUE(Playing(first, 1)) << "the fire keeps burning";
    EXPECT_FALSE(second->m_children[0]->GetComponent<EmitterComponent>()->m_enabled);

    // Reaching the second moves the respawn point on; going back to the first must not return it
    // to 0.
    PlayerTo({1000.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(m_player->m_respawnPoint.x, 1000.0f);
    PlayerTo({0.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(m_player->m_respawnPoint.x, 1000.0f) << "a reached checkpoint changes nothing";
}

TEST_F(Checkpoints, KeepTheirArmedStateInTheEnabledAttribute)
{
    Entity* checkpoint = MakeCheckpoint("First", 0.0f);
    auto* script = checkpoint->GetComponent<CheckpointBehaviour>();
    pugi::xml_document document;
    script->m_armed = false;
    // The file's "comp_enabled" holds m_armed and not the component's own m_enabled, so here it
    // reads "false" although the script is enabled.
    script->Serialize(document);
    const pugi::xml_node component = document.child("component");
    EXPECT_STREQ(component.child("enabled").attribute("comp_enabled").value(), "false");
    EXPECT_TRUE(component.child("CheckPoint"));

    // Both flags are set to the opposite of what loading should give, so neither check can pass on
    // a value left over from before.
    script->m_armed = true;
    script->m_enabled = false;
    script->Deserialize(component);
    EXPECT_FALSE(script->m_armed);
    EXPECT_TRUE(script->m_enabled) << "the script itself stays enabled";
}

TEST_F(Checkpoints, OneSavedReachedStaysReachedWhenTheLevelIsLoaded)
{
    // Disarmed directly, with no player contact, so the flag alone has to carry the reached state
    // through the save and the load.
    MakeCheckpoint("Reached", 0.0f)->GetComponent<CheckpointBehaviour>()->m_armed = false;
    MakeCheckpoint("Armed", 1000.0f);
    MakePlayer({-500.0f, 0.0f, 0.0f});
    const std::string path = "Assets/Data/Levels/Checkpoints.xml";
    ASSERT_TRUE(FactorySys::Instance()->SaveLevel(path));
    ASSERT_TRUE(Logic()->LoadLevel(path));
    // PlayerTo has to move the player of the loaded level, so the pointer from MakePlayer is
    // replaced.
    m_player = FactorySys::Instance()->FindEntityByName("Player");
    ASSERT_NE(m_player, nullptr);
    // A known value other than the checkpoint's x of 0, so that an unwanted change would show.
    m_player->m_respawnPoint = {-500.0f, 0.0f, 0.0f};
    StartLevel();

    PlayerTo({0.0f, 0.0f, 0.0f});
    Frames(2);
    const Entity* reached = FactorySys::Instance()->FindEntityByName("Reached");
    EXPECT_EQ(m_player->m_respawnPoint.x, -500.0f);
    // A checkpoint loaded as reached ignores the player: it keeps animation 0 and plays no sound.
    EXPECT_EQ(reached->GetComponent<SpriteComponent>()->m_currAnim, 0u);
    EXPECT_FALSE(Playing(reached, 0));
    PlayerTo({1000.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(m_player->m_respawnPoint.x, 1000.0f) << "the armed one is reached";
}

struct GroundCase
{
    const char* tag;
    uint8_t weather;
    bool grounded;
};
class GroundSensor : public LevelFlow, public ::testing::WithParamInterface<GroundCase>
{
};

// A small piece of ground 40 units under the player's position, its top in the lower part of
// the sensor (where what is underfoot lies): only a sensor that follows 40 units under the
// feet touches it.
TEST_P(GroundSensor, FollowsFortyUnitsUnderTheFeetAndSensesOnlyGround)
{
    const GroundCase c = GetParam();
    // The sensor has to end up at 160 and then spans 156 to 164. The ground's top at 158 lies in
    // its lower half, and its bottom is at 150.
    MakePlayer({0.0f, 200.0f, 0.0f});
    // It starts far from the player, so its place in the end shows that it moved there by itself.
    Entity* sensor =
        MakeBox("JumpCheck", {500.0f, 500.0f, 0.0f}, {10.0f, 4.0f}, RigidBody::Static, "None", true);
    AddScript<JumpCheckBehaviour>(sensor);
    MakeBox("Ground", {0.0f, 154.0f, 0.0f}, {10.0f, 4.0f}, RigidBody::Static, c.tag, true);
    StartLevel();
    SetWeather(c.weather);
    Frames(3);
    EXPECT_EQ(Position(sensor).x, 0.0f);
    EXPECT_EQ(Position(sensor).y, 160.0f);
    EXPECT_EQ(Body(m_player).grounded, c.grounded);
}

// The tags are matched with their case: "floor" and "FloorTiles" count as ground, "Floor" does
// not. A boar counts only in Snow, when it is frozen.
INSTANTIATE_TEST_SUITE_P(Tags, GroundSensor,
                         ::testing::Values(GroundCase{"floor", Weather::Clear, true},
                                           GroundCase{"underwaterCol", Weather::Rain, true},
                                           GroundCase{"FloorTiles", Weather::Clear, true},
                                           GroundCase{"Fireboar", Weather::Snow, true},
                                           GroundCase{"Fireboar", Weather::Clear, false},
                                           GroundCase{"Floor", Weather::Clear, false},
                                           GroundCase{"None", Weather::Snow, false}),
                         [](const auto& info)
                         {
                             return std::string(info.param.tag) + std::to_string(info.param.weather) +
                                    (info.param.grounded ? "Ground" : "Not");
                         });

// A plant, and the player's hit box in front of it, attacking whenever a test says so.
class Plant : public LevelFlow
{
protected:
    void SetUp() override
    {
        LevelFlow::SetUp();
        m_plant = MakeBox("Vine", {0.0f, 0.0f, 0.0f}, {30.0f, 100.0f}, RigidBody::Static, "Dvine");
        // The number of frames in each animation. The Clear form, animation 1, has 7, so its last
        // frame is number 6, the one on which the plant can be cut.
        GiveSprite(m_plant, {4, 7, 5});
        GiveAudio(m_plant, 3, "Blip");
        m_script = AddScript<PlantBehaviour>(m_plant);
        m_controller = MakePlayer({-500.0f, 0.0f, 0.0f});
        Entity* hitbox = MakeBox("hitbox", {-500.0f, 0.0f, 0.0f}, {20.0f, 20.0f}, RigidBody::Static,
                                 "player_hitbox", true);
        m_hitbox = AddScript<HitBoxBehaviour>(hitbox);
        // With its script off, the hit box stays where it is put and attacks only while a test
        // sets m_isAttacking.
        m_hitbox->m_enabled = false;
    }
    SpriteComponent& Sprite() const { return *m_plant->GetComponent<SpriteComponent>(); }
    // One frame with the hit box live on the plant, then the hit box goes away.
    void Hit()
    {
        // Two frames run with the box on the plant and the attack on. The attack ends before the
        // box is moved away, so later frames hold no further hit.
        Script::MoveEntityTo(m_hitbox->m_owner, {0.0f, 0.0f, 0.0f});
        m_hitbox->m_isAttacking = true;
        Frames(2);
        m_hitbox->m_isAttacking = false;
        Script::MoveEntityTo(m_hitbox->m_owner, {-500.0f, 0.0f, 0.0f});
    }

    Entity* m_plant = nullptr;
    PlantBehaviour* m_script = nullptr;
    PlayerController* m_controller = nullptr;
    HitBoxBehaviour* m_hitbox = nullptr;
};

TEST_F(Plant, IsCutOnlyInClearOnFrameSixThenDisappearsAndComesBackOnRespawn)
{
    StartLevel();
    Frames(1);
    EXPECT_EQ(Sprite().m_currAnim, 0u) << "the level's first weather is no change";
    // The level starts in Clear, and only a change of weather starts a form, so the test goes to
    // Rain and back to get the Clear form from its beginning.
    SetWeather(Weather::Rain);
    Frames(1);
    SetWeather(Weather::Clear);
    Frames(1);
    EXPECT_EQ(Sprite().m_currAnim, 1u);
    EXPECT_LT(Sprite().m_currSprite, 6u);
    Hit();
    EXPECT_TRUE(m_script->m_alive) << "not on frame 6 yet";
    EXPECT_TRUE(Playing(m_plant, 0)) << "but it plays its Clear sound";

    Frames(150); // the Clear form plays once and rests on its last frame, 6
    // The hit below must land on this frame, so the test stops here if the animation has not come
    // to rest on it.
    ASSERT_EQ(Sprite().m_currSprite, 6u);
    Hit();
    EXPECT_FALSE(m_script->m_alive);
    EXPECT_EQ(Sprite().m_currAnim, 2u);
    // Together with the frames inside Hit, 96 frames end just before one second and 4 more just
    // after it, so the plant has to vanish between the two checks.
    Frames(96);
    EXPECT_TRUE(m_plant->m_active) << "falls for a second";
    Frames(4);
    // Gone in four ways: the entity is inactive, the sprite and the collider are off, and the body
    // is a ghost. Respawning has to undo each of them.
    EXPECT_FALSE(m_plant->m_active);
    EXPECT_FALSE(Sprite().m_enabled);
    EXPECT_FALSE(m_plant->GetComponent<AABB>()->m_enabled);
    EXPECT_TRUE(Body(m_plant).ghost);

    // The plant comes back during this call, with no frame run in between, and although the
    // controller itself is switched off.
    m_controller->Respawn();
    EXPECT_TRUE(m_plant->m_active);
    EXPECT_TRUE(m_script->m_alive);
    EXPECT_TRUE(Sprite().m_enabled);
    EXPECT_TRUE(m_plant->GetComponent<AABB>()->m_enabled);
    EXPECT_FALSE(Body(m_plant).ghost);
    EXPECT_EQ(Sprite().m_currAnim, 1u) << "its Clear form";
    EXPECT_EQ(Sprite().m_currSprite, 0u);
}

TEST_F(Plant, ThePreviousLevelsWeatherIsNoChange)
{
    // Resting on its cuttable frame in Clear; the level before was rainy, and the level's
    // own Clear is set after the scripts' Init.
    Sprite().m_currAnim = PlantBehaviour::kAnimClear;
    Sprite().m_currSprite = PlantBehaviour::kCuttableFrame;
    // A resting sprite does not move on from the cuttable frame by itself, so a changed frame
    // below could only come from a replayed form.
    Sprite().m_animating = false;
    // Set before StartLevel, this plays the part of the weather left behind by another level.
    SetWeather(Weather::Rain);
    StartLevel();
    ASSERT_EQ(Logic()->GetWeather(), Weather::Clear);
    Frames(1);
    EXPECT_EQ(Sprite().m_currSprite, PlantBehaviour::kCuttableFrame) << "no Clear form replayed";
    Hit();
    EXPECT_FALSE(m_script->m_alive) << "cut at once";
}

struct HitCase
{
    uint8_t weather;
    int sound;
};
class PlantHit : public Plant, public ::testing::WithParamInterface<HitCase>
{
};

TEST_P(PlantHit, InRainOrSnowAHitOnlyPlaysItsSound)
{
    StartLevel();
    SetWeather(GetParam().weather);
    // Time for the change of weather and its animation to finish before the frame is set by hand.
    Frames(150);
    // The frame on which the plant could be cut in Clear, so that only the weather keeps it alive
    // here.
    Sprite().m_currSprite = 6;
    Hit();
    EXPECT_TRUE(m_script->m_alive);
    // Exactly one of the three entries may play: 1 in Rain and 2 in Snow, while entry 0 belongs to
    // Clear.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Playing(m_plant, i), i == GetParam().sound) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(Weathers, PlantHit,
                         ::testing::Values(HitCase{Weather::Rain, 1}, HitCase{Weather::Snow, 2}),
                         [](const auto& info)
                         { return info.param.weather == Weather::Rain ? "Rain" : "Snow"; });
} // namespace
