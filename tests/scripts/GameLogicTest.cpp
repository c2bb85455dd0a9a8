/*
 * Drives level loading, level changes, weather, the menu cooldown and camera lookup through
 * GameLogic, without running an engine. Tests write small level files and then either call
 * LoadLevel, which replaces the level at once, or ChangeLevel, which needs repeated Update calls
 * to fade out, load and fade in. After a direct LoadLevel the test calls Init itself when it wants
 * the scripts started. Results are read from the names of living entities, the owners of
 * registered scripts and the shared RecordingScript log, which keeps the order in which hooks ran.
 */
#include "scripts/GameLogic.h"
#include "core/Globals.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "scripts/TestScripts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using test::EntityXml;
using test::RecordingScript;

class GameLogicTest : public test::ScriptWorld
{
protected:
    // Runs frames of `dt` until the level change is over (at most `limit` frames);
    // returns the number of frames.
    int FramesUntilChangeIsOver(double dt, int limit = 100)
    {
        int frames = 0;
        // The limit ends the loop when a change never finishes; the 100 returned then fails the
        // exact counts the callers expect. They pass 0.25, which binary floating point holds
        // exactly, so the summed times have no rounding error.
        while (Logic()->ChangePending() && frames < limit)
        {
            Logic()->Update(dt);
            ++frames;
        }
        return frames;
    }
};

// The third argument of EntityXml marks Keeper as persistent, so it should outlive both later
// loads while One goes with its level.
TEST_F(GameLogicTest, LoadingALevelReplacesTheOldOneAndKeepsPersistentEntities)
{
    ASSERT_TRUE(Logic()->LoadLevel(
        WriteLevel("A.xml", EntityXml("One", {"recorder"}) + EntityXml("Keeper", {"recorder"}, true))));
    EXPECT_EQ(Logic()->GetLevelName(), "A.xml");
    // Taken before the second load, because ids restart there and Keeper has to hold on to the one
    // it has.
    const int32_t keeperId = Factory()->FindEntityByName("Keeper")->m_uid;

    const std::string b = WriteLevel("B.xml", EntityXml("Two", {"recorder"}));
    ASSERT_TRUE(Logic()->LoadLevel(b));
    EXPECT_EQ(LiveNames(), (std::vector<std::string>{"Keeper", "Two"}));
    EXPECT_EQ(Factory()->FindEntityByName("Two")->m_uid, 0) << "ids restart with every level";
    EXPECT_EQ(Factory()->FindEntityByName("Keeper")->m_uid, keeperId);
    // Keeper is alive and still has its recorder, but no registry entry. ScriptTest builds the
    // same state by hand to check that destroying such an entity harms nobody else's entry.
    EXPECT_EQ(RegisteredOwners(), std::vector<std::string>{"Two"}) << "only the new level's scripts run";
    EXPECT_EQ(Logic()->GetLevelName(), "B.xml");
    EXPECT_EQ(Logic()->GetLevelPath(), b);

    ASSERT_TRUE(Logic()->LoadLevel(WriteLevel("Blank.xml", "")));
    EXPECT_EQ(LiveNames(), std::vector<std::string>{"Keeper"}) << "an empty scene still unloads";
}

