#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

template <class Load> class WorkerQueue;

// The sound back end: a system that owns the output and every sound, sounds decoded whole into
// memory, and channels that each play one sound. Every call is made from the main thread; mixing
// runs on SDL's audio thread when the output is a device.
namespace sound
{
class Mixer;
class SdlAudioDevice;
class SoundLoad;
struct SoundData;

enum class Result
{
    Ok,
    InvalidHandle, // the channel has finished, was stopped, reused or never played
    InvalidParam,  // a null, foreign or out-of-range argument
    Uninitialized, // the call needs init first
    Initialized,   // the call must come before init
    FileBad,       // the sound file could not be opened or decoded
    OutputInit,    // the output device could not be opened
    Unsupported,   // not available on this output
};

const char* ResultString(Result result);

// Sound modes; the loop values are also what setMode takes.
using Mode = unsigned;
constexpr Mode kLoopOff = 0x1;
constexpr Mode kLoopNormal = 0x2;
constexpr Mode kCreateSample = 0x100; // decode the whole file into memory (the only way sounds load)

using InitFlags = unsigned;
constexpr InitFlags kInitNormal = 0;
// createSound only checks that the file exists and decodes it on worker threads; playSound waits
// for a sound still decoding (on a device output the channel starts silent at the sound's first
// frame and plays once the decode is done). A file that fails to decode is logged by the update
// or the play that sees it first.
constexpr InitFlags kInitDecodeInBackground = 0x1;

// Every sound is converted to this rate when it is created and every output runs at it.
constexpr int kOutputRate = 48000;

enum class OutputType
{
    Device,  // an SDL audio device, mixed in SDL's audio callback
    NoSound, // nothing is heard; update() moves channels on by the time passed on the engine clock
    Offline, // nothing moves by itself; render() mixes into a caller's buffer
};

class Sound
{
public:
    // Loop mode for the following playSound: kLoopOff or kLoopNormal.
    Result setMode(Mode mode);
    // For the following playSound in kLoopNormal mode: -1 loops forever, n plays n extra times.
    Result setLoopCount(int count);

private:
    friend class System;
    explicit Sound(std::shared_ptr<SoundLoad> load) : m_load(std::move(load)) {}

    std::shared_ptr<SoundLoad> m_load;
    bool m_failureLogged = false;
    Mode m_loopMode = kLoopOff;
    int m_loopCount = -1;
};

// A handle to one play of a sound; copies name the same play. A default handle, and any handle whose
// play has finished, was stopped, was replaced on its slot or whose system was released, is stale:
// every call on it does nothing and returns InvalidHandle, and isPlaying reports false.
class Channel
{
public:
    // Linear gain: 0 silent, 1 as recorded, above 1 louder (the mix is clipped at the output).
    // Negative gains play silent; a non-finite gain is refused.
    Result setVolume(float volume);
    // Playing means started and not yet finished or stopped; a paused channel is still playing.
    Result isPlaying(bool* playing) const;
    Result stop();
    // A muted channel keeps running and keeps its volume.
    Result setMute(bool mute);
    // A paused channel keeps its position and resumes from it.
    Result setPaused(bool paused);
    Result getPaused(bool* paused) const;

private:
    friend class System;
    std::weak_ptr<Mixer> m_mixer;
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

class System
{
public:
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // Chooses the output; only before init. A new system uses NoSound when the engine runs headless
    // and Device otherwise.
    Result setOutput(OutputType output);
    Result getOutput(OutputType* output) const;

    // Output devices available to the chosen output; 0 means no output device. NoSound and Offline
    // count as one.
    Result getNumDrivers(int* count);

    // Opens the output with `maxChannels` channels (1 to 4095) playing at once.
    Result init(int maxChannels, InitFlags flags);

    // Decodes the whole file into memory (in the background after kInitDecodeInBackground). On
    // failure `*sound` is null and the reason is logged. The system owns the sound until
    // releaseSound or release.
    Result createSound(const std::string& path, Mode mode, Sound** sound);
    // Frees one sound: the handle is invalid afterwards. A channel still playing it keeps its
    // samples until it stops. InvalidParam for a null or foreign sound.
    Result releaseSound(Sound* sound);
    // Bytes of decoded samples still held, by sounds or by the channels playing them (a sound
    // still decoding holds none yet).
    Result getDecodedBytes(size_t* bytes);
    // Waits until every sound created so far has finished decoding (decoding here what no
    // worker has started).
    Result finishDecodes();
    // After kInitDecodeInBackground: while held, the workers decode only the sounds a play is
    // waiting for, and the others wait for the release. Unsupported without background decoding.
    Result holdBackgroundDecodes(bool held);

    // Starts `sound` on a new channel at once, at volume 1, unmuted, paused as asked. When every
    // channel is busy the one started longest ago is taken over. FileBad when its decode failed.
    Result playSound(Sound* sound, bool paused, Channel* channel);

    // Once per frame. With the NoSound output, moves every channel on by the time passed since init
    // or the last update. Logs the background decodes that failed since the last update.
    Result update();

    // Without an output device (NoSound, Offline): every channel stopped and the clock counted
    // from now, as init leaves them; the sounds stay. Unsupported on a device.
    Result restartChannels();

    // Mixes the next `frames` interleaved stereo frames into `out` (NoSound and Offline outputs).
    Result render(float* out, int frames);

    // Closes the output, frees every sound and makes every channel handle stale. The system can be
    // initialised again.
    Result release();

private:
    friend Result System_Create(std::unique_ptr<System>* system);
    explicit System(OutputType output);

    Result OpenOutput(int maxChannels);
    bool Owns(const Sound* sound) const;
    // Lists `sound`'s samples for getDecodedBytes once its decode has finished.
    void NoteDecoded(const Sound& sound);
    void AdvanceByClock();
    bool LogIfFailed(Sound& sound);
    void LogFinishedFailures();

    OutputType m_output;
    std::unique_ptr<SdlAudioDevice> m_device;
    std::shared_ptr<Mixer> m_mixer; // null while not initialised
    std::vector<std::unique_ptr<Sound>> m_sounds;
    std::unique_ptr<WorkerQueue<SoundLoad>> m_decoder;     // only with kInitDecodeInBackground
    std::vector<Sound*> m_decoding;                        // background decodes not yet seen finished
    std::vector<std::weak_ptr<const SoundData>> m_decoded; // decoded samples seen so far, for getDecodedBytes
    int64_t m_clockStart = 0;
    int64_t m_framesAdvanced = 0;
};

// Makes a new, uninitialised system.
Result System_Create(std::unique_ptr<System>* system);
} // namespace sound
