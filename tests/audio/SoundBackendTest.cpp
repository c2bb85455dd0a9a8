/*
 * Drives the sound backend through its public calls and checks what comes out. A test writes sound
 * files into a temporary directory, creates and initialises a system, loads and plays the sounds,
 * then renders stereo frames offline and compares them with the source samples. Where frames
 * cannot be pulled, it steps the virtual clock or waits for the SDL device, then looks at the
 * channel handles or the captured device output. Output type and SDL environment variables have to
 * be chosen before init. Engine flags, the virtual clock and the environment are process-wide, so
 * fixtures, scope guards or a closing reset clear them.
 */
#include "audio/SoundBackend.h"

#include "audio/TestSounds.h"
#include "core/Globals.h"
#include "platform/Clock.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <thread>

namespace
{
using sound::Result;

constexpr int kRate = sound::kOutputRate;

// Rising values, so every output frame tells which source frame it came from.
std::vector<float> Ramp(int frames, float top = 0.5f)
{
    std::vector<float> ramp(frames);
    // Sample i is top * (i + 1) / frames, so the ramp starts above zero and ends on `top`:
    // Ramp(50) runs from 0.01 to 0.5. The nonzero start tells the first source frame apart from
    // silence.
    for (int i = 0; i < frames; ++i)
        ramp[i] = top * static_cast<float>(i + 1) / static_cast<float>(frames);
    return ramp;
}

// The stereo frames a mono source gives from `begin` on, `count` frames, at `gain`.
std::vector<float> Heard(const std::vector<float>& mono, size_t begin, size_t count, float gain = 1.0f)
{
    std::vector<float> stereo;
    // Both sides get the same value. The index is unchecked, so begin + count must not pass the
    // end of `mono`.
    for (size_t i = begin; i < begin + count; ++i)
        stereo.insert(stereo.end(), 2, mono[i] * gain);
    return stereo;
}

std::vector<float> Silence(size_t frames)
{
    return std::vector<float>(frames * 2, 0.0f);
}

// The initializer list holds copies of its parts, so a vector may be joined onto itself, as
// `expected` is in the loop count test.
std::vector<float> Joined(std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> all;
    for (const std::vector<float>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Starts from true, so a call that wrote no answer would read as still playing. The result code is
// dropped: a stale handle returns InvalidHandle but also writes false, which is the answer wanted
// here.
bool IsPlaying(const sound::Channel& channel)
{
    bool playing = true;
    channel.isPlaying(&playing);
    return playing;
}

// Sets an environment variable for the lifetime of the object and then removes it, without putting
// an earlier value back. Declare it before the sound system, so that the system is destroyed while
// the variable is still set.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name)
    {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() { unsetenv(m_name); }

private:
    // Just the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* m_name;
};

// A system on the offline output with sounds written as float WAV files at the output rate, so what
// is rendered can be compared sample for sample.
class OfflineBackend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sound::System_Create(&m_system), Result::Ok);
        // The output has to be picked before init, because an initialised system answers setOutput
        // with Result::Initialized.
        ASSERT_EQ(m_system->setOutput(sound::OutputType::Offline), Result::Ok);
        ASSERT_EQ(m_system->init(ChannelCount(), sound::kInitNormal), Result::Ok);
    }

    // Some tests turn g_verbose on; resetting here keeps that from reaching the next test, even
    // when an assertion ends the body early.
    void TearDown() override { ResetEngineFlags(); }

    // SetUp reads this after construction is complete, so the override in a derived fixture takes
    // effect.
    virtual int ChannelCount() const { return 100; }

    // Each call writes its own numbered file, so several sounds can be loaded side by side. Uses
    // EXPECT because the ASSERT macros need a function returning void; after a failure the caller
    // gets whatever pointer createSound left.
    sound::Sound* Load(const std::vector<float>& mono)
    {
        const std::filesystem::path path = m_temp.Root() / ("sound" + std::to_string(m_files++) + ".wav");
        test::WriteSoundFile(path, test::SoundFormat::WavFloat, kRate, 1, mono);
        sound::Sound* sound = nullptr;
        EXPECT_EQ(m_system->createSound(path.string(), sound::kCreateSample, &sound), Result::Ok);
        return sound;
    }

    sound::Channel Play(sound::Sound* sound, bool paused = false)
    {
        sound::Channel channel;
        EXPECT_EQ(m_system->playSound(sound, paused, &channel), Result::Ok);
        return channel;
    }

