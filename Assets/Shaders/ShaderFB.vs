#version 330 core
// The full-screen quad that puts the off-screen scene on the window.
layout (location = 0) in vec2 position;
layout (location = 1) in vec2 texCoord;

out vec2 screenCoord;

void main()
{
    gl_Position = vec4(position, 0.0, 1.0);
    screenCoord = texCoord;
}
