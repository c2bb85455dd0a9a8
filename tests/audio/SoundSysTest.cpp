/*
 * Checks the sound system through its records (stored volume, fade state) and through the samples
 * it renders. Most tests spawn an audio component, add ramps as sounds, start the selected one
 * with Play, and compare Render's output with the ramp at a given frame and gain. Because a ramp's
 * samples tell its position, one comparison shows both where a sound is and how loud it is. Render
 * moves the playing sounds on, while Update applies fades, distance and mute, so the order and the
 * frame counts of these calls matter. The last test works without the fixture, since it needs a
 * system that found no device.
 */
#include "audio/SoundSys.h"

#include "audio/AudioComponent.h"
#include "audio/AudioWorld.h"
#include "audio/SoundBackend.h"
#include "audio/TestSounds.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "resources/AudioResource.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using test::Ramp;

class SoundSysTest : public test::AudioWorld
{
protected:
    SoundSys* Sound() const { return SoundSys::Instance(); }
};

TEST_F(SoundSysTest, FadesStepOncePerFrameWhateverTheFrameTimeAndEndPastTheirBound)
{
    struct Case
    {
        const char* name;
        // 1 rises, 2 falls, 0 is no fade; another value, such as -1, is treated as falling.
        int32_t fadeState;
        // The rate is signed and added as it is, so a falling fade needs a negative one.
        float start, rate, volumeMin, volumeMax;
        std::vector<float> volumes; // after each frame
        std::vector<int32_t> states;
    };
    // A fade ends on the frame that would pass the bound, not on the one that reaches it. Rising:
    // 0.5 + 0.25 = 0.75, then 1.0 with the state still 1, then 1.25 is cut to 1.0 and the state
    // becomes 0. The third case goes 1.0, 0.5, then 0.0, which is below its minimum, so it is held
    // at 0.2 and ends a frame sooner.
    const Case cases[] = {
        {"rising ends on the third frame", 1, 0.5f, 0.25f, 0.0f, 1.0f, {0.75f, 1.0f, 1.0f}, {1, 1, 0}},
        {"falling ends on the third frame", 2, 0.5f, -0.25f, 0.0f, 1.0f, {0.25f, 0.0f, 0.0f}, {2, 2, 0}},
        {"any other state falls", -1, 1.0f, -0.5f, 0.2f, 1.0f, {0.5f, 0.2f, 0.2f}, {-1, 0, 0}},
        {"no fade", 0, 0.5f, 0.25f, 0.0f, 1.0f, {0.5f, 0.5f}, {0, 0}},
    };
    AudioComponent* audio = SpawnAudio();
    // The case names serve as sound names too; nothing is played here, since a fade works on the
    // record alone.
    for (const Case& c : cases)
        audio->AddSound(c.name);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SoundChannel& record = *audio->m_channels[i];
        record.fadeState = cases[i].fadeState;
        record.volume = cases[i].start;
        record.rate = cases[i].rate;
        record.volumeMin = cases[i].volumeMin;
        record.volumeMax = cases[i].volumeMax;
    }
    for (size_t frame = 0; frame < 3; ++frame)
    {
        // The middle frame claims ten seconds and the others a millisecond, yet the expected steps
        // are equal: the rate counts per Update, not per second.
        Sound()->Update(frame == 1 ? 10.0 : 0.001);
        for (size_t i = 0; i < std::size(cases); ++i)
        {
            const Case& c = cases[i];
            // The case without a fade lists two frames only.
            if (frame >= c.volumes.size())
                continue;
            SCOPED_TRACE(std::string(c.name) + ", frame " + std::to_string(frame + 1));
            EXPECT_EQ(audio->m_channels[i]->volume, c.volumes[frame]);
            EXPECT_EQ(audio->m_channels[i]->fadeState, c.states[frame]);
        }
    }
}

