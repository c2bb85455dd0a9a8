// The committed sounds at the gains the game plays them with: nothing clips, and the music
// sits under the player's effects.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sndfile.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path kAudio = fs::path(TOLVARA_SOURCE_DIR) / "Assets/Audio";

struct Level
{
    float peak = 0, rms = 0;
};

Level Measure(const fs::path& file)
{
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.string().c_str(), SFM_READ, &info);
    EXPECT_NE(sound, nullptr) << file;
    if (!sound)
        return {};
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(sound, samples.data(), info.frames);
    sf_close(sound);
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

TEST(GameMix, MusicSitsUnderThePlayersEffects)
{
    constexpr float kMusicGain = 0.6f; // what the weather entity sets the level music to
    const std::pair<const char*, float> effects[] = {{"Player/PlayerJump.ogg", 0.7f},
                                                     {"Player/PlayerAttack.ogg", 0.8f},
                                                     {"Player/PlayerDeath.ogg", 0.9f},
                                                     {"World/CheckpointChime.ogg", 0.9f}};
    for (const auto& entry : fs::directory_iterator(kAudio / "Music"))
    {
        const float music = Measure(entry.path()).rms * kMusicGain;
        for (const auto& [file, gain] : effects)
            EXPECT_LT(music, Measure(kAudio / file).rms * gain)
                << entry.path().filename() << " against " << file;
    }
}
} // namespace