// The current level is the main menu, so that a failed load which touched the menu flag would show
// as well as one which touched the entities, the scripts, the name or the path.
TEST_F(GameLogicTest, ALevelThatCannotBeLoadedLeavesTheCurrentOneRunning)
{
    const std::string menu = WriteLevel("Main Menu.xml", EntityXml("Title", {"recorder"}));
    ASSERT_TRUE(Logic()->LoadLevel(menu));
    ASSERT_TRUE(g_inMainMenu);
    // Three ways to fail besides the missing file: elements left open, a well-formed document
    // whose root is not a scene, and a scene nested two levels beyond the depth limit.
    m_assets->Write("Assets/Data/Levels/Broken.xml", "<scene><entity_name name=\"x\">");
    m_assets->Write("Assets/Data/Levels/Other.xml", "<level/>");
    m_assets->Write("Assets/Data/Levels/Deep.xml", test::NestedScene(Entity::kMaxDepth + 2));
    for (const char* bad : {"Missing.xml", "Broken.xml", "Other.xml", "Deep.xml"})
    {
        // Captured anew for each file, so every failure has to name its own file in its own
        // diagnostic.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Logic()->LoadLevel(std::string(GameLogic::kLevelFolder) + bad));
        const std::string diagnostic = testing::internal::GetCapturedStderr();
        EXPECT_NE(diagnostic.find(bad), std::string::npos) << diagnostic;
        // Checked after each failure and not once at the end, so the message tells which file did
        // the damage.
        EXPECT_EQ(LiveNames(), std::vector<std::string>{"Title"}) << bad;
        EXPECT_EQ(RegisteredOwners(), std::vector<std::string>{"Title"}) << bad;
        EXPECT_EQ(Logic()->GetLevelName(), "Main Menu.xml") << bad;
        EXPECT_EQ(Logic()->GetLevelPath(), menu) << bad;
        EXPECT_TRUE(g_inMainMenu) << bad;
    }
}

TEST_F(GameLogicTest, WeatherAtLevelStart)
{
    const std::vector<std::pair<std::string, uint8_t>> cases = {
        {"Gold_Level1.xml", Weather::Rain},
        {"Gold_Level2.xml", Weather::Clear},
        {"Gold_Level3.xml", Weather::Rain},
        {"Main Menu.xml", Weather::Clear},
    };
    for (const auto& [level, weather] : cases)
    {
        ASSERT_TRUE(Logic()->LoadLevel(WriteLevel(level, "")));
        // Snow is not among the expected values, so a case passes only if Init sets both the
        // current and the previous weather.
        Logic()->SetWeather(Weather::Snow);
        Logic()->Init();
        EXPECT_EQ(Logic()->GetWeather(), weather) << level;
        EXPECT_EQ(Logic()->GetPreviousWeather(), weather) << level;
        EXPECT_EQ(g_inMainMenu, level == "Main Menu.xml") << level;
    }
}

TEST_F(GameLogicTest, SetWeatherTakesOnlyTheThreeWeathers)
{
    Logic()->SetWeather(Weather::Snow);
    EXPECT_EQ(Logic()->GetWeather(), Weather::Snow);
    EXPECT_EQ(Logic()->GetPreviousWeather(), Weather::Clear);
    // Rain + 256 becomes Rain when cut to eight bits, so it is ignored only if the value is tested
    // at full width. An ignored value must leave the previous weather alone too, not just the
    // current one.
    for (int ignored : {8, 0, Weather::Rain + 256, -1})
    {
        Logic()->SetWeather(ignored);
        EXPECT_EQ(Logic()->GetWeather(), Weather::Snow) << ignored;
        EXPECT_EQ(Logic()->GetPreviousWeather(), Weather::Clear) << ignored;
    }
    // The previous weather follows accepted changes only: from Clear to Snow and then Rain, it is
    // Snow now, with no trace of the ignored values.
    Logic()->SetWeather(Weather::Rain);
    EXPECT_EQ(Logic()->GetWeather(), Weather::Rain);
    EXPECT_EQ(Logic()->GetPreviousWeather(), Weather::Snow);
}

TEST_F(GameLogicTest, MenuClickCooldownCountsDownWhilePlayingAndSettlesOnExactlyZero)
{
    Logic()->StartMenuClickCooldown();
    g_playing = false;
    // A whole second would use up the 0.4 of the cooldown, but nothing is counted while the game
    // is not playing.
    Logic()->Update(1.0);
    EXPECT_EQ(Logic()->MenuClickCooldown(), 0.4);
    g_playing = true;
    // 0.4 falls to about 0.15 here and to about -0.1 with the next update. The third one finds it
    // below zero and sets it to exactly 0, the value at which a click is accepted.
    Logic()->Update(0.25);
    EXPECT_FALSE(Logic()->MenuClickReady());
    Logic()->Update(0.25);
    EXPECT_LT(Logic()->MenuClickCooldown(), 0.0);
    EXPECT_FALSE(Logic()->MenuClickReady()) << "below zero is not yet ready";
    Logic()->Update(0.25);
    EXPECT_TRUE(Logic()->MenuClickReady());
}