TEST_F(SoundSysTest, FadeChangesOnlyTheStoredVolumeUntilTheSoundIsPlayedOrAttenuated)
{
    const std::vector<float> ramp = Ramp(400);
    AudioComponent* audio = SpawnAudio();
    SoundChannel& record = AddSound(*audio, ramp);
    Sound()->Play(audio, 0);
    record.fadeState = 2;
    record.rate = -0.5f;
    Sound()->Update(0.1);
    EXPECT_EQ(record.volume, 0.5f);
    // The record already says 0.5, but the channel still plays at the gain it was started with.
    EXPECT_TRUE(Continues(Render(100), ramp, 0, 1.0f));
}

TEST_F(SoundSysTest, VolumeFollowsTheDistanceBetweenItsBounds)
{
    struct Case
    {
        float distanceMin, distanceMax, volumeMin, volumeMax, distance, volume;
    };
    // Between the distance bounds the volume falls in a straight line from volumeMax to volumeMin:
    // 40 is half way from 20 to 60, so 0.6 - 0.5 * 0.4 = 0.4. With equal or reversed bounds there
    // is no slope to divide by: up to distanceMin the volume is the maximum (30 with a minimum of
    // 50), beyond it the minimum (60).
    const Case cases[] = {
        {0, 100, 0, 1, 0, 1.0f},   {0, 100, 0, 1, 25, 0.75f},   {0, 100, 0, 1, 100, 0.0f},
        {0, 100, 0, 1, 150, 0.0f}, {0, 100, 0, 1, -5, 1.0f},    {20, 60, 0.2f, 0.6f, 40, 0.4f},
        {10, 10, 0, 1, 10, 1.0f},  {10, 10, 0, 1, 10.5f, 0.0f}, {50, 10, 0, 1, 30, 1.0f},
        {50, 10, 0, 1, 60, 0.0f},
    };
    for (const Case& c : cases)
    {
        SoundChannel record;
        record.distanceMin = c.distanceMin;
        record.distanceMax = c.distanceMax;
        record.volumeMin = c.volumeMin;
        record.volumeMax = c.volumeMax;
        EXPECT_FLOAT_EQ(record.VolumeAtDistance(c.distance), c.volume)
            << c.distance << " in [" << c.distanceMin << ", " << c.distanceMax << "]";
    }
}

TEST_F(SoundSysTest, AttenuationFollowsTheActiveCameraAndStopsWhilePaused)
{
    Entity* viewer = FactorySys::Instance()->CreateEntity("Viewer");
    viewer->AddComponent(TransformComponent::kTypeName);
    ASSERT_EQ(viewer->AddComponent(Camera::kTypeName), Entity::kAdded);
    GraphicsSys::Instance()->SetActiveCamera(viewer->GetComponent<Camera>());
    auto* cameraPosition = viewer->GetComponent<TransformComponent>();

    AudioComponent* audio = SpawnAudio();
    audio->m_owner->AddComponent(TransformComponent::kTypeName);
    audio->m_owner->GetComponent<TransformComponent>()->SetPosition(100, 50, 0);
    const std::vector<float> ramp = Ramp(4000);
    SoundChannel& near = AddSound(*audio, ramp);
    near.affectByDistance = true;
    SoundChannel& fixed = AddSound(*audio, ramp);
    fixed.volume = 0.6f;
    // Play starts the selected entry, here the first, so the output below holds `near` alone;
    // `fixed` is checked by its record.
    Sound()->Play(audio, 0);

    struct Case
    {
        float x, y, z, volume;
    };
    // The source stands at (100, 50, 0). The camera at (115, 70, 0) is 15 and 20 away, a distance
    // of 25, hence 0.75. The third case differs in z alone, so depth counts as well; the fourth is
    // 600 away, far past the range.
    const Case cases[] = {{100, 50, 0, 1.0f}, {115, 70, 0, 0.75f}, {100, 50, 100, 0.0f}, {-500, 50, 0, 0.0f}};
    // Frames rendered so far. The sound runs on at volume 0, so the place in the ramp moves by 100
    // in each case whatever the gain.
    size_t heard = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.volume);
        cameraPosition->SetPosition(c.x, c.y, c.z);
        Sound()->Update(0.1);
        EXPECT_FLOAT_EQ(near.volume, c.volume);
        EXPECT_EQ(fixed.volume, 0.6f);
        EXPECT_TRUE(Continues(Render(100), ramp, heard, near.volume)) << "applied to the channel";
        heard += 100;
    }

    g_paused = true;
    // The camera is put right on the source, which would bring `near` back to 1.0 if attenuation
    // still ran; the last case left it at 0.
    cameraPosition->SetPosition(100, 50, 0);
    fixed.fadeState = 2;
    fixed.rate = -0.25f;
    g_muted = true;
    Sound()->Update(0.1);
    EXPECT_EQ(near.volume, 0.0f) << "no attenuation while paused";
    EXPECT_FLOAT_EQ(fixed.volume, 0.35f) << "fades go on";
    // At volume 0 the silence would prove nothing about mute, so the sound is first turned up.
    near.SetVolume(1.0f);
    EXPECT_TRUE(Continues(Render(100), ramp, heard, 0.0f)) << "and so does mute";
}

