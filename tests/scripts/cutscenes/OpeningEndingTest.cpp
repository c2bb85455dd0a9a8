/*
 * Plays the opening and ending cutscenes frame by frame and checks movement, sounds, sprites and
 * the level change they lead to. Each fixture picks the start level, and the tests read the
 * cutscene script's own fields to find out where it is. A level change is seen in two steps:
 * Pending tells that it has been asked for, and finding an entity of the next level tells that it
 * has loaded. Frame counts add up to a timeline, so a RunFrames call added in the middle shifts
 * the checks after it.
 */
#include "audio/AudioComponent.h"
#include "audio/SoundChannel.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/RigidBody.h"
#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"
#include "scripts/GameLogic.h"
#include "scripts/camera/CameraBehaviour.h"
#include "scripts/cutscenes/Cinematic_Ending.h"
#include "scripts/cutscenes/CutsceneWorld.h"
#include "scripts/cutscenes/PlayerCutScene.h"

#include <gtest/gtest.h>
#include <string>

namespace test
{
namespace
{
// A missing entity or transform reads as 0, so a test that needs the entity has to check for it
// separately.
float X(const std::string& entity)
{
    auto* transform = CutsceneWorld::Find(entity)
                          ? CutsceneWorld::Find(entity)->GetComponent<TransformComponent>()
                          : nullptr;
    return transform ? transform->GetPosition().x : 0.0f;
}

// The entry is an index into the component's channels. A missing component or an index past the
// end counts as not playing, so a false result alone does not show that the entity exists.
bool Playing(const std::string& entity, int entry)
{
    const auto* audio = CutsceneWorld::Get<AudioComponent>(entity);
    return audio && entry < static_cast<int>(audio->m_channels.size()) &&
           audio->m_channels[entry]->IsPlaying();
}

// Compares only the end of the path, so callers give just the file name.
// "Assets/Data/Levels/Gold_Level1.xml" has 34 characters and the name 15, so the comparison starts
// at 19. The size check comes first because the unsigned subtraction would wrap on a shorter path.
bool Pending(const std::string& fileName)
{
    const GameLogic* logic = GameLogic::Instance();
    const std::string& next = logic->NextLevelPath();
    return logic->ChangePending() && next.size() >= fileName.size() &&
           next.compare(next.size() - fileName.size(), fileName.size(), fileName) == 0;
}

class Opening : public CutsceneWorld
{
protected:
    std::string StartLevel() const override { return "Opening.xml"; }
    PlayerCutScene* Scene() const { return Get<PlayerCutScene>("Walker"); }
};

TEST_F(Opening, WalksToTheSecondSceneRunsItsTimelineAndReachesLevelOne)
{
    ASSERT_TRUE(StartEngine());
    ASSERT_NE(Scene(), nullptr);
    EXPECT_TRUE(Playing("Walker", 0)) << "the opening music";
    const float startX = X("Walker");
    // 100 frames of 0.01 s make one second. The walker covers 1.8 units a frame, so a tolerance of
    // 1 still catches a single lost frame.
    RunFrames(100);
    EXPECT_NEAR(X("Walker") - startX, 180.0f, 1.0f) << "walks at 180 a second";
    EXPECT_TRUE(Get<EmitterComponent>("Rain1")->m_emitting) << "the rain trigger starts the drizzle";
    EXPECT_TRUE(Playing("Rain1", 2)) << "and its sound";
    // The predicate is tested before each frame, so this stops as soon as the flag is seen. The
    // times noted below count from here.
    ASSERT_TRUE(RunUntil([&] { return Scene()->m_sceneTwo; }, 500));
    EXPECT_FALSE(Playing("Walker", 0));
    EXPECT_TRUE(Playing("Walker", 1)) << "the second scene's music";
    const float stopX = X("Walker");

    // These pointers belong to the opening level's entities, so they are used only before the
    // change to level 1.
    auto* black = Get<SpriteComponent>("BlackGround");
    auto* crash = Get<SpriteComponent>("Crash");
    auto* camera = Get<CameraBehaviour>("camera");
    RunFrames(320); // 3.2 s into the second scene
    EXPECT_EQ(X("Walker"), stopX) << "the walk ends with the second scene";
    EXPECT_FALSE(Get<EmitterComponent>("Rain1")->m_emitting);
    EXPECT_GT(black->m_colour.a, 200) << "the screen darkens";
    EXPECT_TRUE(crash->m_enabled);
    EXPECT_GT(Find("Crash")->GetComponent<TransformComponent>()->m_scale.x, 300.0f) << "the crash flashes up";
    EXPECT_EQ(camera->Mode(), CameraBehaviour::kModeIdle);

    RunFrames(110); // 4.3 s
    EXPECT_EQ(camera->Mode(), CameraBehaviour::kModePan);
    const Vec3 ship = Find("BrokenShip")->GetComponent<TransformComponent>()->GetPosition();
    EXPECT_EQ(camera->m_panPoint.x, ship.x);
    EXPECT_EQ(camera->m_panPoint.y, ship.y);
    EXPECT_LE(Find("Crash")->GetComponent<TransformComponent>()->m_scale.x, 40.0f) << "back to its size";
    EXPECT_FALSE(Get<EmitterComponent>("Rain")->m_emitting);

    RunFrames(200); // 6.3 s
    EXPECT_TRUE(Get<EmitterComponent>("Rain")->m_emitting) << "the storm starts at 6 s";
    EXPECT_TRUE(Playing("Rain", 2)) << "with its thunder";
    EXPECT_FALSE(Playing("Walker", 1));
    EXPECT_TRUE(Playing("Walker", 2)) << "and the rain loop";
    // Sampled at 6.3 s; one second later the alpha must be lower, which shows the fade has turned
    // round.
    const int darkest = black->m_colour.a;
    RunFrames(100);
    EXPECT_LT(black->m_colour.a, darkest) << "and the screen lightens again";

    // 320 + 110 + 200 + 100 + 460 frames make 11.9 s, and 20 more make 12.1 s, so the change has
    // to be asked for between the two.
    RunFrames(460); // 11.9 s
    EXPECT_FALSE(GameLogic::Instance()->ChangePending());
    RunFrames(20); // 12.1 s
    EXPECT_TRUE(Pending("Gold_Level1.xml"));
    ASSERT_TRUE(RunUntil([] { return Find("Level1Marker") != nullptr; }, 250)) << "level 1 after the fade";
}

TEST_F(Opening, WithoutItsPropsStillReachesLevelOneAndSaysWhatIsMissing)
{
    ASSERT_TRUE(StartEngine());
    // Renaming hides the props from lookups by name while the entities themselves stay in the
    // level.
    for (const char* name :
         {"Rain1", "Rain", "BlackGround", "Crash", "BrokenShip", "camera", "Scene2Trigger"})
        Find(name)->m_name = std::string(name) + "Gone";
    // Capturing starts after the engine has started, so only messages from the second Init onwards
    // are counted.
    testing::internal::CaptureStderr();
    Scene()->Init(); // as a level without them would start
    ASSERT_TRUE(RunUntil([] { return Find("Level1Marker") != nullptr; }, 1500));
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* name : {"Rain", "BlackGround", "Crash", "BrokenShip", "Scene2Trigger"})
    {
        // The closing quote is part of the search, so "Rain" can't match a message about "Rain1".
        const std::string line = std::string("finds no entity \"") + name + "\"";
        EXPECT_NE(err.find(line), std::string::npos) << line;
        // The first and last match being the same means there is one match. With no match both are
        // npos and equal too, which is why the line above checks that first.
        EXPECT_EQ(err.find(line), err.rfind(line)) << "said once: " << line;
    }
}

class Ending : public CutsceneWorld
{
protected:
    std::string StartLevel() const override { return "Ending.xml"; }
    Cinematic_Ending* Scene() const { return Get<Cinematic_Ending>("Ending"); }
};

TEST_F(Ending, TheBoarWalksBubblesFliesMeetsItsFriendsAndTheEndingReachesTheMenu)
{
    ASSERT_TRUE(StartEngine());
    Cinematic_Ending* scene = Scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->m_fireboar, nullptr);
    EXPECT_TRUE(Playing("Ending", 4)) << "the ending music";
    const float startX = X("Boar");
    // Half a second at 130 a second is 65 units.
    RunFrames(50);
    EXPECT_NEAR(X("Boar") - startX, 65.0f, 1.0f) << "walks at 130 a second";
    EXPECT_TRUE(scene->m_walking);
    EXPECT_TRUE(Playing("Ending", 1)) << "the steps";