    std::vector<float> Render(int frames)
    {
        // 123 lies far outside the clipped range of -1 to 1, so a sample that render fails to
        // write stands out in the comparison instead of passing for silence.
        std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);
        EXPECT_EQ(m_system->render(out.data(), frames), Result::Ok);
        return out;
    }

    // Members are destroyed in reverse order: the system goes first, while the directory its
    // sounds were loaded from still has its owner.
    test::TempAssets m_temp;
    std::unique_ptr<sound::System> m_system;
    int m_files = 0;
};

// With a single slot, a second play has to reuse the place of the first, which is what the stale
// handle and takeover tests need.
class OneChannelBackend : public OfflineBackend
{
protected:
    int ChannelCount() const override { return 1; }
};

TEST_F(OfflineBackend, ToneComesOutAtTheSetVolume)
{
    const float amplitude = 0.4f;
    std::vector<float> tone = test::Sines({1000}, kRate, 0.05, amplitude);
    sound::Sound* sound = Load(tone);
    struct Case
    {
        float volume;
        double peak;
    };
    // Volume scales the 0.4 amplitude: 2.0 gives 0.8, and 4.0 would give 1.6 but is cut at 1.0. A
    // negative volume is accepted and heard as silence.
    const std::vector<Case> cases = {
        {1.0f, 0.4}, {0.5f, 0.2}, {0.0f, 0.0}, {2.0f, 0.8}, {4.0f, 1.0} /* clipped */, {-1.0f, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.volume);
        sound::Channel channel = Play(sound);
        ASSERT_EQ(channel.setVolume(c.volume), Result::Ok);
        const std::vector<float> out = Render(static_cast<int>(tone.size()));
        for (int side = 0; side < 2; ++side)
        {
            EXPECT_NEAR(test::Peak(out, side, 0, tone.size()), c.peak, 1e-4);
            // A silent output has no pitch to measure, so the frequency is checked just for the
            // audible cases.
            if (c.peak > 0)
                EXPECT_NEAR(test::Frequency(out, side, 0, tone.size(), kRate), 1000.0, 20.0);
        }
        // Rendering exactly the length of the tone ends the play, so nothing of this case is mixed
        // into the next one.
        EXPECT_FALSE(IsPlaying(channel));
    }
}

TEST_F(OfflineBackend, PlayingChannelsAddUpAndTheSumIsClipped)
{
    const std::vector<float> ramp = Ramp(40, 0.5f);
    sound::Sound* sound = Load(ramp);
    Play(sound);
    Play(sound);
    // Two ramps peaking at 0.5 add up to exactly 1.0, which is not clipped yet. Doubling a float
    // loses no bits, so the comparison can be exact. This render also finishes both plays.
    EXPECT_EQ(Render(40), Heard(ramp, 0, 40, 2.0f));
    Play(sound);
    Play(sound);
    Play(sound);
    const std::vector<float> out = Render(40);
    // Three plays are mixed now, since the first two have ended. The first frame is 3 * 0.0125 =
    // 0.0375, while the last would be 1.5 and is clipped to 1.0.
    EXPECT_FLOAT_EQ(out[0], 3 * ramp[0]);
    EXPECT_EQ(out.back(), 1.0f);
}

// The loop count is the number of repeats after the first pass, so a count of 2 gives three
// passes. It has an effect just in the looping mode, and -1 repeats until the channel is stopped.
TEST_F(OfflineBackend, LoopCountSetsHowManyTimesTheSoundPlays)
{
    const int length = 50;
    const std::vector<float> ramp = Ramp(length);
    struct Case
    {
        const char* name;
        sound::Mode mode;
        int loopCount;
        int plays; // -1: still going after the render
    };
    const std::vector<Case> cases = {
        {"loop count 2 plays three times", sound::kLoopNormal, 2, 3},
        {"loop count 0 plays once", sound::kLoopNormal, 0, 1},
        {"loop off ignores the count", sound::kLoopOff, 5, 1},
        {"loop count -1 never ends", sound::kLoopNormal, -1, -1},
    };
    // Long enough for the longest finite case to end with silence behind it: three passes of 50
    // frames fill 150 of the 300 frames, and the other 150 must be zero.
    const int rendered = 6 * length;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sound::Sound* sound = Load(ramp);
        ASSERT_EQ(sound->setMode(c.mode), Result::Ok);
        ASSERT_EQ(sound->setLoopCount(c.loopCount), Result::Ok);
        sound::Channel channel = Play(sound);
        const std::vector<float> out = Render(rendered);
        // The endless case has to fill the whole render, so 300 / 50 = 6 passes are expected and
        // the silent part shrinks to nothing.
        const int plays = c.plays < 0 ? rendered / length : c.plays;
        std::vector<float> expected;
        for (int p = 0; p < plays; ++p)
            expected = Joined({expected, Heard(ramp, 0, length)});
        expected = Joined({expected, Silence(rendered - plays * length)});
        EXPECT_EQ(out, expected);
        EXPECT_EQ(IsPlaying(channel), c.plays < 0);
        // Ends a play that is still looping so it cannot be mixed into a later case. For plays
        // that have already finished the handle is stale and the refusal is ignored.
        channel.stop();
    }
}

