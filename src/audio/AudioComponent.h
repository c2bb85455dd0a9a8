#pragma once

#include "audio/SoundChannel.h"
#include "core/NameList.h"
#include "entities/ComponentClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

template <class T> struct FieldList;

class AudioResource;

namespace sound
{
class Sound;
}

// A list of sounds with their playback settings: entry i is the sound m_sounds[i] played with the
// settings m_channels[i]. Scripts select an entry with m_curSound and play it through the sound
// system, which fades and attenuates the entries of every registered component each frame.
// Type name "audio"; attached components are entered in the sound system's table under their
// owner's id.
class AudioComponent : public ComponentClass<AudioComponent>
{
public:
    static constexpr const char* kTypeName = "audio";

    AudioComponent();
    // Stops every sound of this component that is still playing.
    ~AudioComponent() override;

    // Copied: shares the sounds and copies every record's settings; the copy starts with
    // channels of its own, so stopping or destroying it leaves this component's plays alone.
    std::unique_ptr<AudioComponent> MakeCopy() const;
    // Replaces the sounds with those of the "sound0" element and its later siblings in the
    // container after "audio". A sound that is not registered gives an empty entry that keeps
    // its name.
    void Deserialize(pugi::xml_node component) override;
    // Writes "sound0", "sound1", ... under one "sound" element.
    void Serialize(pugi::xml_node parent) const override;
    // Every saved or edited field, in file order.
    static const FieldList<AudioComponent>& Fields();
    void Unregister() override;

    // Appends the resource `name` (an empty entry when it is not registered) with default settings.
    void AddSound(const std::string& name);
    // Stops and removes entry `index`; out-of-range indices change nothing.
    void RemoveSound(size_t index);

    // Rebuilds m_soundNames from the entries, or "None" when there is no sound.
    void RefreshSoundNames();
    // The entry's resource name, or the name it was read with when the sound was not found.
    std::string SoundName(size_t index) const;

    // The selected entry's record and sound; null when m_curSound is out of range or the sound
    // was not found or could not be decoded.
    SoundChannel* SelectedChannel() const;
    sound::Sound* SelectedSound() const;

    std::vector<std::shared_ptr<AudioResource>> m_sounds;  // this component's own copies
    std::vector<std::unique_ptr<SoundChannel>> m_channels; // one record per sound, same index
    int32_t m_curSound = 0;
    NameList m_soundNames; // the editor's list of the sounds

private:
    friend class ComponentClass<AudioComponent>;
    void Register();
    // Appends an entry for `name` with `record` as its settings.
    void AppendEntry(const std::string& name, std::unique_ptr<SoundChannel> record);
    void StopAndClear();
};
