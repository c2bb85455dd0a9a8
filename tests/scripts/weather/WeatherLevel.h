#pragma once

#include "audio/AudioComponent.h"
#include "entities/Entity.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "scripts/weather/WeatherBehaviour.h"
#include "support/EngineFixture.h"

#include <string>

namespace test
{
// A headless engine, a tenth of a second a frame, playing one of the weather test levels
// (tests/scripts/weather/levels): "Storm.xml" holds every piece the weather scripts use,
// "Bare.xml" only the scripts. Its sounds are short sines: the loops last half a second,
// the one-shots (entries 3 and 4) 0.15 s, so they end within two frames.
class WeatherLevel : public EngineFixture
{
protected:
    static constexpr float kFrame = 0.1f;

    void PrepareAssets(TempAssets& assets) override;
    double FrameSeconds() const override { return kFrame; }
    // The level file to start with and the name it is copied under (the name decides the
    // starting weather: "Gold_Level1.xml" starts in Rain).
    virtual std::string LevelFile() const { return "Storm.xml"; }
    virtual std::string LevelName() const { return "Storm.xml"; }

    void RunFrames(int frames);
    // Sets the game's weather, then runs `frames` frames.
    void WeatherFor(uint8_t weather, int frames);

public:
    // Lookups in the level being played.
    static Entity* Find(const std::string& name);
    static SpriteComponent* Sprite(const std::string& name);
    static EmitterComponent* Emitter(const std::string& name);
    static WeatherBehaviour* WeatherScript();
    static SoundChannel& Entry(int index);
};
} // namespace test
