/*
 * Builds and tears down the state for audio tests and provides their helpers. Samples are written
 * to a temporary folder, loaded by the resource manager and attached to a component, and the
 * rendered stereo output can then be compared with them. The helpers rely on SetUp having created
 * the asset folder and the sound system.
 */
#include "audio/AudioWorld.h"

#include "audio/SoundBackend.h"
#include "audio/SoundSys.h"
#include "audio/TestSounds.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "platform/Clock.h"
#include "resources/ResourceManager.h"

#include <filesystem>

namespace test
{
// Counting from i + 1 keeps the first sample above zero and so distinct from silence: Ramp(10)
// runs 0.05, 0.1 and on to 0.5.
std::vector<float> Ramp(int frames, float top)
{
    std::vector<float> ramp(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        ramp[static_cast<size_t>(i)] = top * static_cast<float>(i + 1) / static_cast<float>(frames);
    return ramp;
}

void AudioWorld::SetUp()
{
    ResetEngineState();
    m_assets = std::make_unique<TempAssets>();
    g_headless = true;
    platform::UseVirtualClock(0.1);
    FactorySys::Instance();
    ASSERT_TRUE(SoundSys::Instance()->m_ready);
}

void AudioWorld::TearDown()
{
    ResetEngineState();
    m_assets.reset();
}

void AudioWorld::LoadSound(const std::string& name, const std::vector<float>& mono)
{
    const std::filesystem::path folder = m_assets->Root() / "Sounds";
    std::filesystem::create_directories(folder);
    WriteSoundFile(folder / (name + ".wav"), SoundFormat::WavFloat, kRate, 1, mono);
    ResourceManager::Instance()->LoadDirectory(ResourceKind::Audio, folder.string());
}

AudioComponent* AudioWorld::SpawnAudio(const std::string& name)
{
    Entity* entity = FactorySys::Instance()->CreateEntity(name);
    EXPECT_EQ(entity->AddComponent(AudioComponent::kTypeName), Entity::kAdded);
    return entity->GetComponent<AudioComponent>();
}

SoundChannel& AudioWorld::AddSound(AudioComponent& audio, const std::vector<float>& mono)
{
    // A new number for each call, since a repeated name would keep its first sound.
    const std::string name = "sound" + std::to_string(m_files++);
    LoadSound(name, mono);
    audio.AddSound(name);
    EXPECT_NE(audio.m_sounds.back(), nullptr) << name;
    return *audio.m_channels.back();
}

std::vector<float> AudioWorld::Render(int frames)
{
    // The 123 filler makes a sample that the mixer leaves unwritten show up in a comparison.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);
    EXPECT_EQ(SoundSys::Instance()->m_system->render(out.data(), frames), sound::Result::Ok);
    return out;
}

bool AudioWorld::Continues(const std::vector<float>& out, const std::vector<float>& mono, size_t begin,
                           float gain)
{
    for (size_t f = 0; f < out.size() / 2; ++f)
    {
        // With 10 source frames and begin 8, output frames 0 and 1 must equal samples 8 and 9, and
        // later ones 0.
        const float expected = begin + f < mono.size() ? mono[begin + f] * gain : 0.0f;
        if (out[f * 2] != expected || out[f * 2 + 1] != expected)
            return false;
    }
    return true;
}
} // namespace test
