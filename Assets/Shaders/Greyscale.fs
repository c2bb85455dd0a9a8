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
    vec4 texel = texture(sheet, cellCoord);
    // Perceived brightness (Rec. 601 weights), so greens stay lighter than blues.
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    fragColour = vec4(vec3(grey), texel.a) * vec4(r, g, b, a);
}
