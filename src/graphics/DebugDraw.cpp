// The renderer's debug drawing: outlines and lines in world units through the active
// camera, for colliders, the camera bounds and the editor, and the debug lists.
#include "graphics/GraphicsSys.h"

#include "graphics/Camera.h"
#include "graphics/RenderMath.h"

#include <GL/glew.h>

namespace
{
const Colour kBoxBlue{0, 0, 255, 255};
const Colour kCircleRed{255, 0, 0, 255};
} // namespace

void GraphicsSys::DrawDebugList(const DebugDrawList& list)
{
    for (const DebugShape& shape : list.shapes)
        DrawDebugShape(shape.centre, shape.size, shape.vertexCount, shape.kind);
    for (const DebugLine& line : list.lines)
        DrawDebugLine(line.from, line.to, line.colour, line.angleOffset);
}

// Common start of the debug draws. Null means nothing was bound and the caller must stop;
// otherwise the shader is in use, and the caller binds a mesh, draws and finishes with UnbindAll.
const Shader* GraphicsSys::BeginDebugDraw(const Mat4& transform, const Colour& colour)
{
    if (!m_hasGL || !m_activeCamera || m_simpleShader.Empty())
        return nullptr;
    m_simpleShader.Use();
    m_simpleShader.SetMat4("trans", transform);
    m_simpleShader.SetMat4("projview", m_activeCamera->ProjView());
    m_simpleShader.SetTint(colour);
    return &m_simpleShader;
}

void GraphicsSys::DrawDebugShape(Vec2 centre, Vec2 size, int vertexCount, int kind)
{
    // Only kind 1 is a circle; other kinds are outlined as a box.
    const bool circle = kind == 1;
    if (!BeginDebugDraw(render_math::DebugShapeTransform(centre, size, kind), circle ? kCircleRed : kBoxBlue))
        return;
    (circle ? m_geometry.circle : m_geometry.spriteQuad).Bind();
    // The clamp keeps the draw within the uploaded vertices: a circle asked for with 50 points
    // draws 36, and a negative count draws nothing.
    glDrawArrays(GL_LINE_LOOP, 0, std::clamp(vertexCount, 0, circle ? Geometry::kCirclePoints : 4));
    UnbindAll();
}

void GraphicsSys::DrawDebugLine(Vec3 from, Vec3 to, Colour colour, float angleOffset)
{
    const Shader* shader =
        BeginDebugDraw(render_math::DebugLineTransform(from, to, m_lineReference, angleOffset), colour);
    if (!shader)
        return;
    m_geometry.line.Bind();
    // With two vertices the loop simply runs along the segment and back.
    glDrawArrays(GL_LINE_LOOP, 0, 2);
    // The tint returns to white while the shader is still in use, so this has to come before
    // UnbindAll.
    shader->SetTint(1.0f, 1.0f, 1.0f, 1.0f);
    UnbindAll();
}

void GraphicsSys::DrawDebugBox(Vec2 centre, Vec2 size, float angle, Colour colour)
{
    if (!BeginDebugDraw(render_math::DebugBoxTransform(centre, size, angle), colour))
        return;
    m_geometry.spriteQuad.Bind();
    // The quad's four corners are stored in order around its edge, so a loop over them traces the
    // outline without the index buffer, which would add the diagonal.
    glDrawArrays(GL_LINE_LOOP, 0, 4);
    UnbindAll();
}
