// The weather script on its test levels, played headless a tenth of a second a frame.
#include "scripts/weather/WeatherLevel.h"

#include "entities/FactorySys.h"
#include "graphics/GraphicsSys.h"
#include "scripts/GameLogic.h"
#include "scripts/cutscenes/ChaseBossBehaviour.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace test
{
namespace
{
using namespace ::Weather;

const float* Tint()
{
    return GraphicsSys::Instance()->ScreenTint();
}

class WeatherPlay : public WeatherLevel
{
protected:
    void SetUp() override
    {
        WeatherLevel::SetUp();
        ASSERT_TRUE(StartEngine());
        ASSERT_NE(WeatherScript(), nullptr);
    }
};

class RainyStart : public WeatherPlay
{
protected:
    std::string LevelName() const override { return "Gold_Level1.xml"; }
};

// The scripts start before the level's weather is set; either way the first frames play
// no one-shot and start no tile transition.
TEST_F(WeatherPlay, LevelStartTakesItsWeatherAsHandledAndStartsTheLoops)
{
    RunFrames(1);
    for (int loop : {0, 1, 2, 5})
        EXPECT_TRUE(Entry(loop).IsPlaying()) << "entry " << loop;
    for (int silent : {3, 4, 6})
        EXPECT_FALSE(Entry(silent).IsPlaying()) << "entry " << silent;
    EXPECT_EQ(Sprite("Tile")->m_currAnim, 3u);
    EXPECT_FALSE(Sprite("Tile")->m_animating);
}

TEST_F(RainyStart, LevelStartTakesItsWeatherAsHandledAndStartsTheLoops)
{
    ASSERT_EQ(GameLogic::Instance()->GetWeather(), Rain);
    RunFrames(1);
    EXPECT_FLOAT_EQ(WeatherScript()->m_flash, -0.005f) << "the file's zeros: the first step goes down";
    RunFrames(1);
    EXPECT_EQ(WeatherScript()->m_flash, 0.0f);
    EXPECT_GT(WeatherScript()->m_flashStep, 0.0f);
    EXPECT_FALSE(Entry(4).IsPlaying());
    EXPECT_EQ(Sprite("Tile")->m_currAnim, 3u);
    EXPECT_FALSE(Sprite("Tile")->m_animating);
    EXPECT_TRUE(Entry(2).IsPlaying());
}

struct ChangeStep
{
    uint8_t weather;
    int frames;
    bool clearOneShot; // entry 3 playing afterwards
    bool rainOneShot;  // entry 4 playing afterwards
    uint32_t tileAnimation;
};

// Rain -> Clear -> Rain within a few frames: each change plays its one-shot and starts its
// tile transition; staying in a weather plays nothing more once the one-shot has ended.
TEST_F(WeatherPlay, EveryChangePlaysItsOneShotAndStartsTheTileTransitionOnce)
{
    // The one-shots last 0.15 s: heard in the frame of the change and the next.
    const ChangeStep steps[] = {
        {Rain, 1, false, true, 0},  {Clear, 1, true, false, 1}, {Rain, 1, false, true, 0},
        {Rain, 3, false, false, 0}, {Snow, 1, false, false, 4}, {Clear, 1, true, false, 3},
        {Snow, 1, false, false, 2}, {Rain, 1, false, true, 5},  {Clear, 4, false, false, 1},
    };
    int step = 0;
    for (const ChangeStep& s : steps)
    {
        SCOPED_TRACE("step " + std::to_string(step++));
        WeatherFor(s.weather, s.frames);
        EXPECT_EQ(Entry(3).IsPlaying(), s.clearOneShot);
        EXPECT_EQ(Entry(4).IsPlaying(), s.rainOneShot);
        for (const char* tile : {"Tile", "Edge"})
        {
            EXPECT_EQ(Sprite(tile)->m_currAnim, s.tileAnimation) << tile;
            EXPECT_TRUE(Sprite(tile)->m_animating || Sprite(tile)->m_currSprite == 2) << tile;
            EXPECT_FALSE(Sprite(tile)->m_repeat) << tile;
        }
    }
    // The transition played once from its first frame and stopped on its last.
    EXPECT_EQ(Sprite("Tile")->m_currSprite, 2u);
    EXPECT_FALSE(Sprite("Tile")->m_animating);
}

struct LightningCase
{
    const char* name;
    float flash, step, delay;
    std::vector<float> flashes; // after each Rain frame
};

void PrintTo(const LightningCase& c, std::ostream* out)
{
    *out << c.name;
}

class Lightning : public WeatherPlay, public ::testing::WithParamInterface<LightningCase>
{
};

TEST_P(Lightning, FlashFollowsItsSteps)
{
    const LightningCase& c = GetParam();
    WeatherBehaviour* weather = WeatherScript();
    weather->m_flash = c.flash;
    weather->m_flashStep = c.step;
    weather->m_flashDelay = c.delay;
    GameLogic::Instance()->SetWeather(Rain);
    for (size_t frame = 0; frame < c.flashes.size(); ++frame)
    {
        RunFrames(1);
        EXPECT_NEAR(weather->m_flash, c.flashes[frame], 1e-6f) << "frame " << frame + 1;
        EXPECT_EQ(Tint()[0], weather->m_flash);
        EXPECT_EQ(Tint()[3], 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rain, Lightning,
    ::testing::Values(
        // Zeros from the file: the step is not positive, so the first frame steps down,
        // the second rests at 0 with a new delay.
        LightningCase{"FromZerosStepsDownThenRests", 0.0f, 0.0f, 0.0f, {-0.005f, 0.0f, 0.0f}},
        LightningCase{"RisesSlowlyThenFaster", 0.092f, 0.005f, 0.0f, {0.097f, 0.102f, 0.127f, 0.152f}},
        LightningCase{"PastOneTurnsOnceAndFallsByQuarters", 0.9f, 0.25f, 0.0f, {1.15f, 0.9f, 0.65f}},
        LightningCase{"ADelayHoldsTheFlashAtRest", 0.0f, 0.005f, 0.25f, {0.0f, 0.0f, 0.0f, 0.005f, 0.01f}},
        LightningCase{"FallingBelowZeroRestartsRising", 0.002f, -0.005f, 0.0f, {-0.003f, 0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<LightningCase>& info) { return std::string(info.param.name); });

TEST_F(WeatherPlay, ARestAfterAFlashLastsFiveToSevenSecondsAndRisesAgain)
{
    WeatherBehaviour* weather = WeatherScript();
    WeatherFor(Rain, 2); // from zeros: down, then the rest begins
    EXPECT_GT(weather->m_flashDelay, 5.0f - kFrame);
    EXPECT_LT(weather->m_flashDelay, 7.0f - kFrame);
    EXPECT_GT(weather->m_flashStep, 0.0f);
    // The delay comes from the script's own generator: the first draw of a fresh one.
    std::mt19937 fresh(5489u);
    EXPECT_FLOAT_EQ(weather->m_flashDelay,
                    static_cast<float>(fresh()) / 4294967296.0f * 2.0f + 5.0f - kFrame);
}

TEST_F(WeatherPlay, LightningRestsOutsideRain)
{
    WeatherBehaviour* weather = WeatherScript();
    weather->m_flash = 0.5f;
    weather->m_flashStep = 0.25f;
    weather->m_flashDelay = 0.0f;
    WeatherFor(Snow, 3);
    WeatherFor(Clear, 3);
    EXPECT_EQ(weather->m_flash, 0.5f);
    EXPECT_EQ(weather->m_flashStep, 0.25f);
    EXPECT_EQ(weather->m_flashDelay, 0.0f);
}

TEST_F(WeatherPlay, ClearSetsDaylightEveryFrameRainTheFlashAndSnowKeepsBoth)
{
    GraphicsSys* graphics = GraphicsSys::Instance();
    WeatherScript()->m_flash = 0.8f;
    for (int frame = 0; frame < 3; ++frame)
    {
        graphics->SetScreenTint(0.9f, 0.1f, 0.5f, 0.2f);
        RunFrames(1);
        EXPECT_EQ(std::vector<float>(Tint(), Tint() + 4), (std::vector<float>{0.3f, 0.3f, 0.3f, 1.0f}));
    }
    EXPECT_TRUE(graphics->Mask().m_frames.empty());

    WeatherFor(Rain, 3);
    EXPECT_EQ(graphics->Mask().m_name, WeatherBehaviour::kMaskName);
    const std::vector<float> stormTint(Tint(), Tint() + 4);
    EXPECT_EQ(stormTint[0], WeatherScript()->m_flash);

    // Snow keeps the storm's shade and cools it, a second to the full grade.
    WeatherFor(Snow, 5);
    EXPECT_EQ(std::vector<float>(Tint(), Tint() + 4), stormTint);
    EXPECT_EQ(graphics->Mask().m_name, WeatherBehaviour::kMaskName);
    EXPECT_NEAR(graphics->ScreenGrade()[0], 0.9f, 1e-5f);
    RunFrames(6);
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(graphics->ScreenGrade()[c], WeatherBehaviour::kSnowGrade[c]);

    WeatherFor(Clear, 10);
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(graphics->ScreenGrade()[c], 1.0f);
    EXPECT_EQ(Tint()[0], 0.3f);
}

TEST_F(WeatherPlay, SnowFromRainWindsTheRainDownAndTheSnowUp)
{
    EmitterComponent* rain = Emitter("Rain");
    EmitterComponent* snow = Emitter("Snow");
    WeatherFor(Rain, 10);
    EXPECT_TRUE(rain->m_emitting);
    EXPECT_NEAR(rain->m_rate, 40.0f, 1e-3f);
    EXPECT_FALSE(snow->m_emitting);
    EXPECT_EQ(snow->m_rate, 0.0f);

    WeatherFor(Snow, 1);
    EXPECT_FALSE(rain->m_emitting);
    EXPECT_NEAR(rain->m_rate, 20.0f, 1e-3f);
    EXPECT_TRUE(snow->m_emitting);
    EXPECT_NEAR(snow->m_rate, 4.0f, 1e-4f);
    RunFrames(1);
    EXPECT_EQ(rain->m_rate, 0.0f);
    RunFrames(100);
    EXPECT_EQ(snow->m_rate, 400.0f);

    // Clear winds snow down at 100 a second.
    WeatherFor(Clear, 1);
    EXPECT_FALSE(snow->m_emitting);
    EXPECT_NEAR(snow->m_rate, 390.0f, 1e-3f);
}

struct VolumeStep
{
    uint8_t weather;
    int frames;
    float day, rain, wind; // entries 1, 2 and 5 afterwards
};

TEST_F(WeatherPlay, AmbientVolumesFollowTheWeather)
{
    const VolumeStep steps[] = {
        {Clear, 1, 0.3f, 0.0f, 0.0f},  // the level start's 0.6 is capped at once
        {Rain, 5, 0.1f, 0.25f, 0.0f},  // the day ambience falls to its floor
        {Rain, 60, 0.1f, 3.0f, 0.0f},  // the rain loop rises to 3
        {Snow, 4, 0.1f, 2.8f, 0.2f},   // rain fades by half a unit a second, wind rises
        {Snow, 60, 0.1f, 0.0f, 2.0f},  // the wind stops at 2
        {Clear, 1, 0.2f, 0.0f, 1.95f}, // the day ambience rises a unit a second
        {Clear, 2, 0.3f, 0.0f, 1.85f},
    };
    int step = 0;
    for (const VolumeStep& s : steps)
    {
        SCOPED_TRACE("step " + std::to_string(step++));
        WeatherFor(s.weather, s.frames);
        EXPECT_NEAR(Entry(1).volume, s.day, 1e-4f);
        EXPECT_NEAR(Entry(2).volume, s.rain, 1e-4f);
        EXPECT_NEAR(Entry(5).volume, s.wind, 1e-4f);
    }
    EXPECT_NEAR(Entry(0).volume, 0.6f, 1e-6f) << "the music is left alone without a boss";
}

TEST_F(WeatherPlay, SnowPropsStopOnTheirFrameAndRainPropsChangePace)
{
    SpriteComponent* flower = Sprite("Flower");
    SpriteComponent* awning = Sprite("Awning");
    WeatherFor(Snow, 12);
    EXPECT_EQ(flower->m_currSprite, 4u);
    EXPECT_FALSE(flower->m_animating);
    EXPECT_EQ(awning->m_timePerFrame, 0.3f) << "untouched in Snow";

    WeatherFor(Rain, 1);
    EXPECT_TRUE(flower->m_animating);
    EXPECT_EQ(awning->m_timePerFrame, 0.1f);
    EXPECT_FALSE(awning->m_animating);
    RunFrames(4);
    EXPECT_EQ(flower->m_currSprite, 0u);
    EXPECT_FALSE(flower->m_animating);

    WeatherFor(Clear, 1);
    EXPECT_FALSE(flower->m_animating);
    EXPECT_TRUE(awning->m_animating);
    EXPECT_EQ(awning->m_timePerFrame, 0.2f);
}

TEST_F(WeatherPlay, ExitStopsTheAmbienceAndGivesThePlainScreenBack)
{
    WeatherFor(Snow, 2);
    GameLogic::Instance()->ExitScripts();
    for (int stopped : {1, 2, 5})
        EXPECT_FALSE(Entry(stopped).IsPlaying()) << "entry " << stopped;
    EXPECT_TRUE(Entry(0).IsPlaying());
    EXPECT_EQ(Tint()[3], 0.0f);
    EXPECT_EQ(GraphicsSys::Instance()->ScreenGrade()[0], 1.0f);
}

TEST_F(WeatherPlay, ANewLevelStartsWithThePlainScreen)
{
    WeatherFor(Rain, 2);
    ASSERT_FALSE(GraphicsSys::Instance()->Mask().m_frames.empty());
    ASSERT_TRUE(GameLogic::Instance()->LoadLevel("Assets/Data/Levels/Empty.xml"));
    EXPECT_TRUE(GraphicsSys::Instance()->Mask().m_frames.empty());
    EXPECT_EQ(Tint()[3], 0.0f);
}

TEST_F(WeatherPlay, SavedAndReloadedTheLevelIsTheSameBytes)
{
    WeatherFor(Rain, 2);
    WeatherBehaviour* weather = WeatherScript();
    weather->m_flash = 0.35f; // a flash under way
    weather->m_flashStep = -0.025f;
    weather->m_flashDelay = -0.1f;
    const WeatherBehaviour before = *weather;
    ASSERT_TRUE(FactorySys::Instance()->SaveLevel("Assets/Data/Levels/Saved.xml"));
    ASSERT_TRUE(GameLogic::Instance()->LoadLevel("Assets/Data/Levels/Saved.xml"));
    const WeatherBehaviour* after = WeatherScript();
    EXPECT_EQ(after->m_flashRange, 4294967296.0f);
    EXPECT_EQ(after->m_flash, before.m_flash);
    EXPECT_EQ(after->m_flashStep, before.m_flashStep);
    EXPECT_EQ(after->m_flashDelay, before.m_flashDelay);
    ASSERT_TRUE(FactorySys::Instance()->SaveLevel("Assets/Data/Levels/Again.xml"));
    EXPECT_EQ(m_assets->Read("Assets/Data/Levels/Again.xml"), m_assets->Read("Assets/Data/Levels/Saved.xml"));
}

TEST_F(WeatherPlay, ACopyKeepsTheLightningButStartsItsOwnGenerator)
{
    WeatherBehaviour* original = WeatherScript();
    original->m_flash = 0.4f;
    original->m_flashStep = -0.025f;
    original->m_flashDelay = 3.0f;
    original->m_ambientMax = 0.9f;
    original->m_generator.discard(10);
    Entity copy(*Find("Weather"), false, false, false);
    const auto* clone = copy.GetComponent<WeatherBehaviour>();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_flash, 0.4f);
    EXPECT_EQ(clone->m_flashStep, -0.025f);
    EXPECT_EQ(clone->m_flashDelay, 3.0f);
    EXPECT_EQ(clone->m_ambientMax, 0.3f);
    EXPECT_EQ(clone->m_generator, std::mt19937(5489u));
}

// A level without the audio, the emitters, the props or the tiles: each missing piece is
// reported once, and the weather still changes and shades the screen.
class BareLevel : public WeatherLevel
{
protected:
    std::string LevelFile() const override { return "Bare.xml"; }
};

TEST_F(BareLevel, MissingPiecesAreReportedOnceAndTheWeatherGoesOn)
{
    ::testing::internal::CaptureStderr();
    const bool started = StartEngine();
    RunFrames(started ? 2 : 0);
    WeatherFor(Rain, 3);
    const float stormLight = Tint()[0];
    WeatherFor(Snow, 3);
    WeatherFor(Rain, 2);
    WeatherFor(Clear, 2);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);

    EXPECT_EQ(GameLogic::Instance()->GetWeather(), Clear);
    EXPECT_EQ(Tint()[0], 0.3f);
    EXPECT_LE(stormLight, 0.0f);
    const auto count = [&](const std::string& what)
    {
        int n = 0;
        for (size_t at = errors.find(what); at != std::string::npos; at = errors.find(what, at + 1))
            ++n;
        return n;
    };
    for (const char* report :
         {"weatherbehaviour: entity \"Weather\" has no audio component",
          "weatherbehaviour: entity \"Weather\" finds no entity \"Rain\" with a particle system",
          "weatherbehaviour: entity \"Weather\" finds no entity \"Snow\" with a particle system",
          "uibehaviour: entity \"Indicator\" finds no entity \"sun\" with a sprite",
          "uibehaviour: entity \"Indicator\" finds no entity \"cloud\" with a sprite and a particle system",
          "cavetilebehaviour: entity \"CaveTile\" has no sprite"})
        EXPECT_EQ(count(report), 1) << report << "\n" << errors;
}

// The storm level with a "ChaseBoss" (its script cannot run: the level has no player).
// While it chases, the level music falls a unit a second and the chase music rises; then
// back again.
class ChaseLevel : public WeatherLevel
{
protected:
    std::string LevelFile() const override { return "Chase.xml"; }
};

TEST_F(ChaseLevel, MusicCrossFadesIntoTheChaseAndBack)
{
    ASSERT_TRUE(StartEngine());
    auto* boss = Find("ChaseBoss")->GetComponent<ChaseBossBehaviour>();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(Entry(6).IsPlaying());
    EXPECT_EQ(Entry(6).volume, 0.0f);
    EXPECT_NEAR(Entry(0).volume, 0.6f, 1e-6f);
    const struct
    {
        bool chasing;
        int frames;
        float music, chase;
    } steps[] = {{false, 2, 0.8f, 0.0f},
                 {false, 5, 1.0f, 0.0f},
                 {true, 3, 0.7f, 0.3f},
                 {true, 12, 0.0f, 1.0f},
                 {false, 4, 0.4f, 0.6f}};
    for (const auto& s : steps)
    {
        boss->m_chasing = s.chasing;
        RunFrames(s.frames);
        EXPECT_NEAR(Entry(0).volume, s.music, 1e-5f) << s.chasing << " " << s.frames;
        EXPECT_NEAR(Entry(6).volume, s.chase, 1e-5f) << s.chasing << " " << s.frames;
    }
}

// The lightning's file values: missing ones read 0, hostile ones stay finite and bounded
// (a million), so no run of steps can overflow.
TEST(WeatherVariables, FileValuesAreReadBoundedAndStayFinite)
{
    pugi::xml_document document;
    document.load_string("<component comp_type=\"weatherbehaviour\"><enabled comp_enabled=\"true\"/>"
                         "<weather_variables max=\"12\" test_inc=\"1e30\" counter=\"nan\"/></component>");
    WeatherBehaviour weather;
    weather.Deserialize(document.child("component"));
    EXPECT_TRUE(weather.m_enabled);
    EXPECT_EQ(weather.m_flashRange, 12.0f);
    EXPECT_EQ(weather.m_flashStep, 1.0e6f);
    EXPECT_EQ(weather.m_flashDelay, 0.0f);
    EXPECT_EQ(weather.m_flash, 0.0f) << "missing";
}
} // namespace
} // namespace test
