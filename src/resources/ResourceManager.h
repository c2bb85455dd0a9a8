#pragma once

#include "engine/SingleInstance.h"

// Per-kind registries of every resource found in the resource directories.
class ResourceManager : public SingleInstance<ResourceManager>
{
public:
    ~ResourceManager();
    void LoadResources();

private:
    friend class SingleInstance<ResourceManager>;
    ResourceManager();
};