TEST_F(GameLogicTest, ChangeLevelRenamesAtOnceAndUnpauses)
{
    ASSERT_TRUE(Logic()->LoadLevel(WriteLevel("Gold_Level2.xml", "")));
    g_paused = true;
    Logic()->ChangeLevel("Main Menu.xml");
    EXPECT_EQ(Logic()->GetLevelName(), "Main Menu.xml");
    EXPECT_FALSE(g_inMainMenu) << "the menu flag waits for the load";
    EXPECT_FALSE(g_paused);
    EXPECT_TRUE(Logic()->ChangePending());
    EXPECT_EQ(Logic()->NextLevelPath(), "Assets/Data/Levels/Main Menu.xml") << "no engine: empty base path";

    // Half a second into the fade-out a second request comes. It replaces the name and the path to
    // load, but does not restart the timer.
    Logic()->Update(0.5);
    Logic()->ChangeLevel("Gold_Level4.xml");
    EXPECT_EQ(Logic()->GetLevelName(), "Gold_Level4.xml");
    EXPECT_EQ(Logic()->NextLevelPath(), "Assets/Data/Levels/Gold_Level4.xml");
    EXPECT_EQ(Logic()->TransitionTimer(), 0.5f) << "a second request keeps the fade going";
}

TEST_F(GameLogicTest, ALevelLoadedByAScriptIsNotUpdatedBeforeItStarts)
{
    const std::string next = WriteLevel("Gold_Level2.xml", EntityXml("Newcomer", {"recorder"}));
    // The path is captured by copy, so the registered function does not depend on a local
    // variable.
    test::RegisterRecordingScript("loader", ScriptKind::PlayerController,
                                  [next](RecordingScript&) { GameLogic::Instance()->LoadLevel(next); });
    ASSERT_TRUE(Logic()->LoadLevel(WriteLevel("Gold_Level1.xml", EntityXml("Loader", {"loader"}))));
    Logic()->Init();
    // Drops what Init logged, so that the log compared below begins with the update that replaces
    // the level.
    RecordingScript::s_log.clear();
    Logic()->Update(0.1); // the loader's update replaces the level
    EXPECT_EQ(std::count(RecordingScript::s_log.begin(), RecordingScript::s_log.end(), "Newcomer:update"), 0);
    // LoadLevel alone does not start the new scripts. The expected log has one Loader:update,
    // since the loader went with its level and cannot load it a second time.
    Logic()->Init();
    Logic()->Update(0.1);
    EXPECT_EQ(RecordingScript::s_log,
              (std::vector<std::string>{"Loader:update", "Newcomer:init", "Newcomer:update"}));
}

TEST_F(GameLogicTest, AChangeAskedForDuringTheFadeInFollowsIt)
{
    ASSERT_TRUE(Logic()->LoadLevel(WriteLevel("Gold_Level1.xml", "")));
    WriteLevel("Gold_Level2.xml", EntityXml("Second", {"recorder"}));
    WriteLevel("Gold_Level3.xml", EntityXml("Third", {"recorder"}));
    Logic()->ChangeLevel("Gold_Level2.xml");
    // Phase 0 is the fade-out; the phase moves on when the new level has been loaded, so the loop
    // stops at the start of the fade-in.
    while (Logic()->TransitionPhase() == 0)
        Logic()->Update(0.25);
    ASSERT_EQ(Logic()->GetLevelName(), "Gold_Level2.xml");

    Logic()->ChangeLevel("Gold_Level3.xml"); // in the new level's first second
    EXPECT_EQ(Logic()->GetLevelName(), "Gold_Level3.xml");
    // At 0.25 a frame the fade-in takes 4 frames for its 1 second and the fade-out 8 for its 2
    // seconds, 16 in all. The change stays pending between the two, or the count would end at 4.
    EXPECT_EQ(FramesUntilChangeIsOver(0.25), 4 + 8 + 4); // the fade-in, then a whole change
    EXPECT_EQ(LiveNames(), std::vector<std::string>{"Third"});
    EXPECT_EQ(Logic()->GetLevelName(), "Gold_Level3.xml");
}

