#include "resources/ResourceManager.h"

#include "resources/AnimationResource.h"
#include "resources/Archetype.h"
#include "resources/AudioResource.h"
#include "resources/ShaderResource.h"
#include "resources/SpriteResource.h"

ResourceManager::ResourceManager() = default;

ResourceManager::~ResourceManager() = default;

void ResourceManager::LoadResources() {}

void ResourceManager::LoadDirectory(ResourceKind, const std::string&) {}

void ResourceManager::ReloadAudio() {}
void ResourceManager::ReloadShaders() {}
void ResourceManager::ReloadSprites() {}
void ResourceManager::ReloadAnimations() {}
void ResourceManager::ReloadArchetypes() {}
void ResourceManager::ReloadLevelList() {}

std::shared_ptr<ShaderResource> ResourceManager::GetShaderResource(const std::string&) const
{
    return {};
}
std::shared_ptr<SpriteResource> ResourceManager::GetSpriteResource(const std::string&) const
{
    return {};
}
std::shared_ptr<AnimationResource> ResourceManager::GetAnimationResource(const std::string&) const
{
    return {};
}
Animation ResourceManager::CopyAnimationResource(const std::string&) const
{
    return {};
}
std::shared_ptr<AudioResource> ResourceManager::GetAudioResource(const std::string&)
{
    return {};
}

void ResourceManager::AppendName(ResourceKind, const std::string&) {}
void ResourceManager::RebuildAudioNames() {}

const std::string& ResourceManager::Directory(ResourceKind) const
{
    return m_audioDirectory;
}

bool ResourceManager::ImportSpriteFile(const std::string&)
{
    return false;
}
bool ResourceManager::ImportAudioFile(const std::string&)
{
    return false;
}
bool ResourceManager::ImportShaderFile(const std::string&)
{
    return false;
}
bool ResourceManager::AddSpriteFile(const std::string&)
{
    return false;
}
bool ResourceManager::AddAudioFile(const std::string&)
{
    return false;
}
bool ResourceManager::AddArchetypeFile(const std::string&)
{
    return false;
}
bool ResourceManager::SaveAnimationAs(const Animation&, const std::string&)
{
    return false;
}