TEST_F(SoundSysTest, MuteFollowsTheFlagAndReachesSoundsStartedWhileMuted)
{
    const std::vector<float> ramp = Ramp(300);
    AudioComponent* audio = SpawnAudio();
    AddSound(*audio, ramp);
    SoundChannel& second = AddSound(*audio, ramp);
    Sound()->Play(audio, 0);
    g_muted = true;
    Sound()->Update(0.1);
    EXPECT_TRUE(Continues(Render(100), ramp, 0, 0.0f));

    // Play starts the entry chosen by m_curSound, so the second sound joins the first instead of
    // replacing it.
    audio->m_curSound = 1;
    Sound()->Play(audio, 0);
    EXPECT_TRUE(Continues(Render(100), ramp, 0, 0.0f)) << "a sound started while muted is silent at once";
    g_muted = false;
    Sound()->Update(0.1);
    EXPECT_TRUE(second.IsPlaying());
    const std::vector<float> out = Render(100);
    // Mute does not hold a sound back. The first has run through 200 frames and the second through
    // 100, so the mix is the sum of those two places; the output is interleaved stereo, and f * 2
    // is the left sample.
    for (size_t f = 0; f < 100; ++f)
        ASSERT_EQ(out[f * 2], ramp[200 + f] + ramp[100 + f])
            << "both heard again where they are, frame " << f;
}

TEST_F(SoundSysTest, ScaleVolumesDownThenUpRestoresEveryVolume)
{
    const std::vector<float> ramp = Ramp(400);
    AudioComponent* first = SpawnAudio();
    AudioComponent* second = SpawnAudio();
    SoundChannel& playing = AddSound(*first, ramp);
    first->AddSound("never played");
    second->AddSound("never played");
    // Values above 1 are stored and scaled like the others: 2.5 becomes 0.625 and comes back as
    // 2.5.
    const std::vector<float> volumes = {1.0f, 0.3f, 2.5f};
    std::vector<SoundChannel*> records = {&playing, first->m_channels[1].get(), second->m_channels[0].get()};
    for (size_t i = 0; i < records.size(); ++i)
        records[i]->volume = volumes[i];
    Sound()->Play(first, 0);

    Sound()->ScaleVolumes(true);
    // The exact comparison is sound because a quarter is a power of two: scaling by it and back
    // loses no bits, even for 0.3f.
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i]->volume, volumes[i] * 0.25f);
    EXPECT_TRUE(Continues(Render(100), ramp, 0, 0.25f)) << "applied to the playing channel";

    Sound()->ScaleVolumes(false);
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i]->volume, volumes[i]);
    EXPECT_TRUE(Continues(Render(100), ramp, 100, 1.0f));
}

