/*
 * Reads a sound file whole through libsndfile into floats, sizing the buffer as frames times
 * channels because one frame holds a sample for each channel.
 */
#include "support/SoundFile.h"

#include <gtest/gtest.h>
#include <sndfile.h>

namespace test
{
DecodedSound DecodeSoundFile(const std::filesystem::path& file)
{
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.string().c_str(), SFM_READ, &info);
    EXPECT_NE(sound, nullptr) << file;
    // EXPECT_NE only records the failure, so a null handle has to be stopped here.
    if (!sound)
        return {};
    DecodedSound decoded;
    decoded.rate = info.samplerate;
    decoded.channels = info.channels;
    decoded.samples.resize(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(sound, decoded.samples.data(), info.frames);
    sf_close(sound);
    return decoded;
}
} // namespace test