// A play takes the mode and loop count from the sound when it starts. Switching looping off
// afterwards leaves the running channel with its two passes of 30 frames; the next play makes one
// pass, although the sound's count is still 1.
TEST_F(OfflineBackend, ModeAndCountApplyFromTheNextPlayOn)
{
    const std::vector<float> ramp = Ramp(30);
    sound::Sound* sound = Load(ramp);
    sound->setMode(sound::kLoopNormal);
    sound->setLoopCount(1);
    sound::Channel looping = Play(sound);
    sound->setMode(sound::kLoopOff);
    EXPECT_EQ(Render(60), Joined({Heard(ramp, 0, 30), Heard(ramp, 0, 30)}));
    EXPECT_FALSE(IsPlaying(looping));
    Play(sound);
    EXPECT_EQ(Render(60), Joined({Heard(ramp, 0, 30), Silence(30)}));
}

TEST_F(OfflineBackend, PauseKeepsThePosition)
{
    const std::vector<float> ramp = Ramp(200);
    sound::Sound* sound = Load(ramp);
    sound::Channel channel = Play(sound);
    EXPECT_EQ(Render(50), Heard(ramp, 0, 50));
    ASSERT_EQ(channel.setPaused(true), Result::Ok);
    EXPECT_EQ(Render(70), Silence(70));
    bool paused = false;
    EXPECT_EQ(channel.getPaused(&paused), Result::Ok);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(IsPlaying(channel)) << "a paused channel still counts as playing";
    channel.setPaused(false);
    // The 70 silent frames did not move the position: 50 frames were heard before the pause, so
    // playback goes on at source frame 50.
    EXPECT_EQ(Render(10), Heard(ramp, 50, 10));

    sound::Channel startedPaused = Play(sound, true);
    // The first channel has used 60 of its 200 frames, so this render takes it exactly to its end.
    // The following render therefore contains just the second channel, which starts from frame 0
    // because it was created paused.
    EXPECT_EQ(Render(140), Heard(ramp, 60, 140)) << "only the first channel is heard";
    startedPaused.setPaused(false);
    EXPECT_EQ(Render(5), Heard(ramp, 0, 5));
}

TEST_F(OfflineBackend, MuteSilencesWithoutChangingTheVolume)
{
    const std::vector<float> ramp = Ramp(300);
    sound::Sound* sound = Load(ramp);
    sound::Channel channel = Play(sound);
    channel.setVolume(0.5f);
    EXPECT_EQ(Render(100), Heard(ramp, 0, 100, 0.5f));
    ASSERT_EQ(channel.setMute(true), Result::Ok);
    EXPECT_EQ(Render(100), Silence(100));
    EXPECT_TRUE(IsPlaying(channel));
    channel.setMute(false);
    // Unlike a pause, a mute lets the position advance: 100 audible and 100 muted frames put the
    // channel at source frame 200 when it is heard again.
    EXPECT_EQ(Render(10), Heard(ramp, 200, 10, 0.5f)) << "a muted channel keeps running at its volume";
}

