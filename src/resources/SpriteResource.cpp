/*
 * Gives a sprite its texture at once or in two steps: the constructor creates the name and queues
 * a decode, and Resolve later takes in size and pixels. Clones hold the same SpriteTexture, so one
 * Resolve serves them all. Previews go through a replaceable callback.
 */
#include "resources/SpriteResource.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "graphics/GraphicsSys.h"
#include "resources/ResourceManager.h"
#include "resources/TextureLoad.h"

#include <cstdint>

SpriteTexture::~SpriteTexture()
{
    // A worker runs a load only if its own Claim succeeds, so claiming here makes it skip one not
    // yet started.
    if (load)
        load->Claim();
    GraphicsSys::DeleteSpritesheet(name);
}

void SpriteTexture::Resolve(bool upload)
{
    if (!load)
        return;
    // Emptying the member first makes Pending() false from here on, so a second Resolve returns at
    // once.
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

namespace
{
// A function-local static, so the callback exists by its first use whatever the static
// initialization order.
std::function<void(const SpriteResource&)>& PreviewDraw()
{
    static std::function<void(const SpriteResource&)> draw;
    return draw;
}
} // namespace

void SpriteResource::ShowPreview() const
{
    if (PreviewDraw())
        PreviewDraw()(*this);
}

void SpriteResource::SetPreviewDraw(std::function<void(const SpriteResource&)> draw)
{
    PreviewDraw() = std::move(draw);
}
