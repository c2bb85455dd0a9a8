/*
 * Lays out the asset tree for the weather tests, then gives them short ways to step the engine and
 * reach the level's entities. PrepareAssets is called from EngineFixture::SetUp, before there is
 * an engine, so the sounds, sheets and level path are in place when StartEngine initializes.
 * RunFrames and WeatherFor then drive m_engine, which is null until StartEngine has run, and the
 * static lookups ask the FactorySys singleton by entity name.
 */
#include "scripts/weather/WeatherLevel.h"

#include "app/Engine.h"
#include "app/LaunchOptions.h"
#include "audio/TestSounds.h"
#include "entities/FactorySys.h"
#include "graphics/GraphicsWorld.h"
#include "scripts/GameLogic.h"

#include "support/TempAssets.h"

#include <filesystem>

namespace test
{
namespace
{
namespace fs = std::filesystem;

const char* const kResourceConfig = test::kResourceConfigXml;

const fs::path kLevels = fs::path(TOLVARA_SOURCE_DIR) / "tests/scripts/weather/levels";
constexpr int kRate = 48000;
} // namespace

void WeatherLevel::PrepareAssets(TempAssets& assets)
{
    assets.Write("Assets/Configurations/ResourceConfig.xml", kResourceConfig);
    const auto sound = [&](const std::string& name, double seconds)
    {
        const fs::path path = assets.Root() / "Assets/Audio" / (name + ".wav");
        fs::create_directories(path.parent_path());
        WriteSoundFile(path, SoundFormat::WavFloat, kRate, 1, Sines({440.0}, kRate, seconds, 0.2f));
    };
    for (const char* loop : {"Music", "Day", "RainLoop", "Wind", "Chase"})
        sound(loop, 0.5);
    for (const char* oneShot : {"Chime", "Thunder"})
        sound(oneShot, 0.15);

    WriteSheet(assets, "Cells", 6, 1, 2, std::vector<Colour>(6));
    std::vector<AnimationFrame> six;
    // Frame i is column i of a grid 6 wide and 1 high, so Bloom plays the cells from 0 to 5 in
    // order.
    for (uint32_t i = 0; i < 6; ++i)
        six.push_back({i, 0, 6, 1});
    WriteAnimation(assets, "Bloom", "Cells", six);
    WriteAnimation(assets, "Drop", "Cells", {six[0]});
    for (const char* tile : {"TileClearToRain", "TileRainToClear", "TileClearToSnow", "TileSnowToClear",
                             "TileRainToSnow", "TileSnowToRain"})
        WriteAnimation(assets, tile, "Cells", {six[0], six[1], six[2]});
    WriteSheet(assets, "MaskGradient", 1, 1, 2, {Colour{100, 100, 100, 255}});
    WriteAnimation(assets, "MaskGradient", "MaskGradient", {{0, 0, 1, 1}});

    fs::create_directories(assets.Root() / "Assets/Data/Levels");
    // Copying under LevelName() lets a subclass play one source level under another name, which
    // the weather choice depends on.
    fs::copy_file(kLevels / LevelFile(), assets.Root() / "Assets/Data/Levels" / LevelName(),
                  fs::copy_options::overwrite_existing);
    // A relative path is enough because TempAssets has already made its root the working
    // directory.
    g_launchOptions.level = "Assets/Data/Levels/" + LevelName();
}

void WeatherLevel::RunFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
        m_engine->RunFrame();
}

void WeatherLevel::WeatherFor(uint8_t weather, int frames)
{
    // Set before stepping, so the new weather is in place when the first of the frames runs.
    GameLogic::Instance()->SetWeather(weather);
    RunFrames(frames);
}

Entity* WeatherLevel::Find(const std::string& name)
{
    return FactorySys::Instance()->FindEntityByName(name);
}

SpriteComponent* WeatherLevel::Sprite(const std::string& name)
{
    Entity* entity = Find(name);
    // A missing entity gives null, so a test can assert on the result for a level that lacks it.
    return entity ? entity->GetComponent<SpriteComponent>() : nullptr;
}

EmitterComponent* WeatherLevel::Emitter(const std::string& name)
{
    Entity* entity = Find(name);
    return entity ? entity->GetComponent<EmitterComponent>() : nullptr;
}

WeatherBehaviour* WeatherLevel::WeatherScript()
{
    Entity* entity = Find("Weather");
    return entity ? entity->GetComponent<WeatherBehaviour>() : nullptr;
}

SoundChannel& WeatherLevel::Entry(int index)
{
    // Needs a level with an entity named Weather that carries an AudioComponent; unlike the
    // lookups above, it returns a reference and has no null result.
    return *Find("Weather")->GetComponent<AudioComponent>()->m_channels.at(static_cast<size_t>(index));
}
} // namespace test