    ASSERT_TRUE(RunUntil([&] { return scene->m_bubbling; }, 300)) << "stops at the checkpoint";
    RunFrames(1);
    const float bubbleX = X("Boar");
    EXPECT_TRUE(Get<SpriteComponent>("Bubbles")->m_enabled);
    EXPECT_FALSE(Get<SpriteComponent>("Boar")->m_animating);
    EXPECT_FALSE(Playing("Ending", 1));
    EXPECT_TRUE(Playing("Ending", 2)) << "the bubbles";
    // With the frame above this is 1.51 s of bubbles, still short of the 2 s after which the boar
    // flies.
    RunFrames(150);
    EXPECT_EQ(X("Boar"), bubbleX) << "stands still while it blows bubbles";
    EXPECT_FALSE(scene->m_walking);
    ASSERT_TRUE(RunUntil([&] { return scene->m_flying; }, 100)) << "flies after 2 s of bubbles";
    EXPECT_FALSE(Get<SpriteComponent>("Bubbles")->m_enabled);
    EXPECT_EQ(Get<SpriteComponent>("Boar")->m_timePerFrame, 0.1f);

    bool bounced = false;
    bool bounceHeard = false;
    // The predicate also samples the boar before each frame. The flags stay set once true, so a
    // bounce or sound that is over before the waypoint still counts.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            bounced = bounced || Get<RigidBody>("Boar")->velocity.y > 300.0f;
            bounceHeard = bounceHeard || Playing("Ending", 3);
            return scene->m_atWaypoint;
        },
        800));
    EXPECT_TRUE(bounced) << "its friends throw it up";
    EXPECT_TRUE(bounceHeard);
    RunFrames(1);
    EXPECT_EQ(Get<SpriteComponent>("Boar")->m_currAnim, 0u);
    // Past the waypoint the boar bobs with the tiki's float.
    const float bob = scene->m_tikiBob;
    // A known bob of 5 for one frame lets both height changes be checked against the same number.
    // The old value is put back so the rest of the scene runs as usual.
    scene->m_tikiBob = 5.0f;
    const float boarY = Find("Boar")->GetComponent<TransformComponent>()->GetPosition().y;
    const float tikiY = Find("Tiki")->GetComponent<TransformComponent>()->GetPosition().y;
    RunFrames(1);
    EXPECT_NEAR(Find("Boar")->GetComponent<TransformComponent>()->GetPosition().y - boarY, 5.0f, 0.5f);
    EXPECT_NEAR(Find("Tiki")->GetComponent<TransformComponent>()->GetPosition().y - tikiY, 5.0f, 0.5f);
    scene->m_tikiBob = bob;
    // Played out to its end, it goes on to the closing picture and the credits.
    ASSERT_TRUE(RunUntil([] { return Pending("Gold_Credits.xml"); }, 800)) << "the floor ends it";
    // No marker level is written for the credits, so this entity comes from the copied Assets.
    ASSERT_TRUE(RunUntil([] { return Find("Credits") != nullptr; }, 250));
}

