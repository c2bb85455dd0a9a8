/*
 * Keeps a component's sounds and their playback records as two parallel vectors, so every change
 * to one is matched in the other at the same index. Loading and AddSound both append through
 * AppendEntry, which leaves the display names alone; callers refresh those once their changes are
 * done. The name list is thus derived from the entries, while the selection is a plain index that
 * is range-checked when it is used. Starting and mixing sounds is left to SoundSys, whose table
 * the component enters and leaves through Register and Unregister.
 */
#include "audio/AudioComponent.h"

#include "audio/SoundSys.h"
#include "core/Log.h"
#include "entities/Entity.h"
#include "entities/FieldList.h"
#include "entities/SystemLink.h"
#include "resources/AudioResource.h"
#include "resources/ResourceManager.h"

namespace
{
constexpr const char* kNoSound = "None";

// The "sound0" element of the container after "audio" and every later sibling element.
std::vector<pugi::xml_node> SoundElements(pugi::xml_node component)
{
    std::vector<pugi::xml_node> elements;
    // pugixml lookups on a null node give null nodes, so a missing "audio" or "sound0" yields an
    // empty list. Later siblings are taken whatever their names, and document order becomes entry
    // order.
    const pugi::xml_node container = component.child("audio").next_sibling();
    for (pugi::xml_node element = container.child("sound0"); element; element = element.next_sibling())
        if (element.type() == pugi::node_element)
            elements.push_back(element);
    return elements;
}
} // namespace

AudioComponent::AudioComponent() : ComponentClass(ComponentKind::Audio, kTypeName)
{
    RefreshSoundNames();
}

AudioComponent::~AudioComponent()
{
    StopAndClear();
}

void AudioComponent::StopAndClear()
{
    for (const std::unique_ptr<SoundChannel>& record : m_channels)
        record->Stop();
    m_channels.clear();
    m_sounds.clear();
}

std::unique_ptr<AudioComponent> AudioComponent::MakeCopy() const
{
    auto audio = std::make_unique<AudioComponent>();
    audio->m_enabled = m_enabled;
    audio->m_sounds = m_sounds;
    for (const std::unique_ptr<SoundChannel>& record : m_channels)
    {
        auto copy = std::make_unique<SoundChannel>(*record);
        // The copy has not played anything: destroying it must not stop this one's plays.
        copy->channel = sound::Channel{};
        audio->m_channels.push_back(std::move(copy));
    }
    audio->m_curSound = m_curSound;
    audio->m_soundNames = m_soundNames;
    return audio;
}

void AudioComponent::Register()
{
    EnterSystem(this, &SoundSys::m_audioComponents);
}

void AudioComponent::Unregister()
{
    LeaveSystem(this, &SoundSys::m_audioComponents);
}

const FieldList<AudioComponent>& AudioComponent::Fields()
{
    // Built once, on the first call; Deserialize and Serialize share it, so both use the same
    // names and places.
    static const FieldList<AudioComponent> list{
        Saved("curSound", &AudioComponent::m_curSound).In("audio"),
    };
    return list;
}

void AudioComponent::Deserialize(pugi::xml_node component)
{
    ReadEnabled(component);
    ReadFields(Fields(), *this, component);
    // Without this, a second load would append to the old entries instead of replacing them.
    StopAndClear();
    for (const pugi::xml_node element : SoundElements(component))
    {
        auto record = std::make_unique<SoundChannel>();
        record->Deserialize(element);
        AppendEntry(element.attribute("soundName").value(), std::move(record));
    }
    RefreshSoundNames();
}

void AudioComponent::Serialize(pugi::xml_node parent) const
{
    pugi::xml_node component = AppendComponentElement(parent);
    WriteFields(Fields(), *this, component);
    // Must come after the fields are written: the reader looks for the sounds in the node right
    // after "audio".
    pugi::xml_node container = component.append_child("sound");
    for (size_t i = 0; i < m_channels.size(); ++i)
    {
        // Numbered by current index, so after entry 0 of three is removed the other two are saved
        // as "sound0" and "sound1", and the reader still finds its starting element.
        pugi::xml_node element = container.append_child(("sound" + std::to_string(i)).c_str());
        element.append_attribute("soundName").set_value(SoundName(i).c_str());
        m_channels[i]->Serialize(element);
    }
}

void AudioComponent::AddSound(const std::string& name)
{
    AppendEntry(name, std::make_unique<SoundChannel>());
    RefreshSoundNames();
}

void AudioComponent::AppendEntry(const std::string& name, std::unique_ptr<SoundChannel> record)
{
    record->soundName = name;
    // Pushed even when the lookup finds nothing, which keeps the indices of both vectors aligned.
    m_sounds.push_back(ResourceManager::Instance()->GetAudioResource(name));
    m_channels.push_back(std::move(record));
}

void AudioComponent::RemoveSound(size_t index)
{
    if (index >= m_channels.size())
        return;
    m_channels[index]->Stop();
    m_channels.erase(m_channels.begin() + static_cast<std::ptrdiff_t>(index));
    m_sounds.erase(m_sounds.begin() + static_cast<std::ptrdiff_t>(index));
    RefreshSoundNames();
}

std::string AudioComponent::SoundName(size_t index) const
{
    if (index < m_sounds.size() && m_sounds[index])
        return m_sounds[index]->m_name;
    return index < m_channels.size() ? m_channels[index]->soundName : std::string();
}

void AudioComponent::RefreshSoundNames()
{
    m_soundNames.Clear();
    for (size_t i = 0; i < m_channels.size(); ++i)
    {
        m_soundNames.Add(SoundName(i));
        Log("Audio name:" + m_soundNames.m_names.back());
    }
    // The placeholder means the list can hold one name while there are no entries, so its size is
    // not the sound count.
    if (m_soundNames.Empty())
        m_soundNames.Add(kNoSound);
}

SoundChannel* AudioComponent::SelectedChannel() const
{
    // With two entries, 0 and 1 select a record, while -1 and 2 give null.
    if (m_curSound < 0 || static_cast<size_t>(m_curSound) >= m_channels.size())
        return nullptr;
    return m_channels[static_cast<size_t>(m_curSound)].get();
}

sound::Sound* AudioComponent::SelectedSound() const
{
    if (m_curSound < 0 || static_cast<size_t>(m_curSound) >= m_sounds.size())
        return nullptr;
    const std::shared_ptr<AudioResource>& resource = m_sounds[static_cast<size_t>(m_curSound)];
    // Can be null while SelectedChannel returns a record for the same index, so callers need to
    // check both.
    return resource ? resource->m_sound : nullptr;
}
