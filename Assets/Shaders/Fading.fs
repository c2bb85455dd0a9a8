#version 330 core
in vec2 cellCoord;

uniform sampler2D sheet;
uniform float r;
uniform float g;
uniform float b;
uniform float a;
uniform int fadeIn;       // 1 while the scene fades in from black, 0 while it fades out
uniform float time;       // seconds since the phase began
uniform float timeToFade; // length of the phase

out vec4 fragColour;

void main()
{
    float progress = clamp(time / max(timeToFade, 0.0001), 0.0, 1.0);
    float light = fadeIn == 1 ? progress : 1.0 - progress;
    vec4 texel = texture(sheet, cellCoord) * vec4(r, g, b, a);
    fragColour = vec4(texel.rgb * light, texel.a);
}
