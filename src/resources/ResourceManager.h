#pragma once

#include "engine/SingleInstance.h"

#include <string>

// Per-kind registries of every resource found in the resource directories.
class ResourceManager : public SingleInstance<ResourceManager>
{
public:
    ~ResourceManager();
    void LoadResources();
    // Copy a dropped file into the resource folders and load it.
    void ImportSpriteFile(const std::string& path);
    void ImportAudioFile(const std::string& path);
    void ImportShaderFile(const std::string& path);

private:
    friend class SingleInstance<ResourceManager>;
    ResourceManager();
};
