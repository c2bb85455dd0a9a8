#include "resources/ShaderResource.h"

ShaderResource::ShaderResource(std::string name, std::string path, ResourceKind kind)
    : Resource(std::move(name), std::move(path), kind)
{
}

std::unique_ptr<Resource> ShaderResource::Clone() const
{
    return std::unique_ptr<Resource>(new ShaderResource(*this));
}
