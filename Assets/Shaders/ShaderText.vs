#version 330 core
// Glyph quads in window pixels: xy position, zw texture coordinate.
layout (location = 0) in vec4 vertex;

uniform mat4 projection;

out vec2 glyphCoord;

void main()
{
    gl_Position = projection * vec4(vertex.xy, 0.0, 1.0);
    glyphCoord = vertex.zw;
}
