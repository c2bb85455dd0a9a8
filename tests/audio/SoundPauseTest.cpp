// The pause menu's hold on every sound, and the music and effects volumes.
#include "audio/AudioComponent.h"
#include "audio/AudioWorld.h"
#include "audio/SoundSys.h"
#include "audio/TestSounds.h"
#include "scripts/AudioPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using test::Ramp;

// Tests on the rendered output rather than on flags alone: after a hold, the samples must take up
// the ramp at the exact frame where they broke off.
class SoundPauseTest : public test::AudioWorld
{
protected:
    SoundSys* Sound() const { return SoundSys::Instance(); }

    static bool Silent(const std::vector<float>& out)
    {
        return std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; });
    }
};

TEST_F(SoundPauseTest, PauseAllHoldsThePlayingSoundsAndResumeAllGoesOnWhereTheyStopped)
{
    const std::vector<float> ramp = Ramp(1000);
    AudioComponent* music = SpawnAudio();
    SoundChannel& held = AddSound(*music, ramp);
    Sound()->Play(music, 0);
    AudioComponent* other = SpawnAudio();
    SoundChannel& pausedBefore = AddSound(*other, Ramp(1000));
    Sound()->Play(other, 0);
    // Paused directly on its channel before PauseAll runs, so ResumeAll must be able to tell this
    // hold from its own.
    pausedBefore.channel.setPaused(true);
    ASSERT_TRUE(Continues(Render(100), ramp, 0));

    Sound()->PauseAll();
    EXPECT_TRUE(held.IsPaused());
    EXPECT_TRUE(held.IsPlaying()) << "a paused sound keeps its place";
    EXPECT_TRUE(Silent(Render(100)));

    // A sound started while paused (a menu button's) plays and is not touched by ResumeAll.
    AudioComponent* button = SpawnAudio();
    const std::vector<float> click = Ramp(50);
    SoundChannel& clickRecord = AddSound(*button, click);
    Sound()->Play(button, 0);
    EXPECT_TRUE(Continues(Render(50), click, 0));

    Sound()->ResumeAll();
    EXPECT_FALSE(held.IsPaused());
    EXPECT_TRUE(pausedBefore.IsPaused()) << "paused for another reason: stays paused";
    EXPECT_FALSE(clickRecord.IsPaused());
    // The ramp goes on at frame 100: 100 frames were heard before the hold, and the 100 silent and
    // 50 click frames rendered during it do not move the held sound.
    EXPECT_TRUE(Continues(Render(100), ramp, 100));
    // A second resume has nothing left to resume.
    pausedBefore.channel.setPaused(true);
    Sound()->ResumeAll();
    EXPECT_TRUE(pausedBefore.IsPaused());
}

TEST_F(SoundPauseTest, MusicAndEffectsVolumesScaleTheirOwnSoundsOnly)
{
    const std::vector<float> ramp = Ramp(1000);
    AudioComponent* music = SpawnAudio("Music");
    // The AudioPlayer on the owner is what puts this sound under the music volume; the "Effect"
    // entity below has none and follows the effects volume.
    ASSERT_EQ(music->m_owner->AddComponent(AudioPlayer::kTypeName), Entity::kAdded);
    SoundChannel& musicRecord = AddSound(*music, ramp);
    musicRecord.volume = 0.8f;
    Sound()->Play(music, 0);

    Sound()->SetVolumes(0.5f, 0.0f);
    Sound()->Update(0.1);
    EXPECT_EQ(musicRecord.volume, 0.8f) << "the record keeps its own volume";
    // The gain heard is the record's volume times the music volume: 0.8 * 0.5 = 0.4.
    EXPECT_TRUE(Continues(Render(100), ramp, 0, 0.4f));

    AudioComponent* effect = SpawnAudio("Effect");
    AddSound(*effect, Ramp(100));
    Sound()->Play(effect, 0);
    // The music would still be heard at 0.4 and hide whether the effect is silent, so it is
    // stopped first.
    music->m_channels[0]->Stop();
    EXPECT_TRUE(Silent(Render(50))) << "effects at 0 from their first frame";

    // Out-of-range gains are held to 0..1; a gain that is not a number gives full volume.
    Sound()->SetVolumes(3.0f, -2.0f);
    EXPECT_EQ(Sound()->MusicVolume(), 1.0f);
    EXPECT_EQ(Sound()->EffectsVolume(), 0.0f);
    Sound()->SetVolumes(std::nanf(""), 0.5f);
    EXPECT_EQ(Sound()->MusicVolume(), 1.0f);
}
} // namespace
