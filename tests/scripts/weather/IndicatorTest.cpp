// The weather indicator (sun and cloud) and the cave tiles on the storm test level.
#include "scripts/weather/WeatherLevel.h"

#include "entities/TransformComponent.h"
#include "scripts/GameLogic.h"

#include <gtest/gtest.h>

namespace test
{
namespace
{
using namespace ::Weather;

// Compares all four channels exactly, alpha included.
bool SameColour(const Colour& a, const Colour& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

Vec3 PositionOf(const std::string& name)
{
    return WeatherLevel::Find(name)->GetComponent<TransformComponent>()->m_position;
}

class Indicator : public WeatherLevel
{
protected:
    void SetUp() override
    {
        WeatherLevel::SetUp();
        ASSERT_TRUE(StartEngine());
        // Taken before the test runs its first frame, so a sun that sinks in that frame is still
        // measured from its starting place.
        m_sunStart = PositionOf("sun");
        m_rayStart = PositionOf("Ray");
    }
    // Where the sun (and its child) stand relative to the level start.
    float SunDrop() const { return m_sunStart.y - PositionOf("sun").y; }
    Vec3 m_sunStart{};
    Vec3 m_rayStart{};
};

// The level of this name starts in Rain, so the sun has to sink without any change of weather
// during play.
class RainyIndicator : public Indicator
{
protected:
    std::string LevelName() const override { return "Gold_Level1.xml"; }
};

struct IndicatorStep
{
    uint8_t weather;
    float sunDrop;
    bool sunAnimating;
    uint8_t grey; // the sun's and the cloud's colour, and the drizzle's red and green
    float drizzleRate;
};

TEST_F(Indicator, SunSinksBehindTheCloudWhileItRainsOrSnows)
{
    // Kept from before the first step, because the weather may change only the drizzle's red and
    // green; blue and alpha are compared with these.
    const Colour drizzle = Emitter("cloud")->m_colour;
    // Rain comes twice in a row and then turns to Snow to show that the drop is not added again:
    // it stays 25 and does not become 50 or 75. The last two steps check the way back up and a
    // direct change from Clear to Snow.
    const IndicatorStep steps[] = {
        {Clear, 0.0f, true, 255, 0.0f},   {Rain, 25.0f, false, 125, 10.0f}, {Rain, 25.0f, false, 125, 10.0f},
        {Snow, 25.0f, false, 255, 10.0f}, {Clear, 0.0f, true, 255, 0.0f},   {Snow, 25.0f, false, 255, 10.0f},
    };
    int step = 0;
    for (const IndicatorStep& s : steps)
    {
        SCOPED_TRACE("step " + std::to_string(step++));
        WeatherFor(s.weather, 2);
        EXPECT_FLOAT_EQ(SunDrop(), s.sunDrop);
        // The sun moves by the same amount on both axes: from (100, 200) it would go to (75, 175).
        EXPECT_FLOAT_EQ(m_sunStart.x - PositionOf("sun").x, s.sunDrop);
        EXPECT_FLOAT_EQ(m_rayStart.y - PositionOf("Ray").y, s.sunDrop) << "the sun's child follows";
        EXPECT_EQ(Sprite("sun")->m_animating, s.sunAnimating);
        const Colour grey{s.grey, s.grey, s.grey, 255};
        EXPECT_TRUE(SameColour(Sprite("sun")->m_colour, grey));
        EXPECT_TRUE(SameColour(Sprite("cloud")->m_colour, grey));
        EXPECT_EQ(Emitter("cloud")->m_rate, s.drizzleRate);
        // In Clear the drizzle's rate is 0 and its colour is left unchecked.
        if (s.weather != Clear)
            EXPECT_TRUE(SameColour(Emitter("cloud")->m_colour, {s.grey, s.grey, drizzle.b, drizzle.a}));
    }
}

TEST_F(Indicator, SunStaysWhereItIsInALevelThatStaysClear)
{
    // Thirty frames would show a small drift per frame that one or two could hide.
    RunFrames(30);
    EXPECT_FLOAT_EQ(SunDrop(), 0.0f);
    EXPECT_FLOAT_EQ(PositionOf("sun").x, m_sunStart.x);
}

TEST_F(RainyIndicator, ALevelStartingInRainLowersTheSunInItsFirstFrame)
{
    RunFrames(1);
    // The whole drop happens in one step, with no gradual sinking, and the five frames after it
    // must add nothing.
    EXPECT_FLOAT_EQ(SunDrop(), 25.0f);
    RunFrames(5);
    EXPECT_FLOAT_EQ(SunDrop(), 25.0f);
}

TEST_F(Indicator, CaveTileIsTranslucentInClearAndTakesItsColourBackEveryFrame)
{
    SpriteComponent* cave = Sprite("CaveTile");
    const struct
    {
        uint8_t weather;
        Colour expected;
    } steps[] = {{Clear, {255, 255, 255, 100}},
                 {Rain, {255, 255, 255, 255}},
                 {Snow, {255, 255, 255, 255}},
                 {Clear, {255, 255, 255, 100}}};
    for (const auto& s : steps)
    {
        // Spoiling the colour before each step means a script that wrote it only on a change of
        // weather would fail at the first step, where the level is already Clear. The last step
        // checks that the alpha returns from 255 to 100.
        cave->m_colour = {10, 20, 30, 40}; // changed elsewhere
        WeatherFor(s.weather, 1);
        // The cast makes the message print a number, as a uint8_t would be streamed as a
        // character.
        EXPECT_TRUE(SameColour(cave->m_colour, s.expected)) << int(s.weather);
    }
}
} // namespace
} // namespace test
