/*
 * Runs the chase level in the engine and checks the boss from its hidden wait to its reset. Once
 * the living player is 1500 ahead, the boss roars for 3 s with the player held and the camera
 * panned to it, then runs, glides over floor tiles and drops at the vine. A death of the player
 * sends it back to waiting. The tests place entities directly and advance in frames of 0.01 s, so
 * 300 frames are 3 s. StartRoar comes first, then RoarFrames to reach the chase itself.
 */
#include "audio/AudioComponent.h"
#include "core/Globals.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"
#include "scripts/camera/CameraBehaviour.h"
#include "scripts/cutscenes/ChaseBossBehaviour.h"
#include "scripts/cutscenes/CutsceneWorld.h"
#include "scripts/cutscenes/PanToBossDeath.h"
#include "scripts/player/PlayerController.h"

#include <gtest/gtest.h>

namespace test
{
namespace
{
// The chase level: the player stands 1400 ahead of the boss, a vine lies ahead and the
// boss trigger further on.
class Chase : public CutsceneWorld
{
protected:
    std::string StartLevel() const override { return "Chase.xml"; }

    void SetUp() override
    {
        CutsceneWorld::SetUp();
        ASSERT_TRUE(StartEngine());
        m_boss = Get<ChaseBossBehaviour>("ChaseBoss");
        m_player = Get<PlayerController>("Player");
        m_camera = Get<CameraBehaviour>("camera");
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the three
        // pointers without checking them.
        ASSERT_TRUE(m_boss && m_player && m_camera);
    }

    Vec3 BossAt() const { return Find("ChaseBoss")->GetComponent<TransformComponent>()->GetPosition(); }
    void PutPlayer(float x)
    {
        Entity* player = Find("Player");
        const Vec3 p = player->GetComponent<TransformComponent>()->GetPosition();
        player->GetComponent<TransformComponent>()->SetPosition(x, p.y, p.z);
    }
    // The player stepped far enough ahead: the roar starts this frame.
    void StartRoar()
    {
        // 1600 is past the 1500 at which the chase starts. A failed assertion below ends only this
        // helper, and the calling test goes on.
        PutPlayer(BossAt().x + 1600.0f);
        RunFrames(1);
        ASSERT_TRUE(m_boss->m_chasing);
    }
    // Frames until the roar has finished (the boss no longer waiting); -1 past 10 s.
    int RoarFrames()
    {
        // Counts from the call, so frames already run since StartRoar are not included. A result
        // above 0 means the roar was still on at the call and ended within the limit, hence the
        // ASSERT_GT in tests that only need it finished.
        for (int frames = 0; frames < 1000; ++frames)
        {
            if (!m_boss->m_waiting)
                return frames;
            EXPECT_EQ(m_player->m_state, PlayerController::CUTSCENE)
                << "held through the roar, frame " << frames;
            RunFrames(1);
        }
        return -1;
    }
    void Kill()
    {
        m_player->m_state = PlayerController::DEATH;
        RunFrames(1);
    }

