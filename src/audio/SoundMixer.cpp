/*
 * Keeps a fixed array of channel slots and adds the running ones into a stereo buffer. A start
 * fills a slot and returns its index with a new generation, and later calls must present that pair
 * for Find to accept it. Mix and Advance walk the same slots: Audible turns a finished decode into
 * playable data, then Consume moves the position and handles repeats. The private helpers take no
 * lock themselves, so a public method must hold m_lock around them, once, because std::mutex is
 * not recursive.
 */
#include "audio/SoundMixer.h"

#include <algorithm>

namespace sound
{
// A count of zero or less still gives one slot, which ChooseSlot needs to have something to
// return.
Mixer::Mixer(int channelCount) : m_slots(static_cast<size_t>(std::max(channelCount, 1))) {}

ChannelId Mixer::Start(std::shared_ptr<const SoundData> data, int extraPlays, bool paused)
{
    std::lock_guard lock(m_lock);
    const size_t index = ChooseSlot();
    Slot& slot = m_slots[index];
    // Read before the slot is overwritten: counting on from the old value makes ids of earlier
    // plays on this slot stale. The first play gets 1, so a default ChannelId does not name it.
    const uint32_t generation = slot.generation + 1;
    slot = Slot{std::move(data), nullptr, 0, extraPlays, 1.0f, false, paused, generation, ++m_starts};
    return ChannelId{static_cast<uint32_t>(index), generation};
}

ChannelId Mixer::StartPending(std::shared_ptr<SoundLoad> load, int extraPlays, bool paused)
{
    std::lock_guard lock(m_lock);
    const size_t index = ChooseSlot();
    Slot& slot = m_slots[index];
    const uint32_t generation = slot.generation + 1;
    slot = Slot{nullptr, std::move(load), 0, extraPlays, 1.0f, false, paused, generation, ++m_starts};
    return ChannelId{static_cast<uint32_t>(index), generation};
}

size_t Mixer::ChooseSlot() const
{
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (!m_slots[i].Busy())
            return i;
    // The smallest startOrder belongs to the longest-running play, paused or not; its sound is cut
    // off by the caller's overwrite.
    const auto oldest =
        std::min_element(m_slots.begin(), m_slots.end(),
                         [](const Slot& a, const Slot& b) { return a.startOrder < b.startOrder; });
    return static_cast<size_t>(oldest - m_slots.begin());
}

Mixer::Slot* Mixer::Find(ChannelId id)
{
    if (id.slot >= m_slots.size())
        return nullptr;
    Slot& slot = m_slots[id.slot];
    return slot.Busy() && slot.generation == id.generation ? &slot : nullptr;
}

const Mixer::Slot* Mixer::Find(ChannelId id) const
{
    return const_cast<Mixer*>(this)->Find(id);
}

template <class Change> bool Mixer::Modify(ChannelId id, Change change)
{
    std::lock_guard lock(m_lock);
    Slot* slot = Find(id);
    if (slot)
        change(*slot);
    return slot;
}

bool Mixer::SetVolume(ChannelId id, float volume)
{
    return Modify(id, [volume](Slot& slot) { slot.volume = volume; });
}

bool Mixer::SetMute(ChannelId id, bool mute)
{
    return Modify(id, [mute](Slot& slot) { slot.muted = mute; });
}

bool Mixer::SetPaused(ChannelId id, bool paused)
{
    return Modify(id, [paused](Slot& slot) { slot.paused = paused; });
}

bool Mixer::Stop(ChannelId id)
{
    // Dropping both pointers makes the slot free. The generation stays, so the next start can
    // count on from it.
    return Modify(id,
                  [](Slot& slot)
                  {
                      slot.data.reset();
                      slot.pending.reset();
                  });
}

// A stale id writes false to `paused` as well as returning false.
bool Mixer::GetPaused(ChannelId id, bool* paused) const
{
    std::lock_guard lock(m_lock);
    const Slot* slot = Find(id);
    *paused = slot && slot->paused;
    return slot;
}

bool Mixer::IsPlaying(ChannelId id) const
{
    std::lock_guard lock(m_lock);
    return Find(id);
}

// Picks up a finished decode without blocking; false while the slot has nothing to play yet.
bool Mixer::Audible(Slot& slot)
{
    if (slot.data)
        return true;
    if (!slot.pending || !slot.pending->Finished())
        return false;
    // After a failed decode Data() is null, so clearing `pending` next leaves the slot free.
    slot.data = slot.pending->Data();
    slot.pending.reset();
    return static_cast<bool>(slot.data);
}

// Needs slot.data set. A null `out` moves the position without producing sound.
void Mixer::Consume(Slot& slot, float* out, int64_t frames)
{
    const int64_t length = static_cast<int64_t>(slot.data->Frames());
    // Endless loops skip the stepping: at position 90 of 100 frames, moving on 25 gives 115 % 100
    // = 15.
    if (!out && slot.extraPlays < 0)
    {
        slot.position = (slot.position + frames) % length;
        return;
    }
    const float gain = slot.muted ? 0.0f : slot.volume;
    int64_t done = 0;
    while (done < frames)
    {
        // Stops at the end of the request or of the sound, whichever is nearer, so a short sound
        // can repeat several times in one call.
        const int64_t count = std::min(frames - done, length - slot.position);
        if (out && gain != 0.0f)
        {
            const float* source = slot.data->samples.data() + slot.position * 2;
            float* target = out + done * 2;
            for (int64_t i = 0; i < count * 2; ++i)
                target[i] += source[i] * gain;
        }
        // The position moves even when muted, so unmuting resumes where the sound would have been.
        slot.position += count;
        done += count;
        if (slot.position < length)
            continue;
        if (slot.extraPlays == 0)
        {
            slot.data.reset();
            return;
        }
        slot.position = 0;
        if (slot.extraPlays > 0)
            --slot.extraPlays;
    }
}

void Mixer::Mix(float* out, int frames)
{
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard lock(m_lock);
    for (Slot& slot : m_slots)
        if (!slot.paused && Audible(slot))
            Consume(slot, out, frames);
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Advance(int64_t frames)
{
    std::lock_guard lock(m_lock);
    for (Slot& slot : m_slots)
        if (!slot.paused && Audible(slot))
            Consume(slot, nullptr, frames);
}
} // namespace sound
