#pragma once

#include "resources/Resource.h"

#include <string>

// The text of one shader source file; compiled by the renderer.
class ShaderResource : public Resource
{
public:
    // Reads the whole file; an unreadable one leaves the source empty (with a diagnostic).
    // Appends the name to the shader name list.
    ShaderResource(std::string name, std::string path, ResourceKind kind = ResourceKind::Shader);

    std::unique_ptr<Resource> Clone() const override;
    void ShowPreview() const override {}

    std::string m_source;

private:
    ShaderResource(const ShaderResource&) = default;
};
