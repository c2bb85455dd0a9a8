#include "resources/SpriteResource.h"

SpriteResource::SpriteResource(std::string name, std::string path, ResourceKind kind)
    : Resource(std::move(name), std::move(path), kind)
{
}

std::unique_ptr<Resource> SpriteResource::Clone() const
{
    return std::unique_ptr<Resource>(new SpriteResource(*this));
}

void SpriteResource::ShowPreview() const {}
