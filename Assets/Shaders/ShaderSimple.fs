#version 330 core
uniform float r;
uniform float g;
uniform float b;
uniform float a;

out vec4 fragColour;

void main()
{
    fragColour = vec4(r, g, b, a);
}
