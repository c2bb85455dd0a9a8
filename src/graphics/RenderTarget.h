#pragma once

#include <cstdint>

// An off-screen framebuffer with one 8-bit colour texture (linear filters) as colour
// attachment 0. Needs a current GL context.
class RenderTarget
{
public:
    // Creates the framebuffer and an RGBA texture of width x height; true when complete.
    // The window's framebuffer is bound afterwards.
    bool Create(uint32_t width, uint32_t height);
    // Re-specifies the texture at the size (RGB when `withAlpha` is false) and re-attaches it.
    void Respecify(uint32_t width, uint32_t height, bool withAlpha);
    void Bind() const;
    // Deletes the framebuffer and its texture.
    void Release();

    uint32_t m_framebuffer = 0;
    uint32_t m_texture = 0;
};

// Makes the window's own framebuffer the target again.
void BindWindowFramebuffer();
