/*
 * Builds interleaved sine signals, stores them as sound files through libsndfile, and measures
 * stereo signals by peak, level and pitch. Samples stay interleaved floats from generator to
 * writer. The three measures index with a fixed stride of two, so they take stereo only, and they
 * don't check the frame range they are given.
 */
#include "audio/TestSounds.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>

namespace test
{
namespace
{
// A value outside the enum leaves the switch and gives 0, which names no libsndfile format.
int SndfileFormat(SoundFormat format)
{
    switch (format)
    {
    case SoundFormat::WavFloat:
        return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case SoundFormat::Wav16:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case SoundFormat::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case SoundFormat::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case SoundFormat::Mp3:
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}
} // namespace

std::vector<float> Sines(const std::vector<double>& frequencies, int rate, double seconds, float amplitude)
{
    // Rounded, so that a product just under a whole number doesn't lose a frame: 0.5 s at 44100 Hz
    // is 22050 frames.
    const size_t frames = static_cast<size_t>(std::llround(seconds * rate));
    std::vector<float> samples;
    samples.reserve(frames * frequencies.size());
    for (size_t i = 0; i < frames; ++i)
        for (double frequency : frequencies)
            samples.push_back(amplitude *
                              static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / rate)));
    return samples;
}

void WriteSoundFile(const std::filesystem::path& path, SoundFormat format, int rate, int channels,
                    const std::vector<float>& samples)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SndfileFormat(format);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // A failed assertion returns from this function only; the caller goes on.
    ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    // libsndfile counts frames here, not samples: 8 stereo samples are 4 frames.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    EXPECT_EQ(sf_writef_float(file, samples.data(), frames), frames);
    sf_close(file);
}

double Peak(const std::vector<float>& stereo, int channel, size_t begin, size_t end)
{
    double peak = 0.0;
    for (size_t f = begin; f < end; ++f)
        peak = std::max(peak, static_cast<double>(std::abs(stereo[f * 2 + channel])));
    return peak;
}

double Rms(const std::vector<float>& stereo, int channel, size_t begin, size_t end)
{
    double sum = 0.0;
    for (size_t f = begin; f < end; ++f)
        sum += static_cast<double>(stereo[f * 2 + channel]) * stereo[f * 2 + channel];
    // The range must not be empty, as its length is the divisor. Whole cycles of amplitude 0.5
    // give about 0.354.
    return std::sqrt(sum / static_cast<double>(end - begin));
}

// A sine changes sign twice a cycle, so 882 changes in 44100 frames at 44100 Hz give 441 Hz. Over
// 4410 frames one change is already worth 5 Hz.
double Frequency(const std::vector<float>& stereo, int channel, size_t begin, size_t end, int rate)
{
    int changes = 0;
    for (size_t f = begin + 1; f < end; ++f)
        if ((stereo[(f - 1) * 2 + channel] < 0.0f) != (stereo[f * 2 + channel] < 0.0f))
            ++changes;
    return changes / 2.0 * rate / static_cast<double>(end - begin);
}
} // namespace test