    ChaseBossBehaviour* m_boss = nullptr;
    PlayerController* m_player = nullptr;
    CameraBehaviour* m_camera = nullptr;
};

TEST_F(Chase, WaitsHiddenUntilThePlayerIsFarEnoughAhead)
{
    auto* sprite = Get<SpriteComponent>("ChaseBoss");
    const float bossX = BossAt().x;
    // 1400 is where the level puts the player and 1499 is one short of the start distance, so the
    // step to 1500 below pins the comparison as at least 1500.
    for (float ahead : {0.0f, 1400.0f, 1499.0f})
    {
        PutPlayer(bossX + ahead);
        RunFrames(30);
        EXPECT_FALSE(m_boss->m_chasing) << ahead;
        EXPECT_FALSE(sprite->m_enabled) << ahead;
        EXPECT_FALSE(Get<RigidBody>("ChaseBoss")->m_enabled) << ahead;
        EXPECT_FALSE(Get<AABB>("ChaseBoss")->m_enabled) << ahead;
    }
    PutPlayer(bossX + 1500.0f);
    RunFrames(1);
    EXPECT_TRUE(m_boss->m_chasing);
    EXPECT_TRUE(sprite->m_enabled);
    EXPECT_EQ(m_player->m_state, PlayerController::CUTSCENE);
}

TEST_F(Chase, RoarsHoldingThePlayerShakesTheCameraThenChases)
{
    StartRoar();
    EXPECT_EQ(m_camera->Mode(), CameraBehaviour::kModePan);
    EXPECT_EQ(m_camera->m_panPoint.x, BossAt().x) << "the camera goes to the boss";
    EXPECT_TRUE(m_boss->m_roarPlayed);
    EXPECT_TRUE(Find("ChaseBoss")->GetComponent<AudioComponent>()->m_channels[1]->IsPlaying()) << "the roar";

    RunFrames(140);
    EXPECT_FALSE(m_camera->m_shaking);
    RunFrames(20); // past 1.5 s
    EXPECT_TRUE(m_camera->m_shaking);
    EXPECT_GT(m_camera->m_shakeTimer, 0.8f);
    // The build-up (animation 0) gives way to the run (animation 1) on its frame 5,
    // within the roar.
    const auto* sprite = Get<SpriteComponent>("ChaseBoss");
    uint32_t lastBuildUpFrame = sprite->m_currSprite;
    int buildUp = 0;
    // Ends when the animation switches, the roar ends or 300 frames pass. lastBuildUpFrame is
    // stored before each frame runs, so it keeps the last sprite frame seen in animation 0 and not
    // the first of the run.
    for (; m_boss->m_waiting && sprite->m_currAnim == 0 && buildUp < 300; ++buildUp)
    {
        lastBuildUpFrame = sprite->m_currSprite;
        RunFrames(1);
    }
    EXPECT_TRUE(m_boss->m_waiting) << "the run starts before the roar ends";
    EXPECT_EQ(lastBuildUpFrame, ChaseBossBehaviour::kRoarFrame);
    // 160 frames ran before the loop, buildUp in it and rest after it, so the sum is the full
    // roar.
    const int rest = RoarFrames();
    EXPECT_NEAR(160 + buildUp + rest, 300, 3) << "the roar lasts 3 s";
    EXPECT_EQ(Get<SpriteComponent>("ChaseBoss")->m_currAnim, 1u) << "the run";
    EXPECT_EQ(m_player->m_state, PlayerController::IDLE) << "let go";
    EXPECT_EQ(m_camera->Mode(), CameraBehaviour::kModeFollow);
    EXPECT_TRUE(Get<AABB>("ChaseBoss")->m_enabled);
    const auto& music = *Find("ChaseBoss")->GetComponent<AudioComponent>()->m_channels[0];
    EXPECT_TRUE(music.IsPlaying()) << "the chase music";
    EXPECT_EQ(music.rate, 1.0f);
    EXPECT_EQ(music.volume, music.volumeMax) << "faded in";

    // On the floor tiles it glides as a ghost at 180 a second.
    ASSERT_TRUE(RunUntil([&] { return Get<RigidBody>("ChaseBoss")->ghost; }, 200)) << "lands on the floor";
    RunFrames(1);
    const Vec3 from = BossAt();
    // 100 frames are one second, so the distance covered equals the speed.
    RunFrames(100);
    EXPECT_NEAR(BossAt().x - from.x, 180.0f, 2.0f);
    EXPECT_NEAR(BossAt().y, from.y, 0.01f) << "no fall while gliding";
    EXPECT_EQ(BossAt().z, 0.0f);
}

TEST_F(Chase, LandingOnTheFloorTilesPlaysItsSoundOnce)
{
    StartRoar();
    const auto& channels = Find("ChaseBoss")->GetComponent<AudioComponent>()->m_channels;
    // 400 frames leave room for the roar of about 300 before the boss can land.
    ASSERT_TRUE(RunUntil([&] { return Get<RigidBody>("ChaseBoss")->ghost; }, 400)) << "lands on the floor";
    EXPECT_TRUE(channels[2]->IsPlaying()) << "the landing";
    EXPECT_FALSE(channels[3]->IsPlaying()) << "not the vine";
    ASSERT_TRUE(RunUntil([&] { return !channels[2]->IsPlaying(); }, 500));
    RunFrames(100);
    EXPECT_FALSE(channels[2]->IsPlaying()) << "once";
}

TEST_F(Chase, RunsAtItsSpeedWhenNotGliding)
{
    StartRoar();
    ASSERT_GT(RoarFrames(), 0);
    RunFrames(1);
    auto* body = Get<RigidBody>("ChaseBoss");
    // Both changes come before the next frame: the boss lands by the floor's tag, so with the tag
    // in place it could go straight back to gliding at 180.
    body->ghost = false;
    Find("Floor")->m_tag = "None"; // nothing to land on: it keeps running
    RunFrames(1);
    EXPECT_EQ(body->velocity.x, 160.0f);
}

TEST_F(Chase, DoesNotStartWhileThePlayerIsDead)
{
    // The long timer rules out a respawn during the 200 frames, and 2000 ahead is far enough to
    // start the boss, so only the death can be holding it back.
    m_player->m_deathTimer = 100.0f; // stays dead
    m_player->m_state = PlayerController::DEATH;
    PutPlayer(BossAt().x + 2000.0f);
    RunFrames(200);
    EXPECT_FALSE(m_boss->m_chasing);
    EXPECT_TRUE(m_boss->m_waiting);
    EXPECT_FALSE(Get<SpriteComponent>("ChaseBoss")->m_enabled);
}

TEST_F(Chase, EveryDeathResetsTheRoar)
{
    const Vec3 start = BossAt();
    // The second round starts from whatever the first reset left behind, so a flag or timer that
    // was not cleared would shorten or block its roar.
    for (int death = 0; death < 2; ++death)
    {
        SCOPED_TRACE(death);
        StartRoar();
        EXPECT_NEAR(RoarFrames(), 300, 3) << "the whole roar again";
        RunFrames(150);
        EXPECT_GT(BossAt().x, start.x + 100.0f) << "chasing";
        Kill();
        EXPECT_EQ(BossAt().x, start.x);
        EXPECT_EQ(BossAt().y, start.y);
        EXPECT_TRUE(m_boss->m_waiting);
        EXPECT_FALSE(m_boss->m_chasing || m_boss->m_roarPlayed || m_boss->m_shaken);
        EXPECT_FALSE(m_boss->m_landingPlayed || Get<RigidBody>("ChaseBoss")->ghost)
            << "the floor it stood on a moment ago does not count";
        EXPECT_EQ(m_boss->m_introTimer, 0.0);
        EXPECT_FALSE(Get<SpriteComponent>("ChaseBoss")->m_enabled);
        EXPECT_FALSE(Get<RigidBody>("ChaseBoss")->m_enabled);
        EXPECT_FALSE(Find("ChaseBoss")->GetComponent<AudioComponent>()->m_channels[0]->IsPlaying());
        // The next round needs a living player, since the boss does not start while the player is
        // dead.
        ASSERT_TRUE(RunUntil([&] { return m_player->m_state != PlayerController::DEATH; }, 300))
            << "respawns";
    }
}

TEST_F(Chase, DyingMidRoarGivesTheCameraBackToThePlayer)
{
    StartRoar();
    RunFrames(100);
    Kill();
    EXPECT_EQ(m_camera->Mode(), CameraBehaviour::kModeFollow);
}

TEST_F(Chase, CatchingThePlayerIsADefeatThatSendsItBackAndStartsOver)
{
    Entity* player = Find("Player");
    player->m_respawnPoint = {-300.0f, -150.0f, 0.0f};
    StartRoar();
    ASSERT_GT(RoarFrames(), 0);
    RunFrames(1);
    const Vec3 boss = BossAt();
    PutPlayer(boss.x + 50.0f);
    // Same height as the boss and 50 to its side, close enough to be caught within the 5 frames.
    player->GetComponent<TransformComponent>()->SetPosition(boss.x + 50.0f, boss.y, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return m_boss->m_waiting; }, 5)) << "caught";
    EXPECT_FALSE(m_boss->m_chasing);
    // Seen and heard as a death: the death animation and sound, then the respawn.
    auto& controller = *player->GetComponent<PlayerController>();
    EXPECT_EQ(controller.m_state, PlayerController::DEATH);
    // The catch sets the state; the animation and sound are checked a frame later, once the player
    // has been updated in that state. The death animation's index equals the state's number.
    RunFrames(1);
    EXPECT_EQ(player->GetComponent<SpriteComponent>()->m_currAnim, PlayerController::DEATH);
    EXPECT_TRUE(player->GetComponent<AudioComponent>()->m_channels[0]->IsPlaying()) << "the death sound";
    ASSERT_TRUE(RunUntil([&] { return controller.m_state != PlayerController::DEATH; }, 250));
    EXPECT_EQ(player->GetComponent<TransformComponent>()->GetPosition().x, -300.0f);
    EXPECT_TRUE(m_boss->m_waiting);
}

