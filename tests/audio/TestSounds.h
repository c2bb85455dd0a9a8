#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace test
{
enum class SoundFormat
{
    WavFloat,
    Wav16,
    OggVorbis,
    Flac,
    Mp3,
};

// `seconds` of a sine wave, interleaved: channel c has frequency `frequencies[c]`.
std::vector<float> Sines(const std::vector<double>& frequencies, int rate, double seconds, float amplitude);

// Writes interleaved samples of `channels` channels as a sound file.
void WriteSoundFile(const std::filesystem::path& path, SoundFormat format, int rate, int channels,
                    const std::vector<float>& samples);

// Measures over frames [begin, end) of one channel of interleaved stereo.
double Peak(const std::vector<float>& stereo, int channel, size_t begin, size_t end);
double Rms(const std::vector<float>& stereo, int channel, size_t begin, size_t end);
// Frequency estimated from the sign changes.
double Frequency(const std::vector<float>& stereo, int channel, size_t begin, size_t end, int rate);
} // namespace test
