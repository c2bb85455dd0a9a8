// The committed loops as the game plays them: long enough not to be heard repeating soon, and
// joined without a click or a step in loudness where they start again.
#include "support/SoundFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path kAudio = fs::path(TOLVARA_SOURCE_DIR) / "Assets/Audio";

// The first channel of a file, with its rate.
struct Decoded
{
    std::vector<float> samples;
    int rate = 0;
    double Seconds() const { return rate ? double(samples.size()) / rate : 0.0; }
};

Decoded Decode(const fs::path& file)
{
    const test::DecodedSound sound = test::DecodeSoundFile(file);
    Decoded decoded{{}, sound.rate};
    for (size_t i = 0; i < sound.samples.size(); i += size_t(sound.channels))
        decoded.samples.push_back(sound.samples[i]);
    return decoded;
}

double RmsDb(const std::vector<float>& s, size_t from, size_t count)
{
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const float x = s[(from + i) % s.size()];
        sum += double(x) * x;
    }
    return 10.0 * std::log10(std::max(sum / double(count), 1e-20));
}

TEST(SoundLoops, LastLongEnoughNotToBeHeardRepeating)
{
    const std::pair<const char*, double> loops[] = {
        {"Music/MusicMenu.ogg", 90},  {"Music/MusicMeadow.ogg", 90}, {"Music/MusicFrost.ogg", 90},
        {"Music/MusicChase.ogg", 45}, {"Ambience/DayLoop.ogg", 30},  {"Ambience/RainLoop.ogg", 30},
        {"Ambience/WindLoop.ogg", 30}};
    for (const auto& [file, seconds] : loops)
        EXPECT_GE(Decode(kAudio / file).Seconds(), seconds) << file;
}

TEST(SoundLoops, JoinWithoutAClickOrAStepInLoudness)
{
    const char* const loops[] = {
        "Music/MusicMenu.ogg",      "Music/MusicMeadow.ogg",  "Music/MusicFrost.ogg",
        "Music/MusicChase.ogg",     "Music/MusicOpening.ogg", "Music/MusicEnding.ogg",
        "Ambience/DayLoop.ogg",     "Ambience/RainLoop.ogg",  "Ambience/WindLoop.ogg",
        "World/CheckpointFire.ogg", "World/VineCreak.ogg",    "Player/PlayerPush.ogg",
        "Creatures/BossCharge.ogg"};
    for (const char* file : loops)
    {
        const Decoded loop = Decode(kAudio / file);
        const std::vector<float>& s = loop.samples;
        ASSERT_GE(s.size(), size_t(loop.rate / 2)) << file;
        // A click: the step from the last sample to the first stands out among the steps inside.
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        const float seamStep = std::fabs(s.front() - s.back());
        EXPECT_LE(seamStep, steps[steps.size() * 999 / 1000]) << file << ": a click where it loops";
        // A step in loudness, in the long loops: the half seconds either side of the seam differ
        // by more than any two neighbouring half seconds inside do (taken a tenth of a second
        // apart, so that a swell inside is seen at its steepest).
        if (loop.Seconds() < 10)
            continue;
        const size_t half = size_t(loop.rate / 4), hop = size_t(loop.rate / 20);
        double largestInside = 0;
        for (size_t at = half; at + half <= s.size(); at += hop)
            largestInside =
                std::max(largestInside, std::fabs(RmsDb(s, at, half) - RmsDb(s, at - half, half)));
        const double seam = std::fabs(RmsDb(s, 0, half) - RmsDb(s, s.size() - half, half));
        EXPECT_LE(seam, largestInside) << file << ": its loudness jumps where it loops";
    }
}
} // namespace
