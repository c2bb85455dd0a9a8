#include "resources/SpriteResource.h"

#include "graphics/GraphicsSys.h"
#include "resources/ResourceManager.h"

#include <cstdint>
#include <imgui.h>

SpriteResource::SpriteResource(std::string name, std::string path, ResourceKind kind)
    : Resource(std::move(name), std::move(path), kind)
{
    GraphicsSys::InitSpritesheet(m_path, m_texture, m_width, m_height);
    if (m_texture)
        m_owner = std::shared_ptr<const uint32_t>(new uint32_t(m_texture),
                                                  [](const uint32_t* texture)
                                                  {
                                                      GraphicsSys::DeleteSpritesheet(*texture);
                                                      delete texture;
                                                  });
    ResourceManager::Instance()->AppendName(ResourceKind::Sprite, m_name);
}

std::unique_ptr<Resource> SpriteResource::Clone() const
{
    return std::unique_ptr<Resource>(new SpriteResource(*this));
}

void SpriteResource::ShowPreview() const
{
    if (!ImGui::GetCurrentContext() || !m_texture)
        return;
    ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(m_texture)), ImVec2(500.0f, 500.0f),
                 ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f), ImVec4(1.0f, 1.0f, 1.0f, 1.0f),
                 ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
}