// Every call on `channel` is refused and leaves whatever now plays as it was.
void ExpectStale(sound::Channel channel)
{
    // Set to true before each query, so reading false proves that the refused call wrote the
    // answer itself.
    bool answer = true;
    EXPECT_EQ(channel.isPlaying(&answer), Result::InvalidHandle);
    EXPECT_FALSE(answer);
    answer = true;
    EXPECT_EQ(channel.getPaused(&answer), Result::InvalidHandle);
    EXPECT_FALSE(answer);
    // Any of these calls would silence or end a play it reached by mistake, so a caller that
    // renders the current channel afterwards would notice.
    EXPECT_EQ(channel.setVolume(0.0f), Result::InvalidHandle);
    EXPECT_EQ(channel.setMute(true), Result::InvalidHandle);
    EXPECT_EQ(channel.setPaused(true), Result::InvalidHandle);
    EXPECT_EQ(channel.stop(), Result::InvalidHandle);
}

TEST_F(OneChannelBackend, FinishedAndStoppedChannelsStayStaleWhenTheirSlotIsReused)
{
    const std::vector<float> shortRamp = Ramp(20);
    const std::vector<float> longRamp = Ramp(400);
    sound::Sound* shortSound = Load(shortRamp);
    sound::Sound* longSound = Load(longRamp);

    sound::Channel finished = Play(shortSound);
    // 30 frames run past the 20 of the short sound, so the play ends by itself inside the render.
    Render(30);
    ExpectStale(finished);

    sound::Channel stopped = Play(longSound);
    ASSERT_EQ(stopped.stop(), Result::Ok);
    ExpectStale(stopped);
    EXPECT_EQ(Render(10), Silence(10));

    // The only slot now carries a new play; the old handles must not reach it.
    sound::Channel current = Play(longSound);
    ExpectStale(finished);
    ExpectStale(stopped);
    EXPECT_TRUE(IsPlaying(current));
    EXPECT_EQ(Render(10), Heard(longRamp, 0, 10));

    sound::Channel copy = current;
    // A channel is a small handle and not the play itself, so stopping through the copy also ends
    // the play for `current`.
    copy.stop();
    EXPECT_FALSE(IsPlaying(current)) << "copies of a handle name the same play";
}

TEST_F(OneChannelBackend, AllChannelsBusyTakesOverTheOldestPlay)
{
    const std::vector<float> ramp = Ramp(100);
    sound::Sound* sound = Load(ramp);
    sound::Channel first = Play(sound);
    Render(10);
    // The only slot is still busy after 10 of 100 frames. The new play succeeds and starts from
    // its first frame, and the handle of the displaced play turns stale.
    sound::Channel second = Play(sound);
    ExpectStale(first);
    EXPECT_TRUE(IsPlaying(second));
    EXPECT_EQ(Render(10), Heard(ramp, 0, 10));
}

TEST_F(OfflineBackend, ChannelThatNeverPlayedOrWhoseSystemWasReleasedDoesNothing)
{
    // A default-constructed handle names no play and is refused in the same way as a finished one.
    ExpectStale(sound::Channel{});
    sound::Channel channel = Play(Load(Ramp(100)));
    m_system->release();
    ExpectStale(channel);
    // The state check comes before the argument check: the null sound gives Uninitialized here,
    // whereas an initialised system answers it with InvalidParam.
    EXPECT_EQ(m_system->playSound(nullptr, false, &channel), Result::Uninitialized);
    EXPECT_EQ(m_system->init(10, sound::kInitNormal), Result::Ok) << "a released system starts again";
    // The handle dates from before the release, and starting the system again must not bring it
    // back to life.
    ExpectStale(channel);
}

TEST_F(OfflineBackend, UnreadableSoundFileGivesNoSoundAndADiagnostic)
{
    const std::filesystem::path garbage = m_temp.Root() / "garbage.ogg";
    std::ofstream(garbage) << "definitely not vorbis";
    for (const std::filesystem::path& path : {garbage, m_temp.Root() / "missing.mp3"})
    {
        g_verbose = true;
        testing::internal::CaptureStdout();
        // A non-null marker that is never dereferenced; finding nullptr afterwards proves that a
        // failed createSound clears the pointer.
        sound::Sound* sound = reinterpret_cast<sound::Sound*>(1);
        EXPECT_EQ(m_system->createSound(path.string(), sound::kCreateSample, &sound), Result::FileBad);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(sound, nullptr);
        EXPECT_NE(log.find(path.string()), std::string::npos) << log;
    }
}