TEST_F(Chase, TheTriggerPansTheCameraToTheBossForThreeSeconds)
{
    auto* pan = Get<PanToBossDeath>("BossTrigger");
    ASSERT_NE(pan, nullptr);
    StartRoar();
    ASSERT_GT(RoarFrames(), 0);
    RunFrames(1);
    const Vec3 trigger = Find("BossTrigger")->GetComponent<TransformComponent>()->GetPosition();
    // The boss goes 60 short of the trigger and the player 800 beyond it. That keeps them 860
    // apart, so the boss does not catch the player first.
    Find("ChaseBoss")->GetComponent<TransformComponent>()->SetPosition(trigger.x - 60.0f, BossAt().y, 0.0f);
    PutPlayer(trigger.x + 800.0f);
    ASSERT_TRUE(RunUntil([&] { return pan->m_triggered; }, 5));
    EXPECT_EQ(m_camera->m_maxSpeed, 3.0f);
    EXPECT_EQ(m_camera->m_zoom, 9.0f);
    EXPECT_EQ(m_camera->Mode(), CameraBehaviour::kModePan);
    EXPECT_NEAR(m_camera->m_panPoint.x, BossAt().x, 5.0f);
    int held = 0;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // The comparison adds 1 for each test made while the player is held, so held ends as
            // the length of the hold in frames.
            held += m_player->m_state == PlayerController::CUTSCENE;
            return pan->m_done;
        },
        400));
    EXPECT_NEAR(held, 300, 3);
    EXPECT_EQ(m_player->m_state, PlayerController::IDLE);
    EXPECT_EQ(m_camera->Mode(), CameraBehaviour::kModeFollow);
    EXPECT_EQ(m_camera->m_maxSpeed, 1.0f);
    EXPECT_EQ(m_camera->m_zoom, 1.0f);

    Kill();
    EXPECT_FALSE(pan->m_triggered || pan->m_done);
    EXPECT_EQ(pan->m_timer, 0.0);
}
TEST_F(Chase, PausedItHoldsStillWithItsMusicPaused)
{
    StartRoar();
    ASSERT_GT(RoarFrames(), 0);
    RunFrames(10);
    auto& music = *Find("ChaseBoss")->GetComponent<AudioComponent>()->m_channels[0];
    const Vec3 at = BossAt();
    // The checks up to the reset are EXPECTs, which do not leave the test, so this global is
    // cleared again even if one of them fails.
    g_paused = true;
    RunFrames(50);
    EXPECT_TRUE(music.IsPaused());
    EXPECT_EQ(BossAt().x, at.x);
    g_paused = false;
    RunFrames(2);
    EXPECT_FALSE(music.IsPaused());
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_GT(BossAt().x, at.x);
}

