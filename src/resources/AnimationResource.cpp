#include "resources/AnimationResource.h"

AnimationResource::AnimationResource(std::string name, std::string path, ResourceKind kind)
    : Resource(std::move(name), std::move(path), kind)
{
}

std::unique_ptr<Resource> AnimationResource::Clone() const
{
    return std::unique_ptr<Resource>(new AnimationResource(*this));
}

Animation AnimationResource::Copy() const
{
    return {m_name, m_sheetName, m_frames, m_frameCount};
}