// Calls made in the wrong state are told apart from bad arguments: Initialized or Uninitialized
// for the first, InvalidParam for the second. The lowest loop count accepted is -1, and the two
// loop modes exclude each other.
TEST_F(OfflineBackend, RefusesCallsOutOfOrderAndBadArguments)
{
    sound::Sound* sound = Load(Ramp(100));
    EXPECT_EQ(m_system->init(100, sound::kInitNormal), Result::Initialized);
    EXPECT_EQ(m_system->setOutput(sound::OutputType::NoSound), Result::Initialized);
    EXPECT_EQ(m_system->playSound(nullptr, false, nullptr), Result::InvalidParam);
    EXPECT_EQ(sound->setMode(sound::kLoopOff | sound::kLoopNormal), Result::InvalidParam);
    EXPECT_EQ(sound->setLoopCount(-2), Result::InvalidParam);

    std::unique_ptr<sound::System> other;
    sound::System_Create(&other);
    other->setOutput(sound::OutputType::Offline);
    // The sound belongs to m_system, but the missing init is reported first. Once `other` runs,
    // the same call is refused because of the foreign sound.
    EXPECT_EQ(other->playSound(sound, false, nullptr), Result::Uninitialized);
    EXPECT_EQ(other->init(0, sound::kInitNormal), Result::InvalidParam);
    // An init refused for its channel count leaves the system uninitialised, so a second attempt
    // with a valid count works.
    ASSERT_EQ(other->init(4, sound::kInitNormal), Result::Ok);
    EXPECT_EQ(other->playSound(sound, false, nullptr), Result::InvalidParam) << "a sound of another system";

    const std::vector<float> ramp = Ramp(100);
    sound::Channel channel = Play(Load(ramp));
    channel.setVolume(0.5f);
    EXPECT_EQ(channel.setVolume(std::numeric_limits<float>::quiet_NaN()), Result::InvalidParam);
    EXPECT_EQ(channel.setVolume(std::numeric_limits<float>::infinity()), Result::InvalidParam);
    // Earlier plays on m_system were refused, so this channel is the only one in the mix and its
    // samples can be compared directly.
    EXPECT_EQ(Render(10), Heard(ramp, 0, 10, 0.5f)) << "a refused volume leaves the old one";
}

// Resets the wider engine state, because the test here changes the headless flag and the clock as
// well.
class NullOutput : public ::testing::Test
{
protected:
    void TearDown() override { test::ResetEngineState(); }
};

TEST_F(NullOutput, HeadlessChannelsMoveOnWithTheEngineClock)
{
    // Has to be set before the system is created and asked for its output, which then is NoSound
    // without a setOutput call.
    g_headless = true;
    platform::UseVirtualClock(0.1);
    test::TempAssets temp;
    const std::filesystem::path path = temp.Root() / "quarter-second.wav";
    test::WriteSoundFile(path, test::SoundFormat::WavFloat, kRate, 1, std::vector<float>(kRate / 4, 0.5f));

    std::unique_ptr<sound::System> system;
    ASSERT_EQ(sound::System_Create(&system), Result::Ok);
    // Starts at a value other than the expected one, so the check shows that getOutput really
    // wrote it.
    sound::OutputType output = sound::OutputType::Device;
    system->getOutput(&output);
    EXPECT_EQ(output, sound::OutputType::NoSound);
    int drivers = 0;
    system->getNumDrivers(&drivers);
    EXPECT_EQ(drivers, 1);
    ASSERT_EQ(system->init(100, sound::kInitNormal), Result::Ok);
    sound::Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(path.string(), sound::kCreateSample, &sound), Result::Ok);
    sound::Channel once;
    sound::Channel paused;
    system->playSound(sound, false, &once);
    system->playSound(sound, true, &paused);

    // One engine frame moves the clock by 0.1 s and then lets the system catch up. The clock goes
    // first, since update has to see the new time to move the channels on.
    auto frame = [&]
    {
        platform::AdvanceVirtualFrame();
        system->update();
    };
    frame();
    frame();
    EXPECT_TRUE(IsPlaying(once)) << "0.2 s into a 0.25 s sound";
    frame();
    EXPECT_FALSE(IsPlaying(once)) << "0.3 s";
    EXPECT_TRUE(IsPlaying(paused));
    paused.setPaused(false);
    frame();
    frame();
    // Three frames passed while this channel was paused. Counted from the resume it is at 0.2 s of
    // 0.25 s, and the next frame takes it to 0.3 s and past the end.
    EXPECT_TRUE(IsPlaying(paused)) << "the paused time does not count";
    frame();
    EXPECT_FALSE(IsPlaying(paused));
}

