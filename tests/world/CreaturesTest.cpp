/*
 * Plays a boar and a bird in small levels built by hand and checks how their scripts answer
 * waypoints, weather, spikes, the player and missing parts. Entities and scripts are made first,
 * then StartLevel is called, and after that the tests step the world with Frames and read the
 * results from the script's state and from the sprite, body and emitter. A change of weather or a
 * new contact shows only after a frame or more, which is why short runs of frames stand before the
 * checks. A frame lasts a hundredth of a second.
 */
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/AABB.h"
#include "scripts/Script.h"
#include "scripts/creatures/BirdBehaviour.h"
#include "scripts/creatures/WildBoarBehaviour.h"
#include "scripts/player/PlayerController.h"
#include "world/WorldFixture.h"

#include <cmath>

namespace
{
// A boar on a floor between two waypoints 300 units to either side of its start.
class Boar : public test::WorldFixture
{
protected:
    // The base fixture has to be set up before anything is made. The boar is 140 wide and the
    // waypoints 20, so they meet when their centres are 80 apart.
    void SetUp() override
    {
        WorldFixture::SetUp();
        MakeFloor();
        MakeBox("WaypointL", {-300.0f, 100.0f, 0.0f}, {10.0f, 100.0f}, RigidBody::Static, "waypoint_L", true);
        MakeBox("WaypointR", {300.0f, 100.0f, 0.0f}, {10.0f, 100.0f}, RigidBody::Static, "waypoint_R", true);
        m_boar = MakeBox("Boar", {0.0f, 125.0f, 0.0f}, {70.0f, 55.0f}, RigidBody::Dynamic, "Fireboar");
        // One number of frames for each animation; the tests tell them apart by index, from 0 to
        // 4.
        GiveSprite(m_boar, {4, 4, 6, 3, 5});
        GiveAudio(m_boar, 3);
        GiveEmitter(m_boar);
        // The boar first heads left, so a trail moving right is behind it. The script then sets
        // the signs by the facing: when it heads right both x values are negative, when it heads
        // left they are 30 and 40.
        Emitter().m_defVel = {30.0f, 10.0f, 0.0f};
        Emitter().m_offset = {-40.0f, 0.0f, 0.0f};
        m_script = AddScript<WildBoarBehaviour>(m_boar);
    }

