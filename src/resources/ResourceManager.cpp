#include "resources/ResourceManager.h"

#include "engine/Log.h"

ResourceManager::ResourceManager() = default;

ResourceManager::~ResourceManager() = default;

void ResourceManager::LoadResources() {}

// Importing arrives with the resource folders' scanning; until then a drop is only reported.
void ResourceManager::ImportSpriteFile(const std::string& path)
{
    Log("ResourceManager::ImportSpriteFile::NotAvailable " + path);
}

void ResourceManager::ImportAudioFile(const std::string& path)
{
    Log("ResourceManager::ImportAudioFile::NotAvailable " + path);
}

void ResourceManager::ImportShaderFile(const std::string& path)
{
    Log("ResourceManager::ImportShaderFile::NotAvailable " + path);
}
