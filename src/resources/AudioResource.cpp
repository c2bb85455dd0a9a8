#include "resources/AudioResource.h"

#include "audio/SoundSys.h"
#include "resources/ResourceManager.h"

AudioResource::AudioResource(std::string name, std::string path, ResourceKind kind)
    : Resource(std::move(name), std::move(path), kind)
{
    // Without an initialised back end this only logs and leaves the sound null.
    if (sound::System* system = SoundSys::Instance()->m_system.get())
        system->createSound(m_path, sound::kCreateSample, &m_sound);
    if (m_sound)
        m_owner.reset(m_sound,
                      [](sound::Sound* sound)
                      {
                          // The back end checks the handle, so a system released first is safe.
                          if (SoundSys::HasInstance() && SoundSys::Instance()->m_system)
                              SoundSys::Instance()->m_system->releaseSound(sound);
                      });
    ResourceManager::Instance()->RebuildAudioNames();
}

AudioResource::AudioResource(const AudioResource& other)
    : Resource(other), m_sound(other.m_sound), m_owner(other.m_owner)
{
    ResourceManager::Instance()->RebuildAudioNames();
}

std::unique_ptr<Resource> AudioResource::Clone() const
{
    return std::unique_ptr<Resource>(new AudioResource(*this));
}