    EmitterComponent& Emitter() const { return *m_boar->GetComponent<EmitterComponent>(); }
    SpriteComponent& Sprite() const { return *m_boar->GetComponent<SpriteComponent>(); }
    float X() const { return Position(m_boar).x; }
    // Runs until the boar's facing changes (at most `limit` frames); the frames it took.
    int UntilTurn(int limit)
    {
        // Gives back `limit` when no turn came, so callers check that the result is less than the
        // limit. A turn in the very last frame counts as too late as well.
        const bool facing = m_script->m_facingRight;
        int frames = 0;
        while (m_script->m_facingRight == facing && frames < limit)
        {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    Entity* m_boar = nullptr;
    WildBoarBehaviour* m_script = nullptr;
};

TEST_F(Boar, PatrolsBetweenItsWaypointsTurningAtEachWithItsTrailBehind)
{
    StartLevel();
    Frames(3); // Idle, then Move
    EXPECT_EQ(m_script->m_aiState, AI_Behaviour::Move);
    EXPECT_EQ(Emitter().m_rate, 75.0f);
    EXPECT_EQ(Sprite().m_currAnim, 2u);

    EXPECT_LT(UntilTurn(600), 600) << "reaches the left waypoint";
    EXPECT_TRUE(m_script->m_facingRight);
    // The left waypoint's right edge is at -290 and the boar reaches 70 to either side, so it
    // turns near -220.
    EXPECT_NEAR(X(), -300.0f + 10.0f + 70.0f, 5.0f) << "turns where the boxes meet";
    // The facing changes first; the sprite, the velocity and the emitter are given two frames to
    // follow.
    Frames(2);
    EXPECT_TRUE(Sprite().m_flipped);
    EXPECT_GT(Body(m_boar).velocity.x, 0.0f);
    EXPECT_LT(Emitter().m_defVel.x, 0.0f) << "the trail points left, behind it";
    EXPECT_LT(Emitter().m_offset.x, 0.0f);
    // Only the sideways part is mirrored; the upward speed of the trail stays as it was.
    EXPECT_EQ(Emitter().m_defVel.y, 10.0f);

    EXPECT_LT(UntilTurn(900), 900) << "reaches the right waypoint";
    EXPECT_FALSE(m_script->m_facingRight);
    EXPECT_NEAR(X(), 300.0f - 10.0f - 70.0f, 5.0f);
    Frames(2);
    EXPECT_FALSE(Sprite().m_flipped);
    EXPECT_EQ(Emitter().m_defVel.x, 30.0f);
    EXPECT_EQ(Emitter().m_offset.x, 40.0f);
}

TEST_F(Boar, FreezesInSnowAndResumesInTheDirectionItLastFaced)
{
    StartLevel();
    // The first turn, at the left waypoint, leaves it heading right, a direction it did not start
    // with. Resuming to the right therefore shows that the facing was kept.
    EXPECT_LT(UntilTurn(600), 600); // now heading right
    Frames(20);
    SetWeather(Weather::Snow);
    // The position is taken only once the snow has had two frames to stop it; otherwise its last
    // steps would count as movement.
    Frames(2);
    const float frozenAt = X();
    Frames(100);
    EXPECT_NEAR(X(), frozenAt, 0.5f) << "stands still";
    EXPECT_EQ(Sprite().m_currAnim, 3u);
    EXPECT_EQ(Emitter().m_rate, 0.0f);
    EXPECT_EQ(Body(m_boar).offset.x, 10.0f) << "offset by its facing";
    // The box grows from 55 to 60 above the centre while it is frozen and has to shrink back when
    // the weather clears, as checked below.
    EXPECT_EQ(m_boar->GetComponent<AABB>()->maxPos.y, 60.0f);

    SetWeather(Weather::Clear);
    Frames(50);
    EXPECT_GT(X(), frozenAt + 20.0f) << "walks on to the right";
    EXPECT_EQ(Body(m_boar).offset.x, 0.0f);
    EXPECT_EQ(m_boar->GetComponent<AABB>()->maxPos.y, 55.0f);
}

struct Frozen
{
    AI_Behaviour::State state;
    uint8_t weather;
};
class BoarFrozenState : public Boar, public ::testing::WithParamInterface<Frozen>
{
};

TEST_P(BoarFrozenState, DebugAndNoneStayPutInEveryWeather)
{
    StartLevel();
    SetWeather(GetParam().weather);
    // The state is forced after StartLevel, so that the normal start from Idle to Move does not
    // replace it.
    m_script->m_aiState = GetParam().state;
    // The first 60 frames let the boar settle and its animation change; the next 60 must then
    // leave both exactly as they are.
    Frames(60);
    const float x = X();
    const uint32_t anim = Sprite().m_currAnim;
    Frames(60);
    EXPECT_EQ(X(), x);
    EXPECT_EQ(Sprite().m_currAnim, anim);
    EXPECT_EQ(m_script->m_aiState, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    States, BoarFrozenState,
    ::testing::Values(Frozen{AI_Behaviour::Debug, Weather::Clear}, Frozen{AI_Behaviour::Debug, Weather::Rain},
                      Frozen{AI_Behaviour::Debug, Weather::Snow}, Frozen{AI_Behaviour::None, Weather::Clear},
                      Frozen{AI_Behaviour::None, Weather::Rain}, Frozen{AI_Behaviour::None, Weather::Snow}),
    [](const auto& info)
    {
        // The test framework needs a unique name of letters and digits for each case; this gives
        // names such as DebugInRain.
        return std::string(info.param.state == AI_Behaviour::Debug ? "Debug" : "None") + "In" +
               (info.param.weather == Weather::Clear  ? "Clear"
                : info.param.weather == Weather::Rain ? "Rain"
                                                      : "Snow");
    });

TEST_F(Boar, SpikesSendItBackToWhereItStarted)
{
    // The spikes reach from -170 to -130, so the boar meets them with its centre near -60, long
    // before the waypoint would turn it at -220. Their top at 80 is above the boar's lower edge at
    // 70.
    MakeBox("Spikes", {-150.0f, 40.0f, 0.0f}, {20.0f, 40.0f}, RigidBody::Static, "Spike", true);
    StartLevel();
    const Vec3 spawn = Position(m_boar);
    // The loop stops in the very frame the state becomes Spawn, because the position is compared
    // exactly and the boar walks off again soon after.
    bool sentBack = false;
    for (int i = 0; i < 300 && !sentBack; ++i)
    {
        Frames(1);
        sentBack = m_script->m_aiState == AI_Behaviour::Spawn;
    }
    ASSERT_TRUE(sentBack);
    EXPECT_EQ(Position(m_boar).x, spawn.x);
    EXPECT_EQ(Position(m_boar).y, spawn.y);
    Frames(3);
    EXPECT_EQ(m_script->m_aiState, AI_Behaviour::Move) << "and it starts over";
}

// In Rain, a player touching the boar makes it bounce unless the player is dead.
struct Touch
{
    PlayerController::State playerState;
    bool bounces;
};
class BoarInRain : public Boar, public ::testing::WithParamInterface<Touch>
{
};

TEST_P(BoarInRain, BouncesOffALivePlayerOnly)
{
    // At -600 the player is well away from the boar, so the patrol in Rain can be checked before
    // there is any contact.
    Entity* player =
        MakeBox("Player", {-600.0f, 125.0f, 0.0f}, {30.0f, 60.0f}, RigidBody::Static, "None", true);
    auto* controller = AddScript<PlayerController>(player);
    controller->m_enabled = false; // only its state matters here
    StartLevel();
    SetWeather(Weather::Rain);
    Frames(5);
    ASSERT_EQ(m_script->m_aiState, AI_Behaviour::Move);
    EXPECT_EQ(Emitter().m_rate, 0.0f);
    EXPECT_EQ(Sprite().m_currAnim, 1u);

    controller->m_state = GetParam().playerState;
    // Putting the player on the boar's own x makes the boxes overlap wherever the patrol has got
    // to.
    Script::MoveEntityTo(player, {X(), 125.0f, 0.0f});
    Frames(2);
    if (!GetParam().bounces)
    {
        // For a dead player the boar keeps walking, and the bounce sound, entry 2, must not have
        // started.
        EXPECT_EQ(m_script->m_aiState, AI_Behaviour::Move);
        EXPECT_FALSE(Playing(m_boar, 2));
        return;
    }
    EXPECT_EQ(m_script->m_aiState, AI_Behaviour::Bounce);
    EXPECT_EQ(m_script->m_aiPrevState, AI_Behaviour::Move);
    EXPECT_TRUE(Playing(m_boar, 2)) << "bounce sound";
    // The player is taken away so that the end of the bounce is not mixed up with a lasting
    // contact.
    Script::MoveEntityTo(player, {-600.0f, 125.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(Sprite().m_currAnim, 4u);
    EXPECT_EQ(Body(m_boar).velocity.x, 0.0f);
    int frames = 0;
    // The limit of 200 frames, two seconds, ends the loop if the boar never leaves Bounce.
    while (m_script->m_aiState == AI_Behaviour::Bounce && frames < 200)
    {
        Frames(1);
        ++frames;
    }
    // Four steps of 0.15 seconds make 0.6, about 60 frames. The tolerance of ten frames covers
    // those run before the counting began.
    EXPECT_NEAR(frames * kFrame, 4 * 0.15, 0.1) << "the whole bounce plays";
    EXPECT_EQ(m_script->m_aiState, AI_Behaviour::Move);
    EXPECT_EQ(m_script->m_aiPrevState, AI_Behaviour::Bounce);
}

INSTANTIATE_TEST_SUITE_P(Players, BoarInRain,
                         ::testing::Values(Touch{PlayerController::IDLE, true},
                                           Touch{PlayerController::JUMP, true},
                                           Touch{PlayerController::DEATH, false}),
                         [](const auto& info)
                         { return std::string(PlayerController::StateName(info.param.playerState)); });

TEST_F(Boar, ThePlayerStandsOnItOnlyInSnow)
{
    Entity* player = MakeBox("Player", {0.0f, 400.0f, 0.0f}, {30.0f, 60.0f}, RigidBody::Static, "None", true);
    player->m_player = true;
    Entity* sensor = MakeBox("Feet", {0.0f, 360.0f, 0.0f}, {20.0f, 10.0f}, RigidBody::Static, "None", true);
    ASSERT_EQ(sensor->AddComponent("jumpcheckbehaviour"), Entity::kAdded);
    StartLevel();
    // Snow comes first and last, so the test also shows that the boar can be stood on again after
    // Clear and Rain.
    for (uint8_t weather : {Weather::Snow, Weather::Clear, Weather::Rain, Weather::Snow})
    {
        SetWeather(weather);
        // The boar walks on in Clear and Rain, so the player is put back over it before each
        // frame.
        for (int i = 0; i < 3; ++i)
        {
            // The sensor 40 units below the player, reaching 5 into the top of the boar's box.
            const Vec3 boar = Position(m_boar) + Body(m_boar).offset;
            const float top = boar.y + m_boar->GetComponent<AABB>()->maxPos.y;
            // With the boar's top at 180 the player goes to 225 and the sensor to 185; being 10
            // high to either side, the sensor reaches down to 175.
            Script::MoveEntityTo(player, {boar.x, top + 5.0f + 40.0f, 0.0f});
            Frames(1);
        }
        EXPECT_EQ(Body(player).grounded, weather == Weather::Snow) << int(weather);
    }
}

TEST_F(Boar, WithoutItsPartsItSaysSoAndGoesOn)
{
    Entity* bare = Make("BareBoar", {0.0f, 500.0f, 0.0f});
    auto* script = AddScript<WildBoarBehaviour>(bare);
    // Capturing starts before StartLevel so that messages from the scripts' start are caught too.
    testing::internal::CaptureStderr();
    StartLevel();
    Frames(5);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(script->m_aiState, AI_Behaviour::Move);
    for (const char* part :
         {"has no sprite", "has no rigidbody", "has no AABB collider", "has no particle system"})
    {
        const std::string line = std::string("entity \"BareBoar\" ") + part;
        EXPECT_NE(err.find(line), std::string::npos) << line << " in:\n" << err;
        // The first and the last place found are the same only if the line occurs once. The name
        // in it keeps out messages about the fixture's own boar.
        EXPECT_EQ(err.find(line), err.rfind(line)) << "said once: " << line;
    }
}

// A bird with its two markers 400 units apart, flying in the air on no floor.
class Bird : public test::WorldFixture
{
protected:
    Entity* MakeBird(uint8_t direction)
    {
        Entity* bird = MakeBox("Bird", {0.0f, 300.0f, 0.0f}, {20.0f, 20.0f}, RigidBody::Dynamic, "None");
        // Without damping the flying speed stays at exactly 150, which the tests compare without
        // tolerance.
        Body(bird).damping = 0.0f;
        GiveSprite(bird, {4});
        MakeChild(bird, "Start", {200.0f, 300.0f, 0.0f}, "bird_spawn", {10.0f, 50.0f});
        MakeChild(bird, "End", {-200.0f, 300.0f, 0.0f}, "bird_end", {10.0f, 50.0f});
        // The markers are children of the bird and must not travel with it; one test checks that
        // the end marker is still at -200 after a flight.
        for (Entity* marker : bird->m_children)
            marker->GetComponent<TransformComponent>()->m_immovable = true;
        // The direction is set before StartLevel, because the script chooses its spawn and end
        // markers from it.
        AddScript<BirdBehaviour>(bird)->m_direction = direction;
        return bird;
    }
};

TEST_F(Bird, SpeedsUpByAQuarterEachFrameInRain)
{
    Entity* bird = MakeBird(BirdBehaviour::Left);
    StartLevel();
    Frames(1);
    EXPECT_EQ(Body(bird).velocity.x, -150.0f);
    SetWeather(Weather::Rain);
    float previous = Body(bird).velocity.x;
    for (int i = 0; i < 3; ++i)
    {
        Frames(1);
        // Each frame builds on the one before: -150 becomes -187.5, then -234.375. Later in the
        // test a speed of zero stays zero, since the change is a factor.
        EXPECT_FLOAT_EQ(Body(bird).velocity.x, previous * 1.25f) << "frame " << i;
        previous = Body(bird).velocity.x;
    }
    Body(bird).velocity.x = 0.0f;
    Frames(2);
    EXPECT_EQ(Body(bird).velocity.x, 0.0f) << "nothing to speed up";
}

TEST_F(Bird, RestartsAtItsSpawnInClearAndStaysHiddenAtTheEndInRain)
{
    Entity* bird = MakeBird(BirdBehaviour::Left);
    StartLevel();
    auto* birdBody = &Body(bird);
    float lowest = 1e9f;
    bool restarted = false;
    for (int i = 0; i < 400 && !restarted; ++i)
    {
        Frames(1);
        ASSERT_FLOAT_EQ(Position(bird).y, 300.0f) << "a bird never falls";
        lowest = std::min(lowest, Position(bird).x);
        // The bird starts at 0 and flies left, so an x above 150 can only mean that it was put
        // back at the spawn marker at 200. It meets the end marker near -170, after little more
        // than a second.
        restarted = Position(bird).x > 150.0f;
    }
    ASSERT_TRUE(restarted) << "lowest x " << lowest;
    EXPECT_NEAR(Position(bird).x, 200.0f, 1e-3f) << "at the spawn marker";
    EXPECT_EQ(Position(bird->m_children[1]).x, -200.0f) << "the markers stay put";

    SetWeather(Weather::Rain);
    bool hidden = false;
    for (int i = 0; i < 400 && !hidden; ++i)
    {
        Frames(1);
        ASSERT_FLOAT_EQ(Position(bird).y, 300.0f);
        // In Rain the end of the flight shows as a sprite switched off; the bird then waits at the
        // spawn marker without speed.
        hidden = !bird->GetComponent<SpriteComponent>()->m_enabled;
    }
    ASSERT_TRUE(hidden);
    EXPECT_EQ(birdBody->velocity.x, 0.0f);
    EXPECT_NEAR(Position(bird).x, 200.0f, 1e-3f);
}

TEST_F(Bird, NeitherBlocksNorCarriesWhatItMeets)
{
    // A walker crossing the bird's path, and the rail older levels hung under it.
    Entity* bird = MakeBird(BirdBehaviour::Left);
    MakeBox("Rail", {0.0f, 270.0f, 0.0f}, {400.0f, 8.0f});
    Entity* walker = MakeBox("Walker", {-120.0f, 300.0f, 0.0f}, {26.0f, 50.0f}, RigidBody::Dynamic);
    StartLevel();
    for (int i = 0; i < 60; ++i)
    {
        // Speed and acceleration are set again before each frame, so a collision or gravity can
        // slow the walker for one frame at most.
        Body(walker).velocity = {250.0f, 0.0f, 0.0f};
        Body(walker).acceleration = {};
        Frames(1);
    }
    // In 0.6 seconds the walker covers 150 units, from -120 to 30, with 5 allowed for loss. The
    // bird covers 90 the other way; their boxes meet after about 19 frames, so both have to pass
    // through each other.
    EXPECT_GT(Position(walker).x, -120.0f + 250.0f * 0.6f - 5.0f) << "the bird did not hold it back";
    EXPECT_FLOAT_EQ(Position(bird).y, 300.0f);
    EXPECT_LT(Position(bird).x, -50.0f) << "it flew on through";
}

TEST_F(Bird, FlyingRightSwapsItsMarkersAndFacesRight)
{
    Entity* bird = MakeBird(BirdBehaviour::Right);
    auto* script = bird->GetComponent<BirdBehaviour>();
    StartLevel();
    Frames(1);
    // The markers keep their places and names and only change roles: flying right has to begin at
    // the left one, at -200.
    EXPECT_EQ(script->m_birdSpawn->m_name, "End");
    EXPECT_EQ(script->m_birdEnd->m_name, "Start");
    EXPECT_EQ(Body(bird).velocity.x, 150.0f);
    EXPECT_TRUE(bird->GetComponent<SpriteComponent>()->m_flipped);
}

TEST_F(Bird, WithoutMarkersItStillFlies)
{
    Entity* bird = MakeBox("Bird", {0.0f, 300.0f, 0.0f}, {20.0f, 20.0f}, RigidBody::Dynamic, "None");
    AddScript<BirdBehaviour>(bird);
    StartLevel();
    Frames(2);
    // No direction was set here, so this also fixes Left as the default.
    EXPECT_EQ(Body(bird).velocity.x, -150.0f);
}
} // namespace