TEST_F(Chase, AVineDropsItAndFallingOutOfTheLevelSilencesIt)
{
    StartRoar();
    ASSERT_GT(RoarFrames(), 0);
    auto* body = Get<RigidBody>("ChaseBoss");
    // The boss must be gliding before the tag is removed, because the tag is what makes it land.
    // Otherwise ghost would already be false and the vine would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return body->ghost; }, 200));
    Find("Floor")->m_tag = "None"; // nothing to land on below the vine
    const Vec3 vine = Find("Vine")->GetComponent<TransformComponent>()->GetPosition();
    Find("ChaseBoss")->GetComponent<TransformComponent>()->SetPosition(vine.x - 80.0f, vine.y + 60.0f, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return !body->ghost; }, 20)) << "the vine gives way";
    EXPECT_TRUE(Find("ChaseBoss")->GetComponent<AudioComponent>()->m_channels[3]->IsPlaying());
    Get<RigidBody>("Floor")->m_enabled = false; // let it fall through
    auto& music = *Find("ChaseBoss")->GetComponent<AudioComponent>()->m_channels[0];
    EXPECT_TRUE(music.IsPlaying());
    ASSERT_TRUE(RunUntil([&] { return BossAt().y < -600.0f; }, 500));
    // One more frame lets the boss be updated at a height below -600.
    RunFrames(1);
    EXPECT_FALSE(music.IsPlaying());
}

} // namespace
} // namespace test
