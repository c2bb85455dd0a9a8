#version 330 core
// Debug outlines: placed like sprites, coloured by the tint alone.
layout (location = 0) in vec3 position;
layout (location = 1) in vec4 vertexColour;

uniform mat4 trans;
uniform mat4 projview;

void main()
{
    gl_Position = projview * trans * vec4(position, 1.0);
}
