#version 330 core
// Sprites with a named effect: the same placement and cell as the default program.
layout (location = 0) in vec3 position;
layout (location = 1) in vec4 vertexColour;
layout (location = 2) in vec2 texCoord;

uniform mat4 trans;
uniform mat4 projview;
uniform mat4 texMat;

out vec2 cellCoord;

void main()
{
    gl_Position = projview * trans * vec4(position, 1.0);
    cellCoord = (texMat * vec4(texCoord, 0.0, 1.0)).xy;
}