// The file name is fixed, so a second call with the same directory overwrites the first file. The
// test that loads two sounds this way passes the same tone both times.
sound::Sound* LoadTone(sound::System& system, const test::TempAssets& temp, double seconds, float amplitude)
{
    const std::filesystem::path path = temp.Root() / "tone.wav";
    test::WriteSoundFile(path, test::SoundFormat::WavFloat, kRate, 1,
                         test::Sines({500}, kRate, seconds, amplitude));
    sound::Sound* sound = nullptr;
    EXPECT_EQ(system.createSound(path.string(), sound::kCreateSample, &sound), Result::Ok);
    return sound;
}

// Waits for the audio thread to finish the channel; fails the test when it never does.
void WaitUntilFinished(const sound::Channel& channel)
{
    // The sounds waited for last 0.1 s at most; the 20 s limit just keeps a stalled device from
    // hanging the test run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (IsPlaying(channel) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(IsPlaying(channel)) << "the device never consumed the sound";
}

// SDL's dummy driver consumes audio without hardware, so channels end because the device takes
// their samples, with no update call from the test.
TEST(SdlOutput, DummyDriverInitialisesAndPlays)
{
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    test::TempAssets temp;
    std::unique_ptr<sound::System> system;
    ASSERT_EQ(sound::System_Create(&system), Result::Ok);
    int drivers = 0;
    ASSERT_EQ(system->getNumDrivers(&drivers), Result::Ok);
    EXPECT_GE(drivers, 1);
    ASSERT_EQ(system->init(100, sound::kInitNormal), Result::Ok);
    float buffer[2];
    EXPECT_EQ(system->render(buffer, 1), Result::Unsupported) << "the device owns the mix";

    sound::Sound* sound = LoadTone(*system, temp, 0.05, 0.5f);
    sound::Sound* endless = LoadTone(*system, temp, 0.05, 0.5f);
    endless->setMode(sound::kLoopNormal);
    endless->setLoopCount(-1);
    sound::Channel looping;
    sound::Channel once;
    ASSERT_EQ(system->playSound(endless, false, &looping), Result::Ok);
    ASSERT_EQ(system->playSound(sound, false, &once), Result::Ok);
    WaitUntilFinished(once);
    // Both tones last 0.05 s and the looping one was started first, so outliving the other shows
    // that it went round again.
    EXPECT_TRUE(IsPlaying(looping));
    EXPECT_EQ(looping.stop(), Result::Ok);
    EXPECT_FALSE(IsPlaying(looping));
    EXPECT_EQ(system->release(), Result::Ok);
}

// SDL's disk driver writes the stream meant for the device to the file named by SDL_DISKAUDIOFILE.
// That makes it possible to check the samples handed over: 0.8 amplitude at volume 0.5 must peak
// at 0.4 on both sides.
TEST(SdlOutput, DeviceReceivesTheMixAtTheSetVolume)
{
    test::TempAssets temp;
    const std::filesystem::path capture = temp.Root() / "device.raw";
    ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", capture.string());
    std::unique_ptr<sound::System> system;
    sound::System_Create(&system);
    ASSERT_EQ(system->init(100, sound::kInitNormal), Result::Ok);
    sound::Channel channel;
    system->playSound(LoadTone(*system, temp, 0.1, 0.8f), false, &channel);
    channel.setVolume(0.5f);
    WaitUntilFinished(channel);
    // Closing the device before reading lets the driver finish its file; otherwise the last blocks
    // could be missing.
    system->release();

    std::ifstream in(capture, std::ios::binary);
    std::vector<float> written;
    for (float sample; in.read(reinterpret_cast<char*>(&sample), sizeof sample);)
        written.push_back(sample);
    // The 0.1 s tone needs at least 48000 / 10 * 2 = 9600 floats. More is fine, because the device
    // also writes silence around the sound and the peak ignores it.
    ASSERT_GE(written.size(), static_cast<size_t>(kRate / 10 * 2));
    const size_t frames = written.size() / 2;
    EXPECT_NEAR(test::Peak(written, 0, 0, frames), 0.4, 1e-3);
    EXPECT_NEAR(test::Peak(written, 1, 0, frames), 0.4, 1e-3);
}