TEST_F(Ending, WithoutItsBoarGoesStraightToTheMenu)
{
    ASSERT_TRUE(StartEngine());
    // The scene finds its boar by tag, not by name, so clearing the tag and running Init again is
    // enough to lose it.
    Find("Boar")->m_tag = "None";
    testing::internal::CaptureStderr();
    Scene()->Init();
    RunFrames(1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("has no child tagged \"Fireboar\""), std::string::npos) << err;
    EXPECT_TRUE(Pending("Main Menu.xml"));
    ASSERT_TRUE(RunUntil([] { return Find("MenuMarker") != nullptr; }, 250));
}

// Escape, or the pad's start button standing for it, skips either cutscene at any moment.
struct Skip
{
    const char* level;
    const char* next;
    const char* marker;
    int frame; // the frame the key goes down
};

class Skipping : public CutsceneWorld, public ::testing::WithParamInterface<Skip>
{
protected:
    std::string StartLevel() const override { return GetParam().level; }
};

TEST_P(Skipping, EscapeGoesOnAtOnce)
{
    ASSERT_TRUE(StartEngine());
    // With frame 1 no frames run here and the key is down for the very first one; with 150, 149
    // run first.
    RunFrames(GetParam().frame - 1);
    // Nothing may be pending yet, or the check after the key press would prove nothing.
    EXPECT_FALSE(GameLogic::Instance()->ChangePending());
    platform::SetKeyDown(VK_ESCAPE, true);
    RunFrames(1);
    platform::SetKeyDown(VK_ESCAPE, false);
    EXPECT_TRUE(Pending(GetParam().next));
    ASSERT_TRUE(RunUntil([] { return Find(GetParam().marker) != nullptr; }, 210));
}

// Each cutscene is skipped at its first frame and at two later moments. A skipped ending goes to
// the menu, while one played to its end goes to the credits.
INSTANTIATE_TEST_SUITE_P(Cutscenes, Skipping,
                         ::testing::Values(Skip{"Opening.xml", "Gold_Level1.xml", "Level1Marker", 1},
                                           Skip{"Opening.xml", "Gold_Level1.xml", "Level1Marker", 150},
                                           Skip{"Opening.xml", "Gold_Level1.xml", "Level1Marker", 900},
                                           Skip{"Ending.xml", "Main Menu.xml", "MenuMarker", 1},
                                           Skip{"Ending.xml", "Main Menu.xml", "MenuMarker", 200},
                                           Skip{"Ending.xml", "Main Menu.xml", "MenuMarker", 600}),
                         [](const auto& info)
                         {
                             // Test names can't hold a dot, so the extension is cut off:
                             // "Opening.xml" at frame 150 becomes "OpeningAtFrame150". The frame
                             // number keeps the names of one level's cases unique.
                             const std::string level = info.param.level;
                             return level.substr(0, level.find('.')) + "AtFrame" +
                                    std::to_string(info.param.frame);
                         });
} // namespace
} // namespace test
