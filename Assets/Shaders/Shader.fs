#version 330 core
in vec2 cellCoord;

uniform sampler2D sheet;
uniform float r;
uniform float g;
uniform float b;
uniform float a;

out vec4 fragColour;

void main()
{
    fragColour = texture(sheet, cellCoord) * vec4(r, g, b, a);
}
