#pragma once

#include "audio/AudioComponent.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace test
{
// A headless process state (null sound output, 0.1 s virtual frames) with the factory and the
// sound system, and helpers that give entities audio components with sounds written on the fly.
class AudioWorld : public ::testing::Test
{
protected:
    static constexpr int kRate = 48000;

    void SetUp() override;
    void TearDown() override;

    // Writes `mono` samples at the output rate as the sound file `name` and registers it with the
    // resource manager under that name (a name already registered keeps its first sound).
    void LoadSound(const std::string& name, const std::vector<float>& mono);
    // An attached entity in the factory's list holding an audio component.
    AudioComponent* SpawnAudio(const std::string& name = "Speaker");
    // Appends an entry to `audio` holding a new sound made from `mono`; returns its record.
    SoundChannel& AddSound(AudioComponent& audio, const std::vector<float>& mono);
    // Mixes the next `frames` frames of the sound system's output (interleaved stereo).
    std::vector<float> Render(int frames);
    // True when `out` is `mono` heard from frame `begin` on at `gain`, and silence past its end.
    static bool Continues(const std::vector<float>& out, const std::vector<float>& mono, size_t begin,
                          float gain = 1.0f);

    std::unique_ptr<TempAssets> m_assets;
    int m_files = 0;
};

// `frames` rising values up to `top`, so every output frame tells which source frame it came from.
std::vector<float> Ramp(int frames, float top = 0.5f);
} // namespace test