TEST_F(SoundSysTest, PlayDoesNotRestartAPlayingChannelAndStartsAgainOnceItStopped)
{
    const std::vector<float> ramp = Ramp(100);
    AudioComponent* audio = SpawnAudio();
    SoundChannel& record = AddSound(*audio, ramp);
    record.volume = 0.5f;
    Sound()->Play(audio, 0);
    EXPECT_TRUE(Continues(Render(40), ramp, 0, 0.5f)) << "started at the record's volume";
    Sound()->Play(audio, 0);
    EXPECT_TRUE(Continues(Render(40), ramp, 40, 0.5f)) << "the second Play left it where it was";
    // 40 + 40 + 20 frames use up the ramp of 100 exactly, which is what stops the channel.
    Render(20);
    EXPECT_FALSE(record.IsPlaying());
    Sound()->Play(audio, 0);
    EXPECT_TRUE(record.IsPlaying());
    EXPECT_TRUE(Continues(Render(40), ramp, 0, 0.5f));
}

TEST_F(SoundSysTest, LoopCountOfEachPlayDecidesHowOftenTheSoundRepeats)
{
    const int length = 50;
    AudioComponent* audio = SpawnAudio();
    SoundChannel& record = AddSound(*audio, Ramp(length));
    struct Case
    {
        // Counts the repeats after the first pass, so 2 gives three passes; a negative count, not
        // just -1, repeats without end.
        int loopCount;
        int plays; // 0: still playing after ten lengths
    };
    // In this order, so that no play inherits the loop setting of the one before.
    const Case cases[] = {{-1, 0}, {0, 1}, {2, 3}, {-7, 0}, {0, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.loopCount);
        Sound()->Play(audio, c.loopCount);
        if (c.plays == 0)
        {
            Render(10 * length);
            EXPECT_TRUE(record.IsPlaying());
            // An endless sound has to be stopped here, since Play leaves a playing channel as it
            // is and the next case would not take effect.
            Sound()->StopAll();
            continue;
        }
        // Stops one frame short of the end, for example at 149 of 150 for a count of 2, so that a
        // single further frame decides it.
        Render(c.plays * length - 1);
        EXPECT_TRUE(record.IsPlaying());
        Render(1);
        EXPECT_FALSE(record.IsPlaying());
    }
}

TEST_F(SoundSysTest, PlayWithoutAPlayableSelectionDoesNothing)
{
    AudioComponent* empty = SpawnAudio();
    Sound()->Play(empty, 0);
    Sound()->Play(nullptr, 0);

    AudioComponent* audio = SpawnAudio();
    AddSound(*audio, Ramp(100));
    audio->AddSound("missing sound");
    // Below the list, past its two entries, and an entry whose name has no sound behind it.
    for (int selected : {-1, 2, 1})
    {
        audio->m_curSound = selected;
        Sound()->Play(audio, -1);
    }
    EXPECT_FALSE(audio->m_channels[0]->IsPlaying());
    EXPECT_FALSE(audio->m_channels[1]->IsPlaying());
    EXPECT_TRUE(Continues(Render(100), {}, 0)) << "nothing was started";
}

TEST_F(SoundSysTest, StopAllStopsEverySoundOfEveryComponent)
{
    // These pointers hold while more sounds are added, because a component keeps its channels by
    // unique_ptr.
    std::vector<SoundChannel*> records;
    for (int i = 0; i < 2; ++i)
    {
        AudioComponent* audio = SpawnAudio();
        for (int entry = 0; entry < 2; ++entry)
        {
            records.push_back(&AddSound(*audio, Ramp(100)));
            // Play takes one entry at a time, so each is selected in turn to have both of a
            // component's sounds running.
            audio->m_curSound = entry;
            Sound()->Play(audio, -1);
        }
    }
    Sound()->StopAll();
    for (const SoundChannel* record : records)
        EXPECT_FALSE(record->IsPlaying());
}

