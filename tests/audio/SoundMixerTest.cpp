/*
 * Plays sounds whose samples are not decoded yet and checks what the mixer puts out meanwhile. A
 * SoundLoad is shared between the mixer and the test, which settles it by hand at a chosen point
 * between two mixes. A waiting channel counts as playing and gives silence; after that it starts
 * at its first frame, is freed by a failed decode, or is stopped.
 */
#include "audio/SoundMixer.h"

#include "audio/TestSounds.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
constexpr int kRate = 48000;

std::vector<float> Mixed(sound::Mixer& mixer, int frames)
{
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

// What a device hears when a sound is played before its decode has finished.
TEST(MixerPendingSound, HoldsSilentAtItsStartUntilDecodedThenPlaysFromTheFirstFrame)
{
    test::TempAssets temp;
    const std::filesystem::path path = temp.Root() / "tone.wav";
    // This makes 480 frames, or 960 stereo floats, which covers the 512 compared below.
    test::WriteSoundFile(path, test::SoundFormat::WavFloat, kRate, 1, test::Sines({700}, kRate, 0.01, 0.5f));
    auto load = std::make_shared<sound::SoundLoad>(path.string(), kRate);
    sound::Mixer mixer(4);
    const sound::ChannelId id = mixer.StartPending(load, 0, false);

    EXPECT_EQ(Mixed(mixer, 256), std::vector<float>(512, 0.0f));
    EXPECT_TRUE(mixer.IsPlaying(id)) << "waiting for its samples is playing";
    ASSERT_TRUE(load->Claim());
    load->Run();
    ASSERT_TRUE(load->Data());
    const std::vector<float>& samples = load->Data()->samples;
    EXPECT_EQ(Mixed(mixer, 256), std::vector<float>(samples.begin(), samples.begin() + 512))
        << "from its first frame, not 256 frames in";
}

TEST(MixerPendingSound, FailedDecodeFreesTheChannelAndStopWorksWhileWaiting)
{
    test::TempAssets temp;
    const std::filesystem::path garbage = temp.Root() / "garbage.wav";
    std::ofstream(garbage) << "not a sound";
    auto failing = std::make_shared<sound::SoundLoad>(garbage.string(), kRate);
    auto waiting = std::make_shared<sound::SoundLoad>(garbage.string(), kRate);
    sound::Mixer mixer(2);
    const sound::ChannelId failed = mixer.StartPending(failing, -1, false);
    const sound::ChannelId stopped = mixer.StartPending(waiting, 0, false);
    // This load settles without data, and one mix follows before its channel is checked. The other
    // load stays unsettled, so Stop meets a channel that is still waiting.
    failing->Finish();
    Mixed(mixer, 16);
    EXPECT_FALSE(mixer.IsPlaying(failed));
    EXPECT_TRUE(mixer.Stop(stopped));
    EXPECT_FALSE(mixer.IsPlaying(stopped));
}
} // namespace
