#pragma once

#include "resources/Resource.h"

#include <memory>

namespace sound
{
class Sound;
}

// A sound decoded whole into memory by the sound back end. Clones share the sound, which
// is released when the last of them goes (a reload replacing it frees its memory).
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
    std::shared_ptr<sound::Sound> m_owner; // m_sound, released with the last sharer
    AudioResource(const AudioResource& other);
};