TEST_F(SoundSysTest, InitKeepsTheBackEndOfAReadySystem)
{
    // Kept just to compare addresses: a second Init that built a new back end would leave the
    // existing sounds tied to the old one.
    sound::System* system = Sound()->m_system.get();
    AudioComponent* audio = SpawnAudio();
    SoundChannel& record = AddSound(*audio, Ramp(100));
    Sound()->Init();
    EXPECT_EQ(Sound()->m_system.get(), system);
    EXPECT_EQ(Sound()->m_audioComponents.size(), 1u);
    Sound()->Play(audio, 0);
    EXPECT_TRUE(record.IsPlaying()) << "the sound made before Init still plays";
}

TEST_F(SoundSysTest, ResetPlayLeavesWhatANewSystemHoldsButTheSounds)
{
    sound::System* system = Sound()->m_system.get();
    AudioComponent* audio = SpawnAudio();
    SoundChannel& record = AddSound(*audio, Ramp(100));
    Sound()->SetVolumes(0.25f, 0.5f);
    // Looped without end, so that only ResetPlay can be what stops it.
    Sound()->Play(audio, -1);
    ASSERT_TRUE(record.IsPlaying());

    Sound()->ResetPlay();
    EXPECT_FALSE(record.IsPlaying()) << "the channel of the last engine is stopped";
    EXPECT_EQ(Sound()->MusicVolume(), 1.0f);
    EXPECT_EQ(Sound()->EffectsVolume(), 1.0f);
    EXPECT_TRUE(Sound()->m_audioComponents.empty());
    EXPECT_EQ(Sound()->m_system.get(), system) << "the back end and its sounds stay";
}

// Sets an environment variable for the length of a scope; the destructor removes it. The name is
// kept as a bare pointer and must outlive the object, as a string literal does.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) { setenv(name, value, 1); }
    ~ScopedEnvironment() { unsetenv(m_name); }

private:
    const char* m_name;
};

TEST(SoundSysWithoutDevice, StaysOffAndSaysWhy)
{
    test::ResetEngineState();
    test::TempAssets assets;
    // In place before the first call of Instance(), because that call already tries to open the
    // device.
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    g_verbose = true;
    testing::internal::CaptureStdout();
    // Creating the system fails once and the explicit Init fails again, which is why the log must
    // hold the two-line message twice.
    SoundSys* sound = SoundSys::Instance();
    sound->Init();
    const std::string log = testing::internal::GetCapturedStdout();
    const std::string failure = "Sound card not found\nFailed to initialize Sound System\n";
    EXPECT_NE(log.find(failure), std::string::npos) << log;
    EXPECT_NE(log.find(failure, log.find(failure) + 1), std::string::npos) << "Init tried once more\n" << log;

    EXPECT_FALSE(sound->m_ready);
    const std::filesystem::path file = assets.Root() / "tone.wav";
    test::WriteSoundFile(file, test::SoundFormat::WavFloat, 48000, 1, std::vector<float>(100, 0.5f));
    // The file itself is valid, so the null sound comes from the system being off.
    EXPECT_EQ(AudioResource("tone", file.string()).m_sound, nullptr);
    AudioComponent audio;
    audio.m_channels.push_back(std::make_unique<SoundChannel>());
    audio.m_channels.back()->fadeState = SoundChannel::kFadeRising;
    audio.m_channels.back()->rate = 0.25f;
    // Room above 1.0: with a maximum of 1.0 a fade that wrongly ran would be cut back and go
    // unnoticed. Here it would give 1.25 and, after scaling, 0.3125 instead of 0.25.
    audio.m_channels.back()->volumeMax = 2.0f;
    sound->m_audioComponents.Add(0, &audio);
    sound->Update(0.1);
    sound->Play(&audio, 0);
    sound->ScaleVolumes(true);
    EXPECT_EQ(audio.m_channels.back()->volume, 0.25f) << "no fade ran; ducking is plain arithmetic";
    // Resets while `audio` is still alive, as the system was handed its address above.
    test::ResetEngineState();
}
} // namespace
