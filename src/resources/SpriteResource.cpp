#include "resources/SpriteResource.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "graphics/GraphicsSys.h"
#include "resources/ResourceManager.h"
#include "resources/TextureLoad.h"

#include <cstdint>
#include <imgui.h>

SpriteTexture::~SpriteTexture()
{
    if (load)
        load->Claim();
    GraphicsSys::DeleteSpritesheet(name);
}

void SpriteTexture::Resolve(bool upload)
{
    if (!load)
        return;
    const std::shared_ptr<TextureLoad> taken = std::move(load);
    taken->Finish();
    width = taken->Width();
    height = taken->Height();
    if (taken->Failed())
        Log(taken->Error());
    else if (upload)
        GraphicsSys::UploadSpritesheet(name, taken->Pixels().data(), width, height);
    taken->Pixels() = {};
}

SpriteResource::SpriteResource(std::string name, std::string path, ResourceKind kind)
    : Resource(std::move(name), std::move(path), kind), m_texture(std::make_shared<SpriteTexture>())
{
    ResourceManager* resources = ResourceManager::Instance();
    if (g_eagerTextures)
        GraphicsSys::InitSpritesheet(m_path, m_texture->name, m_texture->width, m_texture->height);
    else
    {
        m_texture->name = GraphicsSys::CreateSpritesheet();
        m_texture->load = std::make_shared<TextureLoad>(m_path);
        resources->QueueTextureLoad(m_texture);
        Log("GraphicsSys::InitSpritesheet::Success");
    }
    resources->AppendName(ResourceKind::Sprite, m_name);
}

std::unique_ptr<Resource> SpriteResource::Clone() const
{
    return std::unique_ptr<Resource>(new SpriteResource(*this));
}

void SpriteResource::ShowPreview() const
{
    if (!ImGui::GetCurrentContext() || !Texture())
        return;
    ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(Texture())), ImVec2(500.0f, 500.0f),
                 ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f), ImVec4(1.0f, 1.0f, 1.0f, 1.0f),
                 ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
}
