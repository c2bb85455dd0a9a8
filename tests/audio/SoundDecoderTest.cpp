/*
 * Checks that the decoder turns files and memory images into stereo float samples at a requested
 * rate, or gives no sound and a reason. Known tones are written to temporary files, decoded, and
 * then measured for pitch, level and length, since lossy formats do not return the exact input.
 * Damaged inputs go through both the file and the memory entry point, which have to agree. The
 * resampler is also called directly, to check its output length, its filtering and that its mono
 * and stereo paths match.
 */
#include "audio/SoundDecoder.h"
#include "audio/VorbisHeaders.h"

#include "audio/Resampler.h"
#include "audio/TestSounds.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

namespace
{
using test::SoundFormat;

constexpr int kRate = 48000;

// A file that cannot be opened gives an empty vector and no error, so a caller relying on the
// contents has to check for that.
std::vector<std::byte> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return std::byte(c); });
    return bytes;
}

TEST(SoundDecoder, EveryFormatBecomesStereoAtTheOutputRateWithItsPitchAndLevel)
{
    struct Case
    {
        const char* name;
        SoundFormat format;
        int rate;
        std::vector<double> frequencies; // one per channel
    };
    const std::vector<Case> cases = {
        {"wav 16 bit mono", SoundFormat::Wav16, 48000, {440}},
        {"wav float stereo at 22050", SoundFormat::WavFloat, 22050, {440, 660}},
        {"ogg stereo", SoundFormat::OggVorbis, 48000, {440, 660}},
        {"flac mono at 44100", SoundFormat::Flac, 44100, {1000}},
        {"mp3 mono at 44100", SoundFormat::Mp3, 44100, {440}},
    };
    const double seconds = 0.5;
    const float amplitude = 0.5f;
    test::TempAssets temp;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The name has no extension and is reused for each case, so the decoder has to recognise
        // the format by the contents.
        const std::filesystem::path path = temp.Root() / "tone";
        test::WriteSoundFile(path, c.format, c.rate, static_cast<int>(c.frequencies.size()),
                             test::Sines(c.frequencies, c.rate, seconds, amplitude));
        std::string error;
        const std::optional<sound::SoundData> data = sound::DecodeSoundFile(path.string(), kRate, &error);
        ASSERT_TRUE(data) << error;
        EXPECT_EQ(data->rate, kRate);
        // 0.5 s at 48000 is 24000 frames, and 1 % allows 240 either way, because encoders may pad
        // or trim the ends.
        EXPECT_NEAR(static_cast<double>(data->Frames()), seconds * kRate, 0.01 * seconds * kRate);
        // Away from the ends, where encoders and filters ramp.
        const size_t begin = data->Frames() / 4;
        const size_t end = data->Frames() * 3 / 4;
        for (int side = 0; side < 2; ++side)
        {
            // A mono case lists one frequency, so side 1 falls back to entry min(1, 0) = 0: both
            // output sides must carry the single channel.
            const double frequency = c.frequencies[std::min<size_t>(side, c.frequencies.size() - 1)];
            EXPECT_NEAR(test::Frequency(data->samples, side, begin, end, kRate), frequency, 0.02 * frequency);
            // The RMS of a sine is its amplitude divided by the square root of 2, here about
            // 0.354.
            EXPECT_NEAR(test::Rms(data->samples, side, begin, end), amplitude / std::sqrt(2.0), 0.02);
        }
    }
}

TEST(SoundDecoder, MemoryImageDecodesLikeTheFile)
{
    test::TempAssets temp;
    const std::filesystem::path path = temp.Root() / "tone.ogg";
    test::WriteSoundFile(path, SoundFormat::OggVorbis, 44100, 1, test::Sines({300}, 44100, 0.2, 0.3f));
    const std::vector<std::byte> bytes = ReadBytes(path);
    const auto fromFile = sound::DecodeSoundFile(path.string(), kRate, nullptr);
    const auto fromMemory = sound::DecodeSoundMemory(bytes, kRate, nullptr);
    ASSERT_TRUE(fromFile && fromMemory);
    // Both ways run the same decode and the same conversion from 44100 to 48000, so the samples
    // must be identical and not just close.
    EXPECT_EQ(fromFile->samples, fromMemory->samples);
}

