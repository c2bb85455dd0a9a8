#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sound
{
// A whole sound in memory: interleaved stereo float frames at one rate.
struct SoundData
{
    int rate = 0;
    std::vector<float> samples;

    size_t Frames() const { return samples.size() / 2; }
};

// Longest sound accepted, so a corrupt length cannot exhaust memory.
constexpr double kMaxSoundSeconds = 10.0 * 60.0;

// Decodes a sound file (OGG Vorbis, MP3, WAV, FLAC or anything else libsndfile reads) whole, as stereo
// float at `outputRate`. A file that cannot be opened or decodes to nothing gives no data and the
// reason in `error`. Data that ends early keeps what was decoded; non-finite samples become silence.
std::optional<SoundData> DecodeSoundFile(const std::string& path, int outputRate, std::string* error);

// The same for a file image in memory.
std::optional<SoundData> DecodeSoundMemory(std::span<const std::byte> bytes, int outputRate,
                                           std::string* error);
} // namespace sound
