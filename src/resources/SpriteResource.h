#pragma once

#include "resources/Resource.h"

#include <cstdint>
#include <memory>

// A texture made from an image file. Clones share the GL texture, which is deleted when
// the last of them goes (a reload replacing it frees it).
class SpriteResource : public Resource
{
public:
    // Decodes the image and (with a GL context) uploads it; a missing or undecodable
    // file leaves width and height 0. Appends the name to the sprite name list.
    SpriteResource(std::string name, std::string path, ResourceKind kind = ResourceKind::Sprite);

    std::unique_ptr<Resource> Clone() const override;
    // A 500 x 500 image of the whole texture; nothing without an editor frame.
    void ShowPreview() const override;

    uint32_t m_texture = 0; // GL texture name; 0 headless
    int32_t m_width = 0;
    int32_t m_height = 0;

private:
    SpriteResource(const SpriteResource&) = default;

    std::shared_ptr<const uint32_t> m_owner; // m_texture, deleted with the last sharer
};
