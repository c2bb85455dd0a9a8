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
    // Asks the renderer to keep this target's rows top first, as it keeps the window's, so that
    // what is drawn here is rasterised the same way up as on the window (a sample point on a pixel
    // edge then falls on the same side). The texture then holds the picture upside down: row 0 is
    // the top. `on` false goes back to GL's own order. Returns whether the rows are kept top
    // first: false, and nothing changes, where the renderer cannot.
    bool KeepRowsTopFirst(bool on = true);
    // Deletes the framebuffer and its texture.
    void Release();

    uint32_t m_framebuffer = 0;
    uint32_t m_texture = 0;
    bool m_rowsTopFirst = false;
};

// Makes the window's own framebuffer the target again.
void BindWindowFramebuffer();
