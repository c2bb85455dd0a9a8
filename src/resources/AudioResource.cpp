#include "resources/AudioResource.h"

AudioResource::AudioResource(std::string name, std::string path, ResourceKind kind)
    : Resource(std::move(name), std::move(path), kind)
{
}

AudioResource::AudioResource(const AudioResource& other) : Resource(other), m_sound(other.m_sound) {}

std::unique_ptr<Resource> AudioResource::Clone() const
{
    return std::unique_ptr<Resource>(new AudioResource(*this));
}
