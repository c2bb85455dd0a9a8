// The player on the test level, driven by scripted input at 0.01 s a frame.
#include "scripts/player/PlayerController.h"
#include "app/LaunchOptions.h"
#include "audio/AudioComponent.h"
#include "audio/SoundChannel.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"
#include "scripts/GameLogic.h"
#include "scripts/player/HitBoxBehaviour.h"
#include "scripts/player/PlayerWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace test
{
namespace
{
using PC = PlayerController;

class PlayerPlay : public PlayerWorld
{
};

TEST_F(PlayerPlay, WalksAt250UnitsASecondFacingTheWayItGoes)
{
    ASSERT_TRUE(Start("1 activate\n"
                      "10 key down LEFT\n20 key up LEFT\n"
                      "100 key down RIGHT\n300 key up RIGHT\n"));
    RunFrames(19);
    EXPECT_TRUE(Sprite().m_flipped);
    EXPECT_FALSE(Controller().m_isRight);
    RunFrames(100);
    const float start = Position("Player").x;
    RunFrames(100); // one second of walking right
    EXPECT_NEAR(Position("Player").x - start, 250.0f, 3.0f);
    EXPECT_FALSE(Sprite().m_flipped);
    EXPECT_TRUE(Controller().m_isRight);
    EXPECT_EQ(Sprite().m_currAnim, static_cast<uint32_t>(PC::WALK));
    EXPECT_GT(Starts(PC::kSoundWalk), 0);
    RunFrames(110); // let go: the player stops where it is
    const float stop = Position("Player").x;
    RunFrames(20);
    EXPECT_EQ(Position("Player").x, stop);
    EXPECT_EQ(Controller().m_state, PC::IDLE);
}

TEST_F(PlayerPlay, SpaceOnTheGroundJumpsOnceWithItsSound)
{
    // Space held for half a second: one jump, the key does nothing in the air.
    ASSERT_TRUE(Start("1 activate\n20 key down SPACE\n70 key up SPACE\n"));
    RunFrames(19);
    ASSERT_TRUE(Body().grounded);
    const float ground = Position("Player").y;
    RunFrames(1);
    EXPECT_EQ(Body().velocity.y, 650.0f);
    // The ground sensor reports the lift-off a frame or two later; the jump shows in the
    // animation at once.
    EXPECT_EQ(Sprite().m_currAnim, static_cast<uint32_t>(PC::JUMP));
    EXPECT_LT(RunUntil([] { return Controller().m_state == PC::JUMP; }, 10), 10);
    EXPECT_GT(Position("Player").y, ground);
    const int landed = RunUntil([] { return Controller().m_state == PC::IDLE; }, 300);
    EXPECT_LT(landed, 300);
    EXPECT_NEAR(Position("Player").y, ground, 1.0f);
    EXPECT_EQ(Starts(PC::kSoundJump), 1);
}

TEST_F(PlayerPlay, FallingOntoTheSpikeKillsAndRespawnsAtTheCheckpointTwoSecondsLater)
{
    // Walk left past the checkpoint and off the edge into the spike pit.
    ASSERT_TRUE(Start("1 activate\n2 key down LEFT\n300 key up LEFT\n"));
    const int died = RunUntil([] { return Controller().m_state == PC::DEATH; }, 600);
    ASSERT_LT(died, 600);
    EXPECT_EQ(Player().m_respawnPoint.x, Position("Checkpoint").x);
    EXPECT_EQ(Player().m_respawnPoint.y, Position("Checkpoint").y);
    EXPECT_TRUE(Body().ghost);
    EXPECT_EQ(Sprite().m_currAnim, static_cast<uint32_t>(PC::DEATH));
    EXPECT_FALSE(Sprite().m_repeat);

    const int respawned = RunUntil([] { return Controller().m_state != PC::DEATH; }, 400);
    EXPECT_NEAR(respawned, 200, 1); // 2.0 s at 0.01 s a frame
    EXPECT_EQ(Controller().m_state, PC::IDLE);
    EXPECT_FALSE(Body().ghost);
    EXPECT_NEAR(Position("Player").x, Position("Checkpoint").x, 0.01f);
    EXPECT_NEAR(Position("Player").y, Position("Checkpoint").y, 5.0f);
    EXPECT_EQ(Controller().m_deathTimer, PC::kDeathTime);
    EXPECT_EQ(Starts(PC::kSoundDeath), 1);
    // Standing at the checkpoint afterwards: alive.
    RunFrames(100);
    EXPECT_NE(Controller().m_state, PC::DEATH);
}

TEST_F(PlayerPlay, UnderWaterTheBreathRunsOutDrowningAtFiveSecondsDyingAtNone)
{
    // Walk right off the ground into the pool and stay there.
    ASSERT_TRUE(Start("1 activate\n2 key down RIGHT\n800 key up RIGHT\n"));
    ASSERT_LT(RunUntil([] { return Controller().m_state == PC::SWIM; }, 1000), 1000);
    EXPECT_TRUE(Body().inWater);
    const float entered = Controller().m_breath;
    RunFrames(100);
    EXPECT_NEAR(entered - Controller().m_breath, 1.0f, 0.02f);
    EXPECT_EQ(Starts(PC::kSoundEnterWater), 1);

    ASSERT_LT(RunUntil([] { return Controller().m_state == PC::DROWN; }, 1500), 1500);
    EXPECT_LE(Controller().m_breath, PC::kDrownBreath);
    EXPECT_GT(Controller().m_breath, PC::kDrownBreath - 0.011f);
    ASSERT_LT(RunUntil([] { return Controller().m_state == PC::DEATH; }, 600), 600);
    EXPECT_LE(Controller().m_breath, 0.0f);
    EXPECT_GT(Controller().m_breath, -0.011f);
}

TEST_F(PlayerPlay, EscapeTogglesThePauseOncePerPressAfterTheDebounce)
{
    ASSERT_TRUE(Start("1 activate\n10 key down ESCAPE\n400 key up ESCAPE\n"));
    RunFrames(10);
    EXPECT_TRUE(g_paused);
    // The pause menu would resume; the key is still held, and the debounce holds it off
    // until it is back to exactly 0, a little over one second after the toggle.
    g_paused = false;
    const int again = RunUntil([] { return g_paused; }, 200);
    EXPECT_GE(again, 100);
    EXPECT_LE(again, 102);
}

TEST_F(PlayerPlay, AttackGoesLiveInFrontAndHoldingCBlocksWalkingAndJumping)
{
    // Face left, then attack; C stays held over a second attack's cooldown while the
    // arrow and Space are pressed too.
    ASSERT_TRUE(Start("1 activate\n5 key down LEFT\n6 key up LEFT\n"
                      "150 key down C\n160 key down RIGHT\n160 key down SPACE\n300 key up C\n"));
    RunFrames(149);
    EXPECT_FLOAT_EQ(Position("hitbox").x, Position("Player").x - 90.0f);
    const Vec3 before = Position("Player");
    RunFrames(1);
    EXPECT_EQ(Controller().m_state, PC::ATTACK);
    EXPECT_TRUE(PlayerWorld::Player().m_children.size() == 1);
    auto* hitBox = FactorySys::Instance()->FindEntityByName("hitbox")->GetComponent<HitBoxBehaviour>();
    EXPECT_TRUE(hitBox->m_isAttacking);
    RunFrames(40);
    EXPECT_FALSE(hitBox->m_isAttacking); // live for 0.3 s
    EXPECT_EQ(Starts(PC::kSoundAttack), 1);
    RunFrames(100);
    EXPECT_NEAR(Position("Player").x, before.x, 0.01f);
    EXPECT_NEAR(Position("Player").y, before.y, 0.01f);
    EXPECT_EQ(Starts(PC::kSoundJump), 0);
    EXPECT_EQ(Controller().m_state, PC::IDLE) << "the attack animation ran its course";
    RunFrames(60); // C let go at 300: the held arrow walks again
    EXPECT_GT(Position("Player").x, before.x + 50.0f);
}

TEST_F(PlayerPlay, LevelKeysNeedTheFocusExceptTheLastLevel)
{
    // Losing the focus pauses the game; the test resumes it with the focus still away.
    ASSERT_TRUE(Start("1 deactivate\n10 key down 55\n11 key up 55\n20 key down RIGHT\n"));
    RunFrames(1);
    g_paused = false;
    RunFrames(29);
    EXPECT_FALSE(GameLogic::Instance()->ChangePending());
    EXPECT_EQ(Position("Player").x, 0.0f);
    ASSERT_TRUE(Restart("1 deactivate\n10 key down 48\n11 key up 48\n"));
    RunFrames(1);
    g_paused = false;
    RunFrames(11);
    EXPECT_TRUE(GameLogic::Instance()->ChangePending());
    EXPECT_EQ(GameLogic::Instance()->GetLevelName(), "Gold_Level4.xml");
}

struct WeatherCase
{
    const char* level;
    const char* input;
    uint8_t expected;
};

class PlayerWeatherKeys : public PlayerWorld, public ::testing::WithParamInterface<WeatherCase>
{
};

TEST_P(PlayerWeatherKeys, ChangeTheWeatherWithTheirCooldown)
{
    ASSERT_TRUE(Start(std::string("1 activate\n") + GetParam().input, GetParam().level));
    RunFrames(400);
    EXPECT_EQ(GameLogic::Instance()->GetWeather(), GetParam().expected);
}

// The digit keys by code (49 is '1'): a lone digit in a script line is a code itself.
INSTANTIATE_TEST_SUITE_P(
    Levels, PlayerWeatherKeys,
    ::testing::Values(
        // Nothing changes in the first 1.4 s of a level.
        WeatherCase{"PlayerTest.xml", "100 key down 50\n101 key up 50\n", Weather::Clear},
        WeatherCase{"PlayerTest.xml", "150 key down 50\n151 key up 50\n", Weather::Rain},
        // A second change within 1.5 s of the first is refused.
        WeatherCase{"PlayerTest.xml", "150 key down 50\n151 key up 50\n200 key down 49\n201 key up 49\n",
                    Weather::Rain},
        WeatherCase{"PlayerTest.xml", "150 key down 50\n151 key up 50\n310 key down 49\n311 key up 49\n",
                    Weather::Clear},
        // Keys held together: one asking for the weather there is already leaves the next free.
        WeatherCase{"PlayerTest.xml", "150 key down 49\n150 key down 50\n151 key up 49\n151 key up 50\n",
                    Weather::Rain},
        WeatherCase{"Gold_Level3.xml", "150 key down 50\n150 key down 51\n151 key up 50\n151 key up 51\n",
                    Weather::Snow},
        // Snow only where the level allows it.
        WeatherCase{"PlayerTest.xml", "150 key down 51\n151 key up 51\n", Weather::Clear},
        WeatherCase{"Gold_Level3.xml", "150 key down 51\n151 key up 51\n", Weather::Snow},
        WeatherCase{"Gold_Level4.xml", "150 key down 51\n151 key up 51\n", Weather::Snow}));

class PlayerPad : public PlayerWorld
{
protected:
    std::vector<Vec3> Trace(int frames)
    {
        std::vector<Vec3> positions;
        for (int i = 0; i < frames; ++i)
        {
            RunFrames(1);
            positions.push_back(Position("Player"));
        }
        return positions;
    }
};

TEST_F(PlayerPad, WalksAndJumpsLikeTheKeyboard)
{
    ASSERT_TRUE(Start("1 activate\n5 key down RIGHT\n60 key down SPACE\n61 key up SPACE\n150 key up RIGHT\n"
                      "200 key down LEFT\n260 key up LEFT\n"));
    const std::vector<Vec3> keys = Trace(320);
    ASSERT_TRUE(Restart("1 activate\n5 pad axis leftx 32767\n60 pad button down a\n61 pad button up a\n"
                        "150 pad axis leftx 0\n200 pad button down dpleft\n260 pad button up dpleft\n"));
    const std::vector<Vec3> pad = Trace(320);
    ASSERT_EQ(pad.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ(pad[i].x, keys[i].x) << "frame " << i + 1;
        EXPECT_EQ(pad[i].y, keys[i].y) << "frame " << i + 1;
    }
    EXPECT_GT(keys[149].x, keys[0].x + 300.0f); // it did walk
    EXPECT_GT(keys[80].y, keys[0].y + 100.0f);  // and jump
}
} // namespace
} // namespace test