TEST(SoundDecoder, UnreadableFilesGiveNoSoundAndAReason)
{
    test::TempAssets temp;
    const std::filesystem::path goodWav = temp.Root() / "good.wav";
    const std::filesystem::path goodOgg = temp.Root() / "good.ogg";
    test::WriteSoundFile(goodWav, SoundFormat::Wav16, kRate, 1, test::Sines({440}, kRate, 0.1, 0.5f));
    test::WriteSoundFile(goodOgg, SoundFormat::OggVorbis, kRate, 1, test::Sines({440}, kRate, 0.5, 0.5f));
    const std::vector<std::byte> wav = ReadBytes(goodWav);
    const std::vector<std::byte> ogg = ReadBytes(goodOgg);
    std::vector<std::byte> noise(4000);
    // Repeatable noise: the product is shifted right by 3 and its low byte kept. For i = 1 that is
    // 7919 >> 3 = 989, which leaves 221.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = std::byte(static_cast<unsigned char>(i * 7919u >> 3));
    const std::string text = "<archetype>not a sound</archetype>";
    struct Case
    {
        const char* name;
        std::vector<std::byte> bytes;
    };
    // The damage ranges from no bytes at all to a header that is complete but followed by no
    // audio. A plain PCM WAV header takes 12 + 24 + 8 = 44 bytes, so the cut at 44 keeps all of it
    // and the cut at 30 ends inside the format chunk.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"noise", noise},
        {"text", std::vector<std::byte>(reinterpret_cast<const std::byte*>(text.data()),
                                        reinterpret_cast<const std::byte*>(text.data() + text.size()))},
        {"wav header without data", std::vector<std::byte>(wav.begin(), wav.begin() + 44)},
        {"wav cut inside its header", std::vector<std::byte>(wav.begin(), wav.begin() + 30)},
        {"ogg cut before its first audio page", std::vector<std::byte>(ogg.begin(), ogg.begin() + 200)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string memoryError;
        EXPECT_FALSE(sound::DecodeSoundMemory(c.bytes, kRate, &memoryError));
        EXPECT_FALSE(memoryError.empty());
        const std::filesystem::path path = temp.Root() / "bad.ogg";
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the decoder opens the file. The name ends in .ogg whatever the contents are.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        std::string fileError;
        EXPECT_FALSE(sound::DecodeSoundFile(path.string(), kRate, &fileError));
        EXPECT_FALSE(fileError.empty());
    }
    std::string missing;
    EXPECT_FALSE(sound::DecodeSoundFile((temp.Root() / "missing.ogg").string(), kRate, &missing));
    EXPECT_FALSE(missing.empty());
}

// Vorbis headers the Vorbis library rejects never reach libsndfile, which would keep a few
// kilobytes of their state for good (a fuzz run ran out of memory on them). Good streams and
// other formats pass the check.
TEST(SoundDecoder, MalformedVorbisHeadersAreRefusedBeforeTheDecoderSeesThem)
{
    const std::filesystem::path broken =
        std::filesystem::path(TOLVARA_SOURCE_DIR) / "tests/audio/data/malformed_vorbis_headers.ogg";
    const std::vector<std::byte> bytes = ReadBytes(broken);
    // An unreadable path would give no bytes, and those are refused too, so the checks below would
    // not be testing the malformed headers.
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(sound::VorbisHeadersReadable(bytes));
    std::string memoryError;
    std::string fileError;
    EXPECT_FALSE(sound::DecodeSoundMemory(bytes, kRate, &memoryError));
    EXPECT_FALSE(sound::DecodeSoundFile(broken.string(), kRate, &fileError));
    // The exact text shows that the header check refused the stream; an error raised later by the
    // decoding library would read differently.
    EXPECT_EQ(memoryError, "the Ogg Vorbis headers are malformed");
    EXPECT_EQ(fileError, memoryError);

    test::TempAssets temp;
    for (const SoundFormat format : {SoundFormat::OggVorbis, SoundFormat::Wav16})
    {
        const std::filesystem::path path = temp.Root() / "good.snd";
        test::WriteSoundFile(path, format, kRate, 2, test::Sines({440, 660}, kRate, 0.2, 0.5f));
        const std::vector<std::byte> good = ReadBytes(path);
        // A true answer means that no malformed Vorbis header was found, not that the data is
        // Vorbis: the WAV file has to pass as well.
        EXPECT_TRUE(sound::VorbisHeadersReadable(good));
        EXPECT_TRUE(sound::DecodeSoundMemory(good, kRate, nullptr));
    }
}