TEST_F(GameLogicTest, AChangeToAMissingLevelFadesBackIntoTheCurrentOne)
{
    ASSERT_TRUE(Logic()->LoadLevel(WriteLevel("Gold_Level2.xml", EntityXml("Stay", {"recorder"}))));
    Logic()->Init();
    Logic()->ChangeLevel("Nowhere.xml");
    testing::internal::CaptureStderr();
    // The failed load comes after the full fade-out of 8 frames, and the 4 frames of fade-in still
    // follow, so the screen does not stay dark.
    EXPECT_EQ(FramesUntilChangeIsOver(0.25), 8 + 4);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Nowhere.xml"), std::string::npos);
    // ChangeLevel had already taken the new name, so a failed load has to put the old one back.
    EXPECT_EQ(Logic()->GetLevelName(), "Gold_Level2.xml");
    EXPECT_EQ(LiveNames(), std::vector<std::string>{"Stay"});
    EXPECT_EQ(std::count(RecordingScript::s_log.begin(), RecordingScript::s_log.end(), "Stay:init"), 1)
        << "the old level is not started again";
}

// A level the player saved under a shipped name is the one the game goes to.
TEST_F(GameLogicTest, ThePlayersCopyOfALevelTakesPrecedence)
{
    ASSERT_TRUE(Logic()->LoadLevel(WriteLevel("Gold_Level1.xml", "")));
    WriteLevel("Gold_Level2.xml", EntityXml("Shipped", {"recorder"}));
    // The same file name in the player's data folder. The entity names differ, so the living
    // entity tells which of the two files was loaded.
    m_assets->Write("user/data/tolvara/Data/Levels/Gold_Level2.xml",
                    test::SceneXml(EntityXml("Mine", {"recorder"})));
    Logic()->ChangeLevel("Gold_Level2.xml");
    FramesUntilChangeIsOver(0.25);
    EXPECT_EQ(LiveNames(), std::vector<std::string>{"Mine"});
    EXPECT_EQ(Logic()->GetLevelName(), "Gold_Level2.xml");
}

// A level played from My Levels leads back to the list; any other level ends that.
TEST_F(GameLogicTest, APlayersOwnLevelLeadsBackToTheirList)
{
    // The way back to the list goes through the main menu. Without this file the change would fail
    // and fade back into the player's level.
    WriteLevel("Main Menu.xml", "");
    const std::string own = (m_assets->UserData() / "Data/Levels/Mine.xml").string();
    m_assets->Write(own, test::SceneXml(EntityXml("Mine", {"recorder"})));
    ASSERT_TRUE(Logic()->LoadLevel(WriteLevel("Gold_Level1.xml", "")));
    EXPECT_FALSE(Logic()->PlayingOwnLevel());

    // Takes the path of the file, where ChangeLevel takes a name; the level name is the last part
    // of the path.
    Logic()->PlayOwnLevel(own);
    EXPECT_EQ(Logic()->GetLevelName(), "Mine.xml");
    FramesUntilChangeIsOver(0.25);
    EXPECT_TRUE(Logic()->PlayingOwnLevel());
    // The request to show the list is not there while the level is being played; it comes with
    // ReturnToOwnLevels.
    EXPECT_FALSE(Logic()->TakeReturnToOwnLevels());

    Logic()->ReturnToOwnLevels();
    FramesUntilChangeIsOver(0.25);
    EXPECT_EQ(Logic()->GetLevelName(), "Main Menu.xml");
    EXPECT_FALSE(Logic()->PlayingOwnLevel());
    EXPECT_TRUE(Logic()->TakeReturnToOwnLevels());
    EXPECT_FALSE(Logic()->TakeReturnToOwnLevels()) << "asking clears it";

    // The same file reached through the game's chain is not played as the player's own.
    Logic()->PlayOwnLevel(own);
    FramesUntilChangeIsOver(0.25);
    Logic()->ChangeLevel("Mine.xml");
    FramesUntilChangeIsOver(0.25);
    // The path is the same as before, so it is the way the level was asked for that decides, not
    // where the file lies.
    EXPECT_EQ(Logic()->GetLevelPath(), own);
    EXPECT_FALSE(Logic()->PlayingOwnLevel());
}

