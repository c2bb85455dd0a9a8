#pragma once

#include "resources/Resource.h"

#include <cstdint>
#include <functional>
#include <memory>

class TextureLoad;

// The GL texture of a sprite resource and its clones, deleted when the last of them goes. Its
// image may still be decoding: the texture name exists from the start, the pixels arrive when
// the texture is first needed (or earlier, between frames).
struct SpriteTexture
{
    SpriteTexture() = default;
    SpriteTexture(const SpriteTexture&) = delete;
    SpriteTexture& operator=(const SpriteTexture&) = delete;
    // Cancels a decode nobody has started and deletes the texture.
    ~SpriteTexture();

    // Waits for the decode (running it here when no worker has started it), takes the size,
    // uploads the pixels when `upload`, logs a failed decode, and lets go of the pixels.
    void Resolve(bool upload = true);
    bool Pending() const { return load != nullptr; }

    uint32_t name = 0; // GL texture name; 0 headless
    int32_t width = 0;
    int32_t height = 0;
    std::shared_ptr<TextureLoad> load; // the decode still to be taken in; null once resolved
};

// A texture made from an image file. Clones share it; a reload replacing it frees it.
class SpriteResource : public Resource
{
public:
    // Creates the texture name. With g_eagerTextures (the plain way) it decodes and uploads
    // the image at once; otherwise the decode is queued for the background. A missing or
    // undecodable file gives width and height 0. Appends the name to the sprite name list.
    SpriteResource(std::string name, std::string path, ResourceKind kind = ResourceKind::Sprite);

    std::unique_ptr<Resource> Clone() const override;
    // A 500 x 500 image of the whole texture, drawn by the preview the editor installs;
    // nothing without one.
    void ShowPreview() const override;
    // The editor's drawing of a sprite preview (its UI toolkit stays in the editor); null
    // removes it.
    static void SetPreviewDraw(std::function<void(const SpriteResource&)> draw);

    // The GL texture name, its image uploaded (0 headless, where nothing is decoded for it).
    uint32_t Texture() const
    {
        if (m_texture->Pending() && m_texture->name != 0)
            m_texture->Resolve();
        return m_texture->name;
    }
    // The image's size; 0 x 0 when the file could not be read or decoded.
    int32_t Width() const
    {
        Resolve();
        return m_texture->width;
    }
    int32_t Height() const
    {
        Resolve();
        return m_texture->height;
    }
    // True while the image has not been taken in yet.
    bool Pending() const { return m_texture->Pending(); }
    void Resolve() const
    {
        if (m_texture->Pending())
            m_texture->Resolve();
    }
    const std::shared_ptr<SpriteTexture>& SharedTexture() const { return m_texture; }

private:
    SpriteResource(const SpriteResource&) = default;

    std::shared_ptr<SpriteTexture> m_texture;
};