// Without a usable driver, counting drivers still succeeds and gives 0, while init fails with
// OutputInit. The system then stays uninitialised, so later calls are refused and leave a null
// sound and a stale channel.
TEST(SdlOutput, NoAudioDriverMeansNoOutputDevice)
{
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    test::TempAssets temp;
    std::unique_ptr<sound::System> system;
    ASSERT_EQ(sound::System_Create(&system), Result::Ok);
    int drivers = -1;
    ASSERT_EQ(system->getNumDrivers(&drivers), Result::Ok);
    EXPECT_EQ(drivers, 0);
    EXPECT_EQ(system->init(100, sound::kInitNormal), Result::OutputInit);
    sound::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound((temp.Root() / "any.ogg").string(), sound::kCreateSample, &sound),
              Result::Uninitialized);
    EXPECT_EQ(sound, nullptr);
    sound::Channel channel;
    EXPECT_EQ(system->playSound(sound, false, &channel), Result::Uninitialized);
    EXPECT_EQ(system->update(), Result::Uninitialized);
    ExpectStale(channel);
}
} // namespace

namespace
{
std::unique_ptr<sound::System> OfflineSystem(sound::InitFlags flags)
{
    std::unique_ptr<sound::System> system;
    sound::System_Create(&system);
    system->setOutput(sound::OutputType::Offline);
    EXPECT_EQ(system->init(16, flags), Result::Ok);
    return system;
}

// Plays every file on `system`, one every 700 frames, and returns everything rendered.
std::vector<float> PlayInTurn(sound::System& system, const std::vector<std::filesystem::path>& files)
{
    // All files are created before the first one is played, so with background decoding a play may
    // meet a sound whose decode has not finished.
    std::vector<sound::Sound*> sounds;
    for (const std::filesystem::path& file : files)
    {
        // createSound writes through the address of the new element during the call. A later
        // push_back may move the vector, so that address must not be kept.
        sounds.push_back(nullptr);
        EXPECT_EQ(system.createSound(file.string(), sound::kCreateSample, &sounds.back()), Result::Ok);
    }
    std::vector<float> heard;
    for (sound::Sound* sound : sounds)
    {
        EXPECT_EQ(system.playSound(sound, false, nullptr), Result::Ok);
        std::vector<float> block(700 * 2);
        system.render(block.data(), 700);
        heard.insert(heard.end(), block.begin(), block.end());
    }
    // A 0.3 s file gives about 14400 frames while a new one starts every 700, so the sounds
    // overlap. One more second lets them all end.
    std::vector<float> tail(48000 * 2);
    system.render(tail.data(), 48000);
    heard.insert(heard.end(), tail.begin(), tail.end());
    return heard;
}
} // namespace

TEST(BackgroundDecoding, GivesExactlyTheSamplesOfDecodingUpFront)
{
    test::TempAssets temp;
    struct File
    {
        const char* name;
        test::SoundFormat format;
        int rate;
        std::vector<double> frequencies;
    };
    const std::vector<File> files = {
        {"mono16.wav", test::SoundFormat::Wav16, 22050, {440}},
        {"stereo.ogg", test::SoundFormat::OggVorbis, 44100, {440, 660}},
        {"mono48.wav", test::SoundFormat::WavFloat, 48000, {1000}},
        {"three.flac", test::SoundFormat::Flac, 32000, {300, 500, 700}},
    };
    std::vector<std::filesystem::path> paths;
    for (const File& file : files)
    {
        paths.push_back(temp.Root() / file.name);
        test::WriteSoundFile(paths.back(), file.format, file.rate, static_cast<int>(file.frequencies.size()),
                             test::Sines(file.frequencies, file.rate, 0.3, 0.2f));
    }
    // The temporary system lives until the end of the full statement, so it outlasts the rendering
    // done with it.
    const std::vector<float> eager = PlayInTurn(*OfflineSystem(sound::kInitNormal), paths);
    const std::vector<float> lazy = PlayInTurn(*OfflineSystem(sound::kInitDecodeInBackground), paths);
    ASSERT_EQ(lazy.size(), eager.size());
    EXPECT_TRUE(lazy == eager) << "the background decode changed a sample";
    // Two silent renders would also be equal, so this makes sure the comparison had something to
    // compare.
    EXPECT_GT(test::Peak(eager, 0, 0, eager.size() / 2), 0.1) << "something was heard";
}

