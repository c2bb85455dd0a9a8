/*
 * Loads a shader's text into memory on construction and lists its name; a failed read still leaves
 * a listed resource.
 */
#include "resources/ShaderResource.h"

#include "core/Log.h"
#include "resources/ResourceManager.h"

#include <fstream>
#include <sstream>

namespace
{
bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::ifstream file(path);
    if (!file)
        return false;
    std::ostringstream buffer;
    buffer << file.rdbuf();
    // Inserting a stream buffer that yields no characters sets failbit, so an empty file also
    // counts as unreadable.
    if (file.bad() || buffer.fail())
        return false;
    text = buffer.str();
    return true;
}
} // namespace

ShaderResource::ShaderResource(std::string name, std::string path, ResourceKind kind)
    : Resource(std::move(name), std::move(path), kind)
{
    // Reads through m_path because path has already been moved from.
    if (!ReadWholeFile(m_path, m_source))
    {
        m_source.clear();
        Log("ShaderResource::CTOR::File not successfully read:" + m_path);
    }
    ResourceManager::Instance()->AppendName(ResourceKind::Shader, m_name);
}

std::unique_ptr<Resource> ShaderResource::Clone() const
{
    return std::unique_ptr<Resource>(new ShaderResource(*this));
}