TEST(SoundDecoder, NonFiniteSamplesBecomeSilence)
{
    test::TempAssets temp;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::filesystem::path path = temp.Root() / "bad-values.wav";
    // The file already has the output rate, so five mono frames become exactly ten stereo samples.
    // The NaN and both infinities turn into zeros, and their finite neighbours stay unchanged.
    test::WriteSoundFile(path, SoundFormat::WavFloat, kRate, 1, {0.25f, nan, inf, -inf, 0.5f});
    const auto data = sound::DecodeSoundFile(path.string(), kRate, nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->samples, (std::vector<float>{0.25f, 0.25f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f}));
}

TEST(Resampler, KeepsAudibleTonesAndRemovesWhatTheTargetRateCannotCarry)
{
    struct Case
    {
        const char* name;
        int fromRate;
        double frequency;
        double expectedRms; // of a 0.5 amplitude tone
    };
    // At 48000 the highest frequency that can be carried is 24000 Hz. The 18000 Hz tone must
    // therefore keep its level, while the 30000 Hz one has to be filtered out.
    const std::vector<Case> cases = {
        {"upsampled tone", 22050, 1000, 0.5 / std::sqrt(2.0)},
        {"downsampled tone", 96000, 1000, 0.5 / std::sqrt(2.0)},
        {"rate sharing no divisor with the output", 37831, 1000, 0.5 / std::sqrt(2.0)},
        {"tone near the new limit", 96000, 18000, 0.5 / std::sqrt(2.0)},
        // A linear interpolator would fold this to an audible 18 kHz at nearly full level.
        {"tone above the new limit", 96000, 30000, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<float> in = test::Sines({c.frequency, c.frequency}, c.fromRate, 0.25, 0.5f);
        const std::vector<float> out = sound::ResampleStereo(in, c.fromRate, kRate);
        const size_t inFrames = in.size() / 2;
        // The output length is inFrames * 48000 / fromRate rounded up, which adding fromRate - 1
        // does in integers. For example, 5512 frames at 22050 come to 11998.9 and give 11999.
        ASSERT_EQ(out.size() / 2, (inFrames * kRate + c.fromRate - 1) / c.fromRate);
        const size_t frames = out.size() / 2;
        // Measures the middle half, away from the ends where the filter runs past the input. The
        // removed tone leaves nothing to take a pitch from, so its frequency is not checked.
        EXPECT_NEAR(test::Rms(out, 0, frames / 4, frames * 3 / 4), c.expectedRms, 0.01);
        if (c.expectedRms > 0)
            EXPECT_NEAR(test::Frequency(out, 1, frames / 4, frames * 3 / 4, kRate), c.frequency,
                        0.01 * c.frequency);
    }
}
} // namespace

namespace
{
TEST(Resampler, MonoResampledAloneGivesTheBitsOfEitherSideOfItsStereoCopy)
{
    // Exact phase tables (22050, 44100, 96000) and an interpolated one (37003 shares little with 48000).
    for (const int rate : {22050, 44100, 96000, 37003, 8000})
    {
        SCOPED_TRACE(rate);
        std::vector<float> mono = test::Sines({523.25}, rate, 0.05, 0.7f);
        mono[3] = -1.0f; // a step, so the filter's every tap matters
        std::vector<float> stereo;
        for (const float sample : mono)
            stereo.insert(stereo.end(), 2, sample);
        const std::vector<float> alone = sound::ResampleMono(mono, rate, kRate);
        const std::vector<float> doubled = sound::ResampleStereo(stereo, rate, kRate);
        // Has to hold before the loop, which reads two stereo samples for each mono one.
        ASSERT_EQ(doubled.size(), alone.size() * 2);
        for (size_t i = 0; i < alone.size(); ++i)
        {
            // Comparing the bit patterns is stricter than ==, which would accept 0.0 for -0.0. The
            // mono path must therefore do the same arithmetic in the same order as the stereo one,
            // and a change to either has to be made in both.
            ASSERT_EQ(std::bit_cast<uint32_t>(alone[i]), std::bit_cast<uint32_t>(doubled[2 * i])) << i;
            ASSERT_EQ(std::bit_cast<uint32_t>(alone[i]), std::bit_cast<uint32_t>(doubled[2 * i + 1])) << i;
        }
    }
}
} // namespace
