#pragma once

#include "audio/SoundDecoder.h"
#include "audio/SoundLoad.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace sound
{
// Names one play of a sound: the slot it runs on and that slot's play number. An id whose slot has
// finished or started another play since is stale, and the mixer ignores it.
struct ChannelId
{
    uint32_t slot = 0;
    uint32_t generation = 0;
};

// A fixed set of channel slots mixed into stereo float output. Every member locks, so the audio
// callback thread and the main thread may call it at the same time.
class Mixer
{
public:
    explicit Mixer(int channelCount);

    int ChannelCount() const { return static_cast<int>(m_slots.size()); }

    // Starts `data` on the lowest free slot, or on the slot that started longest ago when all are
    // busy. `extraPlays` is -1 for endless looping or the number of repeats after the first play.
    ChannelId Start(std::shared_ptr<const SoundData> data, int extraPlays, bool paused);
    // The same for a sound still being decoded: the channel holds silent at its start until the
    // decode finishes, then plays from the first frame (a failed decode frees it).
    ChannelId StartPending(std::shared_ptr<SoundLoad> load, int extraPlays, bool paused);

    // Channel operations; each returns false and changes nothing when the id is stale.
    bool SetVolume(ChannelId id, float volume);
    bool SetMute(ChannelId id, bool mute);
    bool SetPaused(ChannelId id, bool paused);
    bool GetPaused(ChannelId id, bool* paused) const;
    bool Stop(ChannelId id);
    bool IsPlaying(ChannelId id) const;

    // Overwrites `frames` stereo frames of `out` with the sum of every running channel, clipped to
    // [-1, 1], and moves the channels on by as much.
    void Mix(float* out, int frames);
    // Moves every running channel on by `frames` without producing output.
    void Advance(int64_t frames);

private:
    struct Slot
    {
        std::shared_ptr<const SoundData> data; // null while the slot is free or its sound decodes
        std::shared_ptr<SoundLoad> pending;    // the decode this slot waits for
        int64_t position = 0;
        int extraPlays = 0;
        float volume = 1.0f;
        bool muted = false;
        bool paused = false;
        uint32_t generation = 0;
        uint64_t startOrder = 0;

        bool Busy() const { return data || pending; }
    };

    // Applies `change` to the id's slot under the lock; false when the id is stale.
    template <class Change> bool Modify(ChannelId id, Change change);
    Slot* Find(ChannelId id);
    const Slot* Find(ChannelId id) const;
    size_t ChooseSlot() const;
    static void Consume(Slot& slot, float* out, int64_t frames);
    static bool Audible(Slot& slot);

    mutable std::mutex m_lock;
    std::vector<Slot> m_slots;
    uint64_t m_starts = 0;
};
} // namespace sound
