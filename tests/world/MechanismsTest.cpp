/*
 * Runs level mechanism scripts frame by frame and checks how they answer weather, key presses,
 * touch and elapsed time. A test builds an entity with the WorldFixture helpers, adds the script,
 * sets its fields where needed, and calls StartLevel before it changes an input and steps Frames.
 * Results are read back from positions, tags, sprites and sound channels. Frames last 0.01 s, so
 * 100 units per second is 1 unit a frame, and a tolerance of 1.01 allows one frame of overshoot
 * plus rounding. Exact comparisons mark values the script must land on or hold.
 */
#include "audio/AudioComponent.h"
#include "core/Globals.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "physics/AABB.h"
#include "platform/Keyboard.h"
#include "scripts/Script.h"
#include "scripts/mechanisms/FrozenWaterBehaviour.h"
#include "scripts/mechanisms/MovingSpikes.h"
#include "scripts/mechanisms/PressurePlateBehaviour.h"
#include "scripts/mechanisms/TotemBehaviour.h"
#include "scripts/mechanisms/VineBridgeBehaviour.h"
#include "scripts/mechanisms/WaterBehaviour.h"
#include "world/WorldFixture.h"

#include <cmath>

namespace
{
using test::WorldFixture;
using Mechanisms = WorldFixture;

TEST_F(Mechanisms, WaterSinksByItsDisplacementInClearHoldsInSnowAndRisesBackInRain)
{
    Entity* water = Make("Water", {0.0f, 0.0f, 0.0f});
    AddScript<WaterBehaviour>(water)->m_displacement = 100.0f;
    StartLevel();

    Frames(50); // half a second at 100 units per second
    EXPECT_NEAR(Position(water).y, -50.0f, 1.01f);
    SetWeather(Weather::Snow);
    const float held = Position(water).y;
    Frames(30);
    EXPECT_EQ(Position(water).y, held) << "Snow leaves it where it is";

    SetWeather(Weather::Clear);
    // About 50 units remain, which take 50 frames; the other 30 show that the water stops at its
    // bound instead of sinking on.
    Frames(80);
    EXPECT_EQ(Position(water).y, -100.0f) << "stops at lowY";
    Frames(10);
    EXPECT_EQ(Position(water).y, -100.0f);

    SetWeather(Weather::Rain);
    Frames(120);
    EXPECT_EQ(Position(water).y, 0.0f) << "back at topY";
}

// Unlike the spikes' settings, the displacement must survive copying an entity. 42.5 has an exact
// binary form, so the equality check needs no tolerance.
TEST_F(Mechanisms, WaterCopiesTakeTheDisplacement)
{
    Entity* water = Make("Water", {});
    AddScript<WaterBehaviour>(water)->m_displacement = 42.5f;
    Entity copy(*water, false, false, false);
    ASSERT_NE(copy.GetComponent<WaterBehaviour>(), nullptr);
    EXPECT_EQ(copy.GetComponent<WaterBehaviour>()->m_displacement, 42.5f);
}

// Pond tests. The sprite's animations are 0 for waves, 1 for freezing and 2 for thawing; sound
// entry 0 is the freeze and entry 1 the thaw. Alpha 120 goes with liquid water and 255 with ice.
class FrozenWater : public WorldFixture
{
protected:
    // Without audio the pond has no AudioComponent at all, the case WithoutAudioItNeverFreezes
    // relies on. The frame counts {4, 8, 8} make 7 the last frame of the thaw, which the thaw
    // timing below depends on.
    Entity* MakeWater(bool withAudio)
    {
        Entity* water = MakeBox("Pond", {0.0f, 0.0f, 0.0f}, {100.0f, 20.0f}, RigidBody::Static, "water");
        GiveSprite(water, {4, 8, 8});
        if (withAudio)
            GiveAudio(water, 2);
        AddScript<FrozenWaterBehaviour>(water);
        return water;
    }
    static SpriteComponent& Sprite(Entity* e) { return *e->GetComponent<SpriteComponent>(); }
    // True only when both the body and its box are enabled, so a single disabled one already
    // counts as not solid.
    static bool Solid(Entity* e) { return Body(e).m_enabled && e->GetComponent<AABB>()->m_enabled; }
};

TEST_F(FrozenWater, FreezesIntoFloorInSnowAndThawsBackWithItsSoundAndAnimations)
{
    Entity* water = MakeWater(true);
    StartLevel();
    Frames(1);
    EXPECT_FALSE(Solid(water));
    EXPECT_EQ(water->m_tag, "water");
    EXPECT_EQ(Sprite(water).m_colour.a, 120);

    SetWeather(Weather::Snow);
    Frames(1);
    EXPECT_TRUE(Solid(water));
    EXPECT_EQ(water->m_tag, "floor");
    EXPECT_EQ(Sprite(water).m_currAnim, 1u);
    EXPECT_EQ(Sprite(water).m_colour.a, 255);
    EXPECT_TRUE(Playing(water, 0)) << "freeze sound";
    EXPECT_GT(water->GetComponent<AudioComponent>()->m_channels[0]->volume, 0.0f) << "and heard";
    Frames(100);
    EXPECT_TRUE(Solid(water)) << "stays frozen through the Snow";

    SetWeather(Weather::Clear);
    Frames(1);
    EXPECT_FALSE(Solid(water));
    EXPECT_EQ(water->m_tag, "water");
    EXPECT_EQ(Sprite(water).m_currAnim, 2u) << "thaw animation";
    // Allows frame 1 as well as 0, since the animation may have advanced once within the step.
    EXPECT_LE(Sprite(water).m_currSprite, 1u) << "from its first frame";
    EXPECT_TRUE(Playing(water, 1)) << "thaw sound";

    int frames = 0;
    // The limit of 500 frames (5 s) turns a thaw that never ends into a failed expectation below
    // instead of a hang.
    while (Sprite(water).m_currAnim == 2u && frames < 500)
    {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(Sprite(water).m_currAnim, 0u) << "waves again once the thaw showed frame 7";
    EXPECT_EQ(Sprite(water).m_colour.a, 120);
    // Reaching frame 7 takes seven steps of 0.2 s, so 1.4 s. The tolerance accepts roughly 115 to
    // 165 counted frames.
    EXPECT_NEAR(frames * kFrame, 7 * 0.2, 0.25);
}

TEST_F(FrozenWater, WithoutAudioItNeverFreezes)
{
    Entity* water = MakeWater(false);
    StartLevel();
    Frames(1);
    SetWeather(Weather::Snow);
    Frames(5);
    EXPECT_FALSE(Solid(water));
    EXPECT_EQ(water->m_tag, "water");
}

class VineBridge : public WorldFixture
{
protected:
    // Key state lives in the platform layer, outside the fixture, so a key left down would carry
    // over into the next test and could activate its bridge.
    void TearDown() override
    {
        platform::ResetKeyboard();
        WorldFixture::TearDown();
    }
    // Builds a bridge that has not started yet, so callers still have to call StartLevel. Returns
    // the script and hands the entity back through `out`, which must not be null. Sound entries
    // are 0 for start, 1 for the movement loop and 2 for stop. The separate root entity shares the
    // name "Plank" with the child, so a lookup by name alone would be ambiguous.
    VineBridgeBehaviour* MakeBridge(float dx, float dy, Entity** out)
    {
        Entity* bridge = Make("Bridge", {0.0f, 0.0f, 0.0f});
        GiveSprite(bridge, {4});
        GiveAudio(bridge, 3);
        MakeChild(bridge, "Leaves", {0.0f, 10.0f, 0.0f}, "None");
        MakeChild(bridge, "Plank", {0.0f, -10.0f, 0.0f}, "FloorTiles");
        Make("Plank", {}); // unrelated
        auto* vine = AddScript<VineBridgeBehaviour>(bridge);
        vine->m_x_move_distance = dx;
        vine->m_y_move_distance = dy;
        vine->m_movespeed = 1.0f; // 100 units per second
        *out = bridge;
        return vine;
    }
    static void PressWeatherKey(int vk) { platform::SetKeyDown(vk, true); }
};

TEST_F(VineBridge, StaysPutUntilAWeatherKeyWasPressed)
{
    Entity* bridge = nullptr;
    MakeBridge(200.0f, 0.0f, &bridge);
    StartLevel();
    // Weather set without a key press must not move the bridge; an active one would cover about 50
    // units in each pass.
    for (uint8_t weather : {Weather::Rain, Weather::Clear, Weather::Rain})
    {
        SetWeather(weather);
        Frames(50);
        EXPECT_EQ(Position(bridge).x, 0.0f);
    }
}

struct Travel
{
    // Signed distance from the start. The cases use one axis at a time, which lets the test add
    // |x| and |y| to get the distance grown.
    float dx, dy;
};
class VineBridgeTravel : public VineBridge, public ::testing::WithParamInterface<Travel>
{
};

TEST_P(VineBridgeTravel, GrowsInRainToItsTargetStopsInSnowAndRetractsInClear)
{
    const Travel travel = GetParam();
    Entity* bridge = nullptr;
    VineBridgeBehaviour* vine = MakeBridge(travel.dx, travel.dy, &bridge);
    StartLevel();
    SetWeather(Weather::Rain);
    PressWeatherKey('2');
    Frames(1);
    // The key is down for a single frame, so the growth that follows shows that activation
    // outlasts the press.
    platform::SetKeyDown('2', false);
    EXPECT_TRUE(vine->m_activated);
    EXPECT_TRUE(bridge->GetComponent<SpriteComponent>()->m_animating);
    EXPECT_TRUE(Playing(bridge, 0)) << "start sound";

    Frames(100); // 100 units grown
    const Vec3 half = Position(bridge);
    EXPECT_NEAR(std::fabs(half.x) + std::fabs(half.y), 100.0f, 1.01f);
    // The product is negative only if the bridge went the wrong way: -100 * -200 is positive for
    // Left. On the unused axis it is 0 and passes.
    EXPECT_GE(half.x * travel.dx, 0.0f) << "towards the target's side";
    EXPECT_GE(half.y * travel.dy, 0.0f);

    SetWeather(Weather::Snow);
    Frames(20);
    EXPECT_EQ(Position(bridge).x, half.x);
    EXPECT_EQ(Position(bridge).y, half.y);
    EXPECT_FALSE(bridge->GetComponent<SpriteComponent>()->m_animating);

    SetWeather(Weather::Rain);
    // At most 100 units remain, so 150 frames are enough. The stop sound is the 20 s "Hum" and is
    // therefore still playing when checked, even for the shorter 150-unit bridges.
    Frames(150);
    const Vec3 grown = Position(bridge);
    EXPECT_NEAR(grown.x, travel.dx, 1.01f) << "stops on the first frame past the target";
    EXPECT_NEAR(grown.y, travel.dy, 1.01f);
    EXPECT_TRUE(Playing(bridge, 2)) << "stop sound";
    EXPECT_FALSE(Playing(bridge, 1));

    SetWeather(Weather::Clear);
    // 250 frames cover the longest way back, 200 units, with time to spare.
    Frames(250);
    EXPECT_NEAR(Position(bridge).x, 0.0f, 1.01f);
    EXPECT_NEAR(Position(bridge).y, 0.0f, 1.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, VineBridgeTravel,
    ::testing::Values(Travel{200.0f, 0.0f}, Travel{-200.0f, 0.0f}, Travel{0.0f, 150.0f},
                      Travel{0.0f, -150.0f}),
    [](const auto& info)
    {
        // The sign of dx decides first, then dy, so {0, -150} becomes "Down". Test names must be
        // unique within the suite, so a second case in the same direction would need another
        // naming scheme.
        const Travel t = info.param;
        return std::string(t.dx > 0 ? "Right" : t.dx < 0 ? "Left" : t.dy > 0 ? "Up" : "Down");
    });

// Input is still read while paused, although movement waits.
TEST_F(VineBridge, AKeyHeldWhilePausedActivatesItAndItsSoundWaits)
{
    Entity* bridge = nullptr;
    VineBridgeBehaviour* vine = MakeBridge(200.0f, 0.0f, &bridge);
    StartLevel();
    SetWeather(Weather::Rain);
    g_paused = true;
    PressWeatherKey('1');
    Frames(1);
    platform::SetKeyDown('1', false);
    EXPECT_TRUE(vine->m_activated);
    EXPECT_EQ(Position(bridge).x, 0.0f) << "nothing moves while paused";
    g_paused = false;
    Frames(30);
    EXPECT_GT(Position(bridge).x, 20.0f);

    g_paused = true;
    Frames(1);
    // getPaused writes its answer here; starting from false keeps the expectation from passing if
    // nothing is written.
    bool paused = false;
    bridge->GetComponent<AudioComponent>()->m_channels[1]->channel.getPaused(&paused);
    EXPECT_TRUE(paused) << "the movement loop pauses with the game";
}

struct SpikeCase
{
    const char* tag;
    // The sign gives the direction along y; 0 means the tag makes the spikes stay put.
    float reach; // signed travel when extended
    // When false, the spikes may pass a bound by up to one frame's movement.
    bool exact;  // ends exactly on its bounds
};
class Spikes : public WorldFixture, public ::testing::WithParamInterface<SpikeCase>
{
};

TEST_P(Spikes, WaitExtendEightyWaitAndRetract)
{
    const SpikeCase c = GetParam();
    Entity* spikes = Make("Spikes", {0.0f, 300.0f, 0.0f}, c.tag);
    GiveAudio(spikes, 2, "Blip");
    AddScript<MovingSpikes>(spikes);
    StartLevel();

    // 2.99 s, one frame short of the default 3 s interval.
    Frames(299);
    EXPECT_EQ(Position(spikes).y, 300.0f) << "waits its interval";
    Frames(40); // 80 units at 384 per second take about 0.21 s
    const float out = Position(spikes).y - 300.0f;
    // Extension ends near frame 321 and the second wait near 621; this stops at 589, so the spikes
    // must still be out. The next 100 frames reach 689, just after the retraction of about 63
    // frames.
    Frames(250); // waiting out
    EXPECT_EQ(Position(spikes).y - 300.0f, out);
    Frames(100); // 80 units at 128 per second take 0.625 s
    const float back = Position(spikes).y - 300.0f;
    if (c.exact)
    {
        EXPECT_EQ(out, c.reach);
        EXPECT_EQ(back, 0.0f);
    }
    else
    {
        // One frame of extension is 3.84 units and one of retraction 1.28, which set the two
        // tolerances.
        EXPECT_NEAR(out, c.reach, 3.85f);
        // Requires at least the full reach whatever its sign: with 80, an `out` of 80.64 gives
        // 6451.2 against 6400.
        EXPECT_GE(out * c.reach, c.reach * c.reach);
        EXPECT_NEAR(back, 0.0f, 1.3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Tags, Spikes,
                         ::testing::Values(SpikeCase{"MovingSpike_Top", -80.0f, true},
                                           SpikeCase{"MovingSpike_Bot", 80.0f, false},
                                           SpikeCase{"Spike", 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.tag); });

// The source is changed after its level start, so the copy shows that neither the edited interval
// nor a start position carries over.
TEST_F(Mechanisms, SpikeCopiesStartFromTheDefaults)
{
    Entity* spikes = Make("Spikes", {0.0f, 300.0f, 0.0f}, "MovingSpike_Top");
    auto* source = AddScript<MovingSpikes>(spikes);
    StartLevel();
    source->m_interval = 9.0f;
    Entity copy(*spikes, false, false, false);
    const auto* cloned = copy.GetComponent<MovingSpikes>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->m_interval, 3.0f);
    EXPECT_EQ(cloned->m_startPosition.y, 0.0f);
}

// Player and Crate share the tag "None", so only the name tells them apart; Boar is the case with
// the "Fireboar" tag.
struct Presser
{
    const char* name;
    const char* tag;
    bool presses;
};
class PressurePlate : public WorldFixture, public ::testing::WithParamInterface<Presser>
{
};

TEST_P(PressurePlate, RaisesItsGateWhileStoodOnAndLowersItWhenLeft)
{
    const Presser p = GetParam();
    MakeFloor();
    Entity* plate = MakeBox("Plate", {0.0f, 10.0f, 0.0f}, {40.0f, 10.0f});
    GiveAudio(plate, 1, "Blip");
    Entity* gate = MakeChild(plate, "Gate", {300.0f, 100.0f, 0.0f}, "None");
    AddScript<PressurePlateBehaviour>(plate);
    // A trigger box tall enough to stay on the plate while it sinks.
    Entity* walker = MakeBox(p.name, {500.0f, 100.0f, 0.0f}, {20.0f, 160.0f}, RigidBody::Static, p.tag, true);
    StartLevel();
    Frames(20);
    EXPECT_EQ(Position(gate).y, 100.0f);
    EXPECT_FALSE(Playing(plate, 0)) << "no release click before a press";

    // The walker's box spans y from -60 to 260. The plate's top sinks from 20 to -44, so the two
    // still overlap at the bottom of the travel.
    Script::MoveEntityTo(walker, {0.0f, 100.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(Playing(plate, 0), p.presses) << "press sound";
    Frames(59);
    if (!p.presses)
    {
        EXPECT_EQ(Position(gate).y, 100.0f);
        return;
    }
    // The gate is a child of the plate yet must rise 128 in world units while its parent sinks 64,
    // so its offset from the plate grows by 192.
    EXPECT_EQ(Position(gate).y, 228.0f);
    EXPECT_EQ(Position(gate).x, 300.0f);
    EXPECT_EQ(Position(plate).y, 10.0f - 64.0f);

    // The press sound has to be over first, or the next check could mistake it for the release
    // click.
    ASSERT_FALSE(Playing(plate, 0));
    Script::MoveEntityTo(walker, {500.0f, 100.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(Playing(plate, 0)) << "the release click";
    Frames(30);
    EXPECT_FALSE(Playing(plate, 0)) << "once";
    Frames(29);
    EXPECT_EQ(Position(gate).y, 100.0f);
    EXPECT_EQ(Position(plate).y, 10.0f);
    EXPECT_GT(plate->GetComponent<AudioComponent>()->m_channels[0]->volume, 0.0f) << "later clicks are heard";
}

INSTANTIATE_TEST_SUITE_P(Pressers, PressurePlate,
                         ::testing::Values(Presser{"Player", "None", true}, Presser{"Boar", "Fireboar", true},
                                           Presser{"Crate", "None", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mechanisms, TotemLightsWhileThePlayerTouchesItAndPlaysAgainOnASecondTouch)
{
    Entity* totem = MakeBox("Totem", {0.0f, 0.0f, 0.0f}, {30.0f, 60.0f});
    GiveSprite(totem, {1, 1});
    GiveAudio(totem, 1, "Blip");
    Entity* flame = MakeChild(totem, "Flame", {0.0f, 80.0f, 0.0f}, "None");
    GiveSprite(flame, {1});
    AddScript<TotemBehaviour>(totem);
    Entity* player = MakeBox("Player", {500.0f, 0.0f, 0.0f}, {20.0f, 40.0f}, RigidBody::Static, "None", true);
    StartLevel();
    auto& sprite = *totem->GetComponent<SpriteComponent>();
    auto& flameSprite = *flame->GetComponent<SpriteComponent>();

    // The second pass starts just after the player left, so its first checks also prove that the
    // totem and flame went out again.
    for (int touch = 0; touch < 2; ++touch)
    {
        Frames(2);
        EXPECT_EQ(sprite.m_currAnim, 0u);
        EXPECT_FALSE(flameSprite.m_enabled);
        Script::MoveEntityTo(player, {0.0f, 0.0f, 0.0f});
        Frames(2);
        EXPECT_EQ(sprite.m_currAnim, 1u) << "touch " << touch;
        EXPECT_TRUE(flameSprite.m_enabled);
        EXPECT_TRUE(Playing(totem, 0)) << "touch " << touch;
        // 0.3 s outlasts the 0.1 s "Blip", so a sound restarted by continued contact would still
        // be heard here.
        Frames(30); // the sound ends while the player stays
        EXPECT_FALSE(Playing(totem, 0)) << "played once per touch";
        Script::MoveEntityTo(player, {500.0f, 0.0f, 0.0f});
    }
}
} // namespace
