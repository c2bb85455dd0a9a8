/*
 * Manages an off-screen framebuffer and the colour texture attached to it. Create makes both names
 * and leaves the storage and attachment to Respecify, which can later change size or format under
 * the same names. Release deletes them and returns the object to its empty state, ready for
 * another Create.
 */
#include "graphics/RenderTarget.h"

#include <GL/glew.h>

bool RenderTarget::Create(uint32_t width, uint32_t height)
{
    glGenFramebuffers(1, &m_framebuffer);
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Attaches the texture too, so it must run before the completeness check.
    Respecify(width, height, true);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    BindWindowFramebuffer();
    return complete;
}

void RenderTarget::Respecify(uint32_t width, uint32_t height, bool withAlpha)
{
    if (m_texture == 0)
        return;
    const GLenum format = withAlpha ? GL_RGBA : GL_RGB;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The null pointer allocates storage without filling it, so the old picture is lost and the
    // new texels are undefined until drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, withAlpha ? GL_RGBA8 : GL_RGB8, static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, format, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    // This framebuffer stays bound on return; Create switches back to the window's itself.
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
}

void RenderTarget::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

bool RenderTarget::KeepRowsTopFirst(bool on)
{
    if (m_framebuffer == 0 || !GLEW_MESA_framebuffer_flip_y)
        return false;
    const GLint wanted = on ? GL_TRUE : GL_FALSE;
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // The core entry point takes the name from GL 4.3 on; before that only the extension's does.
    if (glFramebufferParameteri)
        glFramebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, wanted);
    else if (glFramebufferParameteriMESA)
        glFramebufferParameteriMESA(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, wanted);
    // Read back rather than assumed: without a query entry point the answer stays false.
    GLint flipped = GL_FALSE;
    if (glGetFramebufferParameteriv)
        glGetFramebufferParameteriv(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, &flipped);
    else if (glGetFramebufferParameterivMESA)
        glGetFramebufferParameterivMESA(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, &flipped);
    // A renderer that rejects the parameter raises an error, which makes the answer false. The
    // loop empties the error queue for later checks.
    while (glGetError() != GL_NO_ERROR)
        flipped = GL_FALSE;
    BindWindowFramebuffer();
    m_rowsTopFirst = flipped == GL_TRUE;
    return m_rowsTopFirst;
}

void RenderTarget::Release()
{
    if (m_framebuffer != 0)
        glDeleteFramebuffers(1, &m_framebuffer);
    if (m_texture != 0)
        glDeleteTextures(1, &m_texture);
    // Zeroed names make a second Release do nothing and let Respecify return early.
    m_framebuffer = 0;
    m_texture = 0;
    m_rowsTopFirst = false;
}

void BindWindowFramebuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