namespace test
{
namespace
{
struct BoarCase
{
    const char* name;
    uint8_t weather;
    bool invulnerable;
    PC::State shownAgainstTheBoar; // the animation while walking into it
    bool dies;
};

// A boar standing in the player's way to the right.
class PlayerMeetsABoar : public PlayerWorld, public ::testing::WithParamInterface<BoarCase>
{
protected:
    static void PlaceBoar()
    {
        Entity* boar = FactorySys::Instance()->CreateEntity("Boar");
        boar->m_tag = "Fireboar";
        boar->AddComponent(TransformComponent::kTypeName);
        boar->AddComponent(AABB::kTypeName);
        boar->GetComponent<TransformComponent>()->SetPosition(300.0f, 60.0f, 0.0f);
        auto* box = boar->GetComponent<AABB>();
        box->minPos = {-60.0f, -60.0f, 0.0f};
        box->maxPos = {60.0f, 60.0f, 0.0f};
    }
};

TEST_P(PlayerMeetsABoar, ByTheWeather)
{
    const BoarCase& c = GetParam();
    // 'D' held too: without it WALK and PUSH fall back to IDLE within each frame.
    ASSERT_TRUE(Start("1 activate\n10 key down RIGHT\n10 key down D\n"));
    PlaceBoar();
    GameLogic::Instance()->SetWeather(c.weather);
    Controller().m_isInvul = c.invulnerable;
    bool died = false;
    bool shown = false;
    float highest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        RunFrames(1);
        died = died || Controller().m_state == PC::DEATH;
        shown = shown || Sprite().m_currAnim == static_cast<uint32_t>(c.shownAgainstTheBoar);
        highest = std::max(highest, Body().velocity.y);
    }
    EXPECT_EQ(died, c.dies);
    EXPECT_TRUE(shown);
    if (c.weather == Weather::Rain)
        EXPECT_EQ(highest, Controller().m_wildBoarBounceForce);
    if (c.weather == Weather::Snow)
    {
        EXPECT_EQ(Controller().m_state, PC::PUSH);
        EXPECT_TRUE(
            PlayerWorld::Player().GetComponent<AudioComponent>()->m_channels[PC::kSoundPush]->IsPlaying());
    }
}

INSTANTIATE_TEST_SUITE_P(Weathers, PlayerMeetsABoar,
                         ::testing::Values(BoarCase{"ClearKills", Weather::Clear, false, PC::DEATH, true},
                                           BoarCase{"InvulnerableSurvives", Weather::Clear, true, PC::WALK,
                                                    false},
                                           BoarCase{"RainBounces", Weather::Rain, false, PC::JUMP, false},
                                           // Frozen: the hit box touches it first, and the player pushes.
                                           BoarCase{"SnowPushes", Weather::Snow, false, PC::PUSH, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A player with nothing but a body, a box and a sprite on a floor.
const char* kBarePlayerLevel = R"(<?xml version="1.0"?>
<scene>
	<entity_name name="Player" player="true" tag="Player" persistant="false">
		<component comp_type="AABB collider"><enabled comp_enabled="true" /><minPos x="-30" y="-60" z="0" /><maxPos x="30" y="60" z="0" /></component>
		<component comp_type="rigidbody"><enabled comp_enabled="true" /><ghost ghost="false" /><states rigidbody_state="1" /><additional mass="1" restitution="0" friction="1" /></component>
		<component comp_type="sprite"><enabled comp_enabled="true" /><texture layer="55"><anim0 animationName="PlayerIdle" /></texture></component>
		<component comp_type="transform"><enabled comp_enabled="true" /><position x="0" y="70" z="0" /><scale x="144" y="144" /></component>
		<component comp_type="playercontroller"><enabled comp_enabled="true" /></component>
	</entity_name>
	<entity_name name="Floor" player="false" tag="floor" persistant="false">
		<component comp_type="AABB collider"><enabled comp_enabled="true" /><minPos x="-2000" y="-100" z="0" /><maxPos x="2000" y="100" z="0" /></component>
		<component comp_type="rigidbody"><enabled comp_enabled="true" /><states rigidbody_state="0" /><additional mass="1" /></component>
		<component comp_type="transform"><enabled comp_enabled="true" /><position x="0" y="-100" z="0" /><scale x="4000" y="200" /></component>
	</entity_name>
</scene>
)";

TEST_F(PlayerPlay, APlayerMissingItsPiecesStillWalksAndJumpsAndSaysWhatIsMissing)
{
    m_assets->Write("Assets/Data/Levels/Bare.xml", kBarePlayerLevel);
    g_launchOptions.level = "Assets/Data/Levels/Bare.xml";
    m_assets->Write(
        "input.txt",
        "1 activate\n50 key down RIGHT\n150 key up RIGHT\n200 key down SPACE\n201 key up SPACE\n");
    g_launchOptions.inputFile = "input.txt";
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(StartEngine());
    const float x = Position("Player").x;
    RunFrames(199);
    const float y = Position("Player").y;
    EXPECT_NEAR(Position("Player").x - x, 250.0f, 5.0f);
    RunFrames(30);
    EXPECT_GT(Position("Player").y, y + 50.0f);
    RunFrames(300);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    for (const char* missing : {"no audio component", "no first child", "no hit box", "no ground sensor"})
    {
        const size_t at = errors.find(missing);
        EXPECT_NE(at, std::string::npos) << missing << " in\n" << errors;
        EXPECT_EQ(at, errors.rfind(missing)) << missing << " said more than once";
    }
    EXPECT_NE(errors.find("\"Player\""), std::string::npos);
}

TEST_F(PlayerPlay, AHitBoxWithoutItsBehaviourIsNamedOnce)
{
    std::string level = kBarePlayerLevel;
    level.insert(level.rfind("</scene>"),
                 R"(<entity_name name="hitbox" player="false" tag="None" persistant="false">
		<component comp_type="transform"><enabled comp_enabled="true" /><position x="0" y="0" z="0" /><scale x="10" y="10" /></component>
	</entity_name>
)");
    m_assets->Write("Assets/Data/Levels/Bare.xml", level);
    g_launchOptions.level = "Assets/Data/Levels/Bare.xml";
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(StartEngine());
    RunFrames(100);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const char* said = "entity \"Player\" finds the hit box \"hitbox\" without a hitboxbehaviour";
    EXPECT_NE(errors.find(said), std::string::npos) << errors;
    EXPECT_EQ(errors.find(said), errors.rfind(said));
    EXPECT_EQ(errors.find("no hit box"), std::string::npos);
}
} // namespace
} // namespace test
