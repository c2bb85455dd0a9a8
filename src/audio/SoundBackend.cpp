/*
 * Puts a small play-and-control interface over a Mixer, an optional SDL device and an optional
 * worker queue. createSound wraps a file in a SoundLoad and either runs it on the spot or pushes
 * it to the queue; playSound passes the samples, or the unfinished load, to the mixer and stores
 * the returned slot and generation in the Channel. Later channel calls take those numbers back to
 * the mixer through a weak pointer. setOutput must come before init, and init before sounds are
 * created or played. On a device SDL pulls the mix; with NoSound, update moves the mixer on by the
 * clock.
 */
#include "audio/SoundBackend.h"

#include "audio/SdlAudioDevice.h"
#include "audio/SoundDecoder.h"
#include "audio/SoundLoad.h"
#include "audio/SoundMixer.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/WorkerQueue.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace sound
{
namespace
{
constexpr int kMaxChannels = 4095;
constexpr Mode kLoopBits = kLoopOff | kLoopNormal;
// A bit outside this mask makes setMode and createSound return InvalidParam.
constexpr Mode kKnownModeBits = kLoopBits | kCreateSample;

// No loop bit (0) and both bits (0x3) fail alike, so a caller that allows a mode without loop bits
// has to test for 0 itself, as createSound does.
bool IsSingleLoopMode(Mode loop)
{
    return loop == kLoopOff || loop == kLoopNormal;
}
} // namespace

const char* ResultString(Result result)
{
    switch (result)
    {
    case Result::Ok:
        return "no error";
    case Result::InvalidHandle:
        return "the channel is no longer playing";
    case Result::InvalidParam:
        return "invalid argument";
    case Result::Uninitialized:
        return "the sound system is not initialised";
    case Result::Initialized:
        return "the sound system is already initialised";
    case Result::FileBad:
        return "the sound file cannot be read";
    case Result::OutputInit:
        return "the output device cannot be opened";
    case Result::Unsupported:
        return "not available on this output";
    }
    return "unknown result";
}

// ---- Sound

Result Sound::setMode(Mode mode)
{
    // kCreateSample is accepted here but not stored: 0x102 stores 0x2, while 0x100 alone carries
    // no loop bit and is refused.
    const Mode loop = mode & kLoopBits;
    if ((mode & ~kKnownModeBits) != 0 || !IsSingleLoopMode(loop))
        return Result::InvalidParam;
    m_loopMode = loop;
    return Result::Ok;
}

Result Sound::setLoopCount(int count)
{
    if (count < -1)
        return Result::InvalidParam;
    // Stored whatever the loop mode is; playSound reads it only in kLoopNormal mode.
    m_loopCount = count;
    return Result::Ok;
}

// ---- Channel

namespace
{
// Runs `operation` on the channel's mixer; a released system or a stale play gives InvalidHandle.
template <class Operation>
Result OnMixer(const std::weak_ptr<Mixer>& weak, uint32_t slot, uint32_t generation, Operation operation)
{
    // The locked pointer keeps the mixer alive until the operation has returned. The handle itself
    // holds only a weak pointer, so it never prolongs the life of a released system's mixer.
    const std::shared_ptr<Mixer> mixer = weak.lock();
    if (!mixer)
        return Result::InvalidHandle;
    return operation(*mixer, ChannelId{slot, generation}) ? Result::Ok : Result::InvalidHandle;
}
} // namespace

Result Channel::setVolume(float volume)
{
    // The clamp below would let NaN through, since std::max(NaN, 0.0f) returns its first argument.
    // The test also comes before the handle is looked at, so a bad gain on a stale channel gives
    // InvalidParam.
    if (!std::isfinite(volume))
        return Result::InvalidParam;
    return OnMixer(m_mixer, m_slot, m_generation,
                   [&](Mixer& mixer, ChannelId id) { return mixer.SetVolume(id, std::max(volume, 0.0f)); });
}

Result Channel::isPlaying(bool* playing) const
{
    if (!playing)
        return Result::InvalidParam;
    *playing = false;
    // The assignment's value is also the operation's result: a finished play writes false and
    // returns InvalidHandle, so Ok always comes with true.
    return OnMixer(m_mixer, m_slot, m_generation,
                   [&](Mixer& mixer, ChannelId id) { return *playing = mixer.IsPlaying(id); });
}

Result Channel::stop()
{
    return OnMixer(m_mixer, m_slot, m_generation, [](Mixer& mixer, ChannelId id) { return mixer.Stop(id); });
}

Result Channel::setMute(bool mute)
{
    return OnMixer(m_mixer, m_slot, m_generation,
                   [&](Mixer& mixer, ChannelId id) { return mixer.SetMute(id, mute); });
}

Result Channel::setPaused(bool paused)
{
    return OnMixer(m_mixer, m_slot, m_generation,
                   [&](Mixer& mixer, ChannelId id) { return mixer.SetPaused(id, paused); });
}

Result Channel::getPaused(bool* paused) const
{
    if (!paused)
        return Result::InvalidParam;
    *paused = false;
    // The false written above is what the caller sees when the mixer is gone, because GetPaused is
    // then not called.
    return OnMixer(m_mixer, m_slot, m_generation,
                   [&](Mixer& mixer, ChannelId id) { return mixer.GetPaused(id, paused); });
}

// ---- System

Result System_Create(std::unique_ptr<System>* system)
{
    if (!system)
        return Result::InvalidParam;
    // The constructor is private and open to this friend function, which std::make_unique could
    // not use. The new system is built before reset destroys one the pointer already held.
    system->reset(new System(g_headless ? OutputType::NoSound : OutputType::Device));
    return Result::Ok;
}

System::System(OutputType output) : m_output(output) {}

System::~System()
{
    // Needed for the order: members left to themselves are destroyed in reverse of their
    // declaration, which would take the mixer away before the device that pulls from it.
    release();
}

Result System::setOutput(OutputType output)
{
    if (m_mixer)
        return Result::Initialized;
    m_output = output;
    // getNumDrivers may already have made a device object to count outputs; an output that does
    // not use it lets it go.
    if (output != OutputType::Device)
        m_device.reset();
    return Result::Ok;
}

Result System::getOutput(OutputType* output) const
{
    if (!output)
        return Result::InvalidParam;
    *output = m_output;
    return Result::Ok;
}

Result System::getNumDrivers(int* count)
{
    if (!count)
        return Result::InvalidParam;
    if (m_output != OutputType::Device)
    {
        *count = 1;
        return Result::Ok;
    }
    // Made on first need and kept, so a following init opens this same object instead of starting
    // the subsystem again.
    if (!m_device)
        m_device = std::make_unique<SdlAudioDevice>();
    *count = m_device->OutputDeviceCount();
    // Finding no device is still an Ok result with a count of 0; the driver's reason goes only to
    // the log.
    if (*count == 0 && !m_device->DriverError().empty())
        Log("SoundBackend::getNumDrivers::No audio driver: " + m_device->DriverError());
    return Result::Ok;
}

Result System::init(int maxChannels, InitFlags flags)
{
    if (m_mixer)
        return Result::Initialized;
    if (maxChannels < 1 || maxChannels > kMaxChannels || (flags & ~kInitDecodeInBackground) != 0)
        return Result::InvalidParam;
    const Result opened = OpenOutput(maxChannels);
    // The workers are made only once the output is open, so a failed init leaves no queue behind
    // and, with m_mixer still null, can be tried again.
    if (opened == Result::Ok && (flags & kInitDecodeInBackground))
        m_decoder = std::make_unique<WorkerQueue<SoundLoad>>(DefaultWorkerThreads());
    return opened;
}

Result System::holdBackgroundDecodes(bool held)
{
    if (!m_decoder)
        return Result::Unsupported;
    m_decoder->Hold(held);
    return Result::Ok;
}

Result System::OpenOutput(int maxChannels)
{
    // Held locally until the output is open: on failure m_mixer keeps its old value, which is null
    // when init is the caller.
    auto mixer = std::make_shared<Mixer>(maxChannels);
    if (m_output == OutputType::Device)
    {
        if (!m_device)
            m_device = std::make_unique<SdlAudioDevice>();
        std::string error;
        if (!m_device->Open(*mixer, kOutputRate, &error))
        {
            Log("SoundBackend::init::Cannot open the audio device: " + error);
            return Result::OutputInit;
        }
    }
    m_mixer = std::move(mixer);
    // The clock start and the frame count are reset together with the mixer, because
    // AdvanceByClock measures both from the same moment.
    m_clockStart = platform::PerformanceCounter();
    m_framesAdvanced = 0;
    return Result::Ok;
}

Result System::restartChannels()
{
    if (!m_mixer)
        return Result::Uninitialized;
    // OpenOutput would otherwise open the device a second time while it is still fed from the old
    // mixer.
    if (m_output == OutputType::Device)
        return Result::Unsupported;
    // The new mixer replaces the old one, so handles from earlier plays can no longer lock theirs
    // and turn stale.
    return OpenOutput(m_mixer->ChannelCount());
}

Result System::createSound(const std::string& path, Mode mode, Sound** sound)
{
    if (!sound)
        return Result::InvalidParam;
    *sound = nullptr;
    const Mode loop = mode & kLoopBits;
    // Unlike setMode, this accepts a mode without loop bits, and the sound then keeps its default
    // kLoopOff. Both loop bits together are refused.
    if ((mode & ~kKnownModeBits) != 0 || (loop != 0 && !IsSingleLoopMode(loop)))
        return Result::InvalidParam;
    if (!m_mixer)
    {
        Log("SoundBackend::createSound::Not initialised, no sound for " + path);
        return Result::Uninitialized;
    }
    auto load = std::make_shared<SoundLoad>(path, kOutputRate);
    if (m_decoder)
    {
        // The one failure told at once: the rest shows when the decode ends.
        std::error_code ignored;
        // The error_code overload does not throw for a path that cannot be examined; it returns
        // false, which counts as a missing file.
        if (!std::filesystem::is_regular_file(path, ignored))
        {
            Log("SoundBackend::createSound::Cannot decode " + path + ": no such file");
            return Result::FileBad;
        }
        m_decoder->Push(load);
    }
    else
    {
        // Decoded on this thread before returning, so a file that fails here never enters
        // m_sounds.
        load->Claim();
        load->Run();
        if (!load->Data())
        {
            Log("SoundBackend::createSound::Cannot decode " + path + ": " + load->Error());
            return Result::FileBad;
        }
    }
    // Each sound has its own allocation, so the raw pointer given to the caller stays valid when
    // the vector grows.
    m_sounds.push_back(std::unique_ptr<Sound>(new Sound(std::move(load))));
    if (m_decoder)
        m_decoding.push_back(m_sounds.back().get());
    if (loop != 0)
        m_sounds.back()->m_loopMode = loop;
    *sound = m_sounds.back().get();
    return Result::Ok;
}

Result System::releaseSound(Sound* sound)
{
    const auto owned =
        std::find_if(m_sounds.begin(), m_sounds.end(),
                     [sound](const std::unique_ptr<Sound>& held) { return held.get() == sound; });
    if (!sound || owned == m_sounds.end())
        return Result::InvalidParam;
    // Must come before the erase: a channel may go on playing these samples, and getDecodedBytes
    // could not find them once the sound is gone.
    NoteDecoded(*sound);
    // m_decoding holds raw pointers, so the entry has to go before the sound is freed or
    // LogFinishedFailures would follow a dangling one.
    std::erase(m_decoding, sound);
    m_sounds.erase(owned);
    return Result::Ok;
}

void System::NoteDecoded(const Sound& sound)
{
    const std::shared_ptr<const SoundData>& data = sound.m_load->Finished() ? sound.m_load->Data() : nullptr;
    if (!data)
        return;
    // Two pointers share an owner when neither orders before the other. This needs no lock and
    // keeps samples from being counted twice, as every getDecodedBytes call offers the same sounds
    // again.
    const bool listed = std::any_of(m_decoded.begin(), m_decoded.end(),
                                    [&](const std::weak_ptr<const SoundData>& held)
                                    { return !held.owner_before(data) && !data.owner_before(held); });
    if (!listed)
        m_decoded.push_back(data);
}

Result System::getDecodedBytes(size_t* bytes)
{
    if (!bytes)
        return Result::InvalidParam;
    *bytes = 0;
    // Samples are seen once decoded; what a channel still plays after its sound was released
    // stays counted until the channel lets it go.
    for (const std::unique_ptr<Sound>& sound : m_sounds)
        NoteDecoded(*sound);
    std::erase_if(m_decoded, [](const std::weak_ptr<const SoundData>& held) { return held.expired(); });
    // Locking is safe while the audio thread drops its copy.
    for (const std::weak_ptr<const SoundData>& held : m_decoded)
        if (const std::shared_ptr<const SoundData> data = held.lock())
            *bytes += data->samples.size() * sizeof(float);
    return Result::Ok;
}

Result System::finishDecodes()
{
    for (const std::unique_ptr<Sound>& sound : m_sounds)
        sound->m_load->Finish();
    // Reports the failures now instead of at the next update.
    LogFinishedFailures();
    return Result::Ok;
}

bool System::Owns(const Sound* sound) const
{
    return std::any_of(m_sounds.begin(), m_sounds.end(),
                       [sound](const std::unique_ptr<Sound>& owned) { return owned.get() == sound; });
}

Result System::playSound(Sound* sound, bool paused, Channel* channel)
{
    if (!m_mixer)
        return Result::Uninitialized;
    // Compared as an address before any use, so a foreign or freed sound is never read.
    if (!sound || !Owns(sound))
        return Result::InvalidParam;
    // With kLoopNormal, a count of 3 gives four plays in all and -1 repeats forever; with kLoopOff
    // the count is ignored and the sound plays once.
    const int extraPlays = sound->m_loopMode == kLoopNormal ? sound->m_loopCount : 0;
    SoundLoad& load = *sound->m_load;
    // Only a device may start before the samples exist: elsewhere time moves with the caller, and
    // waiting here keeps every result what it would be with the sound decoded up front.
    if (!load.Finished() && m_output != OutputType::Device)
        load.Finish();
    // False for a load still decoding too, so such a sound goes on to StartPending below.
    if (LogIfFailed(*sound))
        return Result::FileBad;
    ChannelId id;
    if (load.Finished())
        id = m_mixer->Start(load.Data(), extraPlays, paused);
    else
    {
        // m_decoder is set whenever this branch is reached: without a queue, createSound has
        // already run the load.
        m_decoder->Hurry(sound->m_load);
        id = m_mixer->StartPending(sound->m_load, extraPlays, paused);
    }
    // A null channel is allowed; the play then starts without a handle to control it.
    if (channel)
    {
        channel->m_mixer = m_mixer;
        channel->m_slot = id.slot;
        channel->m_generation = id.generation;
    }
    return Result::Ok;
}

// Returns true on every call for a failed sound but logs it once, so repeated plays of a broken
// file do not fill the log. False means decoded or still decoding.
bool System::LogIfFailed(Sound& sound)
{
    const SoundLoad& load = *sound.m_load;
    if (!load.Finished() || load.Data())
        return false;
    if (!sound.m_failureLogged)
        Log("SoundBackend::createSound::Cannot decode " + load.Path() + ": " + load.Error());
    sound.m_failureLogged = true;
    return true;
}

void System::LogFinishedFailures()
{
    // An entry leaves the list once its load has finished, whether it failed or not, so later
    // updates look only at decodes still under way.
    std::erase_if(m_decoding,
                  [this](Sound* sound)
                  {
                      if (!sound->m_load->Finished())
                          return false;
                      LogIfFailed(*sound);
                      return true;
                  });
}

Result System::update()
{
    if (!m_mixer)
        return Result::Uninitialized;
    LogFinishedFailures();
    if (m_output == OutputType::NoSound)
        AdvanceByClock();
    return Result::Ok;
}

void System::AdvanceByClock()
{
    // Counted from init rather than summed per frame, so rounding never accumulates.
    const double seconds = static_cast<double>(platform::PerformanceCounter() - m_clockStart) /
                           static_cast<double>(platform::PerformanceFrequency());
    // Updates at 0.0101 s and 0.0202 s give targets 484 and 969, so the mixer moves by 484 and
    // then 485 frames; rounding each step down by itself would reach only 968.
    const int64_t target = static_cast<int64_t>(std::floor(seconds * kOutputRate));
    if (target > m_framesAdvanced)
        m_mixer->Advance(target - m_framesAdvanced);
    // The maximum keeps the count from going back should the clock ever read lower than before.
    m_framesAdvanced = std::max(m_framesAdvanced, target);
}

Result System::render(float* out, int frames)
{
    if (!m_mixer)
        return Result::Uninitialized;
    // On a device SDL's callback is the one that takes frames from the mixer.
    if (m_output == OutputType::Device)
        return Result::Unsupported;
    if (!out || frames < 0)
        return Result::InvalidParam;
    m_mixer->Mix(out, frames);
    return Result::Ok;
}

Result System::release()
{
    // The device goes first: once it is closed the audio thread no longer reads the mixer or sounds.
    m_device.reset();
    // Drops the system's reference, after which channel handles fail to lock the mixer and report
    // InvalidHandle. A null m_mixer is also what lets init and setOutput be called again.
    m_mixer.reset();
    m_decoder.reset(); // before the sounds: its workers may still be decoding them
    // These raw pointers refer to the sounds freed on the next line.
    m_decoding.clear();
    m_sounds.clear();
    return Result::Ok;
}
} // namespace sound
