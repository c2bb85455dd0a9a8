#pragma once

#include "resources/Resource.h"

namespace sound
{
class Sound;
}

// A sound decoded whole into memory by the sound back end. The sound belongs to the
// sound system and is not released here, so clones share it.
class AudioResource : public Resource
{
public:
    // Creates the sound (null when the file cannot be opened or decoded) and rebuilds
    // the audio name list from the registry.
    AudioResource(std::string name, std::string path, ResourceKind kind = ResourceKind::Audio);

    // Same name, path, kind and sound; like construction it rebuilds the audio name list.
    std::unique_ptr<Resource> Clone() const override;
    void ShowPreview() const override {}

    sound::Sound* m_sound = nullptr;

private:
    AudioResource(const AudioResource& other);
};
