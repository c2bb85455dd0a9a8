#version 330 core
// The cell's texel tinted by the particle's own colour (its alpha fades the particle).
in vec2 cellCoord;
in vec4 particleColour;

uniform sampler2D sheet;

out vec4 fragColour;

void main()
{
    fragColour = texture(sheet, cellCoord) * particleColour;
}
