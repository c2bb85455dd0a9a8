/*
 * Fills the sheet name and frames from the file during construction and lists the name with the
 * manager, so that Clone and Copy only duplicate what is in memory.
 */
#include "resources/AnimationResource.h"

#include "resources/AnimationFile.h"
#include "resources/ResourceManager.h"

AnimationResource::AnimationResource(std::string name, std::string path, ResourceKind kind)
    : Resource(std::move(name), std::move(path), kind)
{
    ReadAnimationFile(m_path, m_sheetName, m_frames);
    m_frameCount = static_cast<uint32_t>(m_frames.size());
    ResourceManager::Instance()->AppendName(ResourceKind::Animation, m_name);
}

std::unique_ptr<Resource> AnimationResource::Clone() const
{
    // The copy constructor is private, which puts it out of reach of std::make_unique.
    return std::unique_ptr<Resource>(new AnimationResource(*this));
}

Animation AnimationResource::Copy() const
{
    return {m_name, m_sheetName, m_frames, m_frameCount};
}
