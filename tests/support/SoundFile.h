#pragma once

#include <filesystem>
#include <vector>

namespace test
{
// A sound file decoded whole: interleaved samples, as libsndfile reads them.
struct DecodedSound
{
    std::vector<float> samples;
    int rate = 0;
    int channels = 0;
    double Seconds() const { return rate && channels ? double(samples.size()) / channels / rate : 0.0; }
};

// Empty (and a test failure naming the file) when it cannot be read.
DecodedSound DecodeSoundFile(const std::filesystem::path& file);
} // namespace test
