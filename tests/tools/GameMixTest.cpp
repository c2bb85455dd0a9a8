// The committed sounds at the gains the game plays them with: nothing clips, and the music
// sits under the player's effects; and what the player hears in each level, played by the
// player bot and rendered through the engine's mixer, keeps the bounds of the mix.
#include "mix/LevelMix.h"
#include "play/PlayerBot.h"
#include "support/SoundFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path kAssets = fs::path(TOLVARA_SOURCE_DIR) / "Assets";
const fs::path kAudio = kAssets / "Audio";
// Each level is played to its exit well within this.
constexpr double kRenderSeconds = 150.0;

struct Level
{
    float peak = 0, rms = 0;
};

Level Measure(const fs::path& file)
{
    const std::vector<float> samples = test::DecodeSoundFile(file).samples;
    double sum = 0;
    Level level;
    for (float x : samples)
    {
        sum += double(x) * x;
        level.peak = std::max(level.peak, std::fabs(x));
    }
    level.rms = samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / samples.size()));
    return level;
}

TEST(GameMix, NoSoundClipsAtTheGainItIsPlayedWith)
{
    // The weather entity drives these loops up to these gains; everything else plays at 1 at most.
    const std::pair<const char*, float> raised[] = {
        {"Ambience/RainLoop.ogg", 3.0f}, {"Ambience/WindLoop.ogg", 2.0f}, {"Music/MusicChase.ogg", 1.0f}};
    for (const auto& [file, gain] : raised)
        EXPECT_LT(Measure(kAudio / file).peak * gain, 1.0f) << file;
    for (const auto& entry : fs::recursive_directory_iterator(kAudio))
        if (entry.path().extension() == ".ogg")
            EXPECT_LT(Measure(entry.path()).peak, 1.0f) << entry.path().filename();
}

TEST(GameMix, TheLevelsMusicSitsUnderThePlayersEffects)
{
    constexpr float kMusicGain = 0.6f; // what the weather entity sets the level music to
    // The songs of the playable levels; the menu and the cutscenes have theirs to themselves.
    const char* const songs[] = {"MusicMeadow.ogg", "MusicFrost.ogg", "MusicChase.ogg"};
    const std::pair<const char*, float> effects[] = {{"Player/PlayerJump.ogg", 0.7f},
                                                     {"Player/PlayerAttack.ogg", 0.8f},
                                                     {"Player/PlayerDeath.ogg", 0.9f},
                                                     {"World/CheckpointChime.ogg", 0.8f}};
    for (const char* song : songs)
    {
        const float music = Measure(kAudio / "Music" / song).rms * kMusicGain;
        for (const auto& [file, gain] : effects)
            EXPECT_LT(music, Measure(kAudio / file).rms * gain) << song << " against " << file;
    }
}

std::string MissingGameScripts()
{
    return play::MissingScripts(play::GameScripts());
}

TEST(GameMix, EveryLevelPlayedByTheBotKeepsTheBoundsOfTheMix)
{
    if (const std::string missing = MissingGameScripts(); !missing.empty())
        GTEST_SKIP() << "the game's scripts are not all in this build:" << missing;
    std::vector<mix::Figures> levels;
    for (const auto& [level, route] : play::Routes())
    {
        mix::Render render;
        std::string error;
        ASSERT_TRUE(mix::RenderLevel(kAssets, level, kRenderSeconds, render, error))
            << level << ": " << error;
        EXPECT_GT(render.figures.seconds, 10.0) << level; // played, not left at once
        EXPECT_EQ(render.stereo.size(), size_t(std::lround(render.figures.seconds * mix::kRate)) * 2)
            << level;
        levels.push_back(render.figures);
    }
    for (const std::string& broken : mix::CheckFigures(levels))
        ADD_FAILURE() << broken << "\n" << mix::FiguresTable(levels);
}

TEST(GameMix, ASecondRenderGivesTheSameFile)
{
    if (const std::string missing = MissingGameScripts(); !missing.empty())
        GTEST_SKIP() << "the game's scripts are not all in this build:" << missing;
    const fs::path folder = fs::temp_directory_path() / ("ravelin-mix-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::string bytes[2];
    for (int run = 0; run < 2; ++run)
    {
        mix::Render render;
        std::string error;
        ASSERT_TRUE(mix::RenderLevel(kAssets, "Gold_Level2.xml", 6.0, render, error)) << error;
        const fs::path wav = folder / (std::to_string(run) + ".wav");
        ASSERT_TRUE(mix::WriteWav(wav, render.stereo, error)) << error;
        std::ifstream in(wav, std::ios::binary);
        bytes[run].assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove_all(folder);
    EXPECT_GT(bytes[0].size(), size_t(6 * mix::kRate * 4)); // six seconds of 16-bit stereo
    EXPECT_TRUE(bytes[0] == bytes[1]);
}

TEST(GameMix, TheCheckNamesEveryBoundABrokenMixPasses)
{
    const auto level = [](const char* name, float peak, float rms, float effects, int effectWindows = 10)
    {
        mix::Figures f;
        f.level = name;
        f.peakDb = peak;
        f.rmsDb = rms;
        f.effectsOverMusicDb = effects;
        f.effectWindows = effectWindows;
        return f;
    };
    EXPECT_TRUE(mix::CheckFigures({level("a", -1, -18, 8), level("b", -3, -20.5f, 6)}).empty());
    const struct
    {
        std::vector<mix::Figures> levels;
        const char* named;
    } cases[] = {
        {{level("a", 0.2f, -18, 8)}, "a: peak"},
        {{level("a", -0.4f, -18, 8)}, "a: peak"}, // under full scale but inside the headroom
        {{level("a", -1, -18, 5.9f)}, "a: effects stand"},
        {{level("a", -1, -18, 0, 0)}, "a: no effect sounded"},
        {{level("a", -1, -16, 8), level("b", -1, -19.5f, 8)}, "loudness spans 3.5 dB"},
    };
    for (const auto& c : cases)
    {
        const std::vector<std::string> broken = mix::CheckFigures(c.levels);
        ASSERT_EQ(broken.size(), 1u) << c.named;
        EXPECT_NE(broken[0].find(c.named), std::string::npos) << broken[0];
    }
}
} // namespace