TEST_F(GameLogicTest, TheFirstCameraBecomesActiveAndDistancesAreMeasuredFromIt)
{
    Entity* far = Spawn("Far");
    // Chosen for a whole distance from the origin: 9 + 16 + 144 = 169, whose root is 13.
    far->GetComponent<TransformComponent>("transform")->SetPosition(3.0f, 4.0f, 12.0f);
    EXPECT_EQ(Logic()->GetDistanceToCamera(far), 0.0f) << "no camera: distance 0";

    // An entity without a camera comes first, so taking the first entity instead of the first
    // camera would fail.
    Spawn("Plain");
    Entity* first = Spawn("First");
    first->AddComponent("camera");
    Entity* second = Spawn("Second");
    second->AddComponent("camera");
    Logic()->Init();
    Camera* camera = first->GetComponent<Camera>("camera");
    EXPECT_EQ(Logic()->GetActiveCamera(), camera);
    EXPECT_EQ(GraphicsSys::Instance()->ActiveCamera(), camera);
    EXPECT_EQ(Logic()->GetDistanceToCamera(far), 13.0f);
    EXPECT_EQ(Logic()->GetDistanceToCamera(nullptr), 0.0f);
    EXPECT_EQ(Logic()->GetDistanceToCamera(Factory()->CreateEntity("NoTransform")), 0.0f);

    EXPECT_EQ(Logic()->FindCameraComponent(), camera) << "adding a camera tags its entity";
    // The lookup goes by tag, not by component: First still has its camera but is passed over once
    // its tag is gone, and with both tags gone nothing is found.
    first->m_tag = "None";
    EXPECT_EQ(Logic()->FindCameraComponent(), second->GetComponent<Camera>("camera"));
    second->m_tag = "None";
    EXPECT_EQ(Logic()->FindCameraComponent(), nullptr);

    ASSERT_TRUE(Logic()->LoadLevel(WriteLevel("Dark.xml", "")));
    Logic()->Init();
    EXPECT_EQ(Logic()->GetActiveCamera(), nullptr);
    // The earlier Far was destroyed with its level, so the pointer must be set anew before it is
    // used.
    far = Spawn("Far");
    far->GetComponent<TransformComponent>("transform")->SetPosition(3.0f, 4.0f, 12.0f);
    EXPECT_EQ(Logic()->GetDistanceToCamera(far), 0.0f) << "the level's camera went with it";
}

TEST_F(GameLogicTest, SpawnedSpriteEntities)
{
    Entity* spawned = Logic()->SpawnSpriteEntity({10.0f, -20.0f, 0.0f}, 90.0f);
    EXPECT_EQ(Factory()->m_entities.back().get(), spawned);
    EXPECT_EQ(spawned->m_name, "Entity");
    EXPECT_NE(spawned->GetComponent<SpriteComponent>("sprite"), nullptr);
    const auto* transform = spawned->GetComponent<TransformComponent>("transform");
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetPosition(), (Vec3{10.0f, -20.0f, 0.0f}));
    // The angle is given in degrees and kept in radians. The comparison is exact, so the expected
    // value is worked out in double and narrowed to float once.
    EXPECT_EQ(transform->m_theta, static_cast<float>(3.141592653589793 / 2.0));
    EXPECT_EQ(transform->m_scale, (Vec3{128.0f, 128.0f, 1.0f}));
    // The first entity still holds the name Entity, so the next one gets a number, counted from 0.
    EXPECT_EQ(Logic()->SpawnSpriteEntity({}, 0.0f)->m_name, "Entity(0)");
}
} // namespace