TEST(BackgroundDecoding, MissingFileFailsAtOnceAndABadOneWhenFirstSeenFinished)
{
    test::TempAssets temp;
    const std::filesystem::path garbage = temp.Root() / "garbage.ogg";
    std::ofstream(garbage) << "definitely not vorbis";
    const std::string missing = (temp.Root() / "missing.ogg").string();
    std::unique_ptr<sound::System> system = OfflineSystem(sound::kInitDecodeInBackground);
    g_verbose = true;

    testing::internal::CaptureStdout();
    sound::Sound* sound = reinterpret_cast<sound::Sound*>(1);
    EXPECT_EQ(system->createSound(missing, sound::kCreateSample, &sound), Result::FileBad);
    EXPECT_EQ(sound, nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(missing), std::string::npos);

    // The file exists, so creation succeeds before its contents are decoded. The failure shows up
    // at the first play.
    ASSERT_EQ(system->createSound(garbage.string(), sound::kCreateSample, &sound), Result::Ok);
    testing::internal::CaptureStdout();
    sound::Channel channel;
    EXPECT_EQ(system->playSound(sound, false, &channel), Result::FileBad);
    EXPECT_EQ(system->playSound(sound, false, &channel), Result::FileBad);
    system->update();
    const std::string log = testing::internal::GetCapturedStdout();
    const size_t first = log.find(garbage.string());
    EXPECT_NE(first, std::string::npos) << log;
    // Both plays are refused, but the diagnostic naming the file must appear once, so a second
    // search starting after the first match finds nothing.
    EXPECT_EQ(log.find(garbage.string(), first + 1), std::string::npos) << "told once: " << log;
    EXPECT_FALSE(IsPlaying(channel));
    // There is no fixture here to reset g_verbose, so the test does it itself.
    ResetEngineFlags();
}

TEST(BackgroundDecoding, HeldWorkersDecodeOnlyTheSoundAPlayWaitsForUntilReleased)
{
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    test::TempAssets temp;
    std::unique_ptr<sound::System> system;
    ASSERT_EQ(sound::System_Create(&system), Result::Ok);
    ASSERT_EQ(system->init(16, sound::kInitDecodeInBackground), Result::Ok);
    ASSERT_EQ(system->holdBackgroundDecodes(true), Result::Ok);
    const auto create = [&](const char* name, double seconds)
    {
        const std::filesystem::path path = temp.Root() / name;
        test::WriteSoundFile(path, test::SoundFormat::WavFloat, 48000, 1,
                             test::Sines({500}, 48000, seconds, 0.5f));
        sound::Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(path.string(), sound::kCreateSample, &sound), Result::Ok);
        return sound;
    };
    create("waiting.wav", 0.2);
    sound::Sound* played = create("played.wav", 0.05);
    // 0.05 s * 48000 = 2400 frames, or 19200 bytes as stereo floats. The waiting sound is four
    // times as long, so both together take five times that, 96000 bytes.
    const size_t playedBytes = 2400 * 2 * sizeof(float); // 0.05 s, stereo at the output rate
    const size_t allBytes = playedBytes * 5;
    // Polls for up to 400 * 5 ms = 2 s and stops once the expected size is reached. It returns the
    // last size seen, so a failing check prints the real number.
    const auto decodedBytes = [&](size_t expected)
    {
        size_t bytes = 0;
        for (int wait = 0; wait < 400 && bytes != expected; ++wait)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            system->getDecodedBytes(&bytes);
        }
        return bytes;
    };

    sound::Channel channel;
    ASSERT_EQ(system->playSound(played, false, &channel), Result::Ok);
    EXPECT_EQ(decodedBytes(playedBytes), playedBytes) << "a sound being played is decoded while held";
    // Gives a worker that ignored the hold time to add its bytes before they are counted again.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    size_t bytes = 0;
    system->getDecodedBytes(&bytes);
    EXPECT_EQ(bytes, playedBytes) << "nothing else is decoded while held";

    ASSERT_EQ(system->holdBackgroundDecodes(false), Result::Ok);
    EXPECT_EQ(decodedBytes(allBytes), allBytes);
    EXPECT_EQ(OfflineSystem(sound::kInitNormal)->holdBackgroundDecodes(true), Result::Unsupported);
}
