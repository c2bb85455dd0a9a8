#version 330 core
in vec2 screenCoord;

uniform sampler2D screenTexture;
uniform sampler2D mask;
// Screen tint: the picture is blended toward (r, g, b) by a; a = 0 leaves it unchanged.
uniform float r;
uniform float g;
uniform float b;
uniform float a;

out vec4 fragColour;

void main()
{
    vec3 scene = texture(screenTexture, screenCoord).rgb * texture(mask, screenCoord).rgb;
    fragColour = vec4(mix(scene, vec3(r, g, b), clamp(a, 0.0, 1.0)), 1.0);
}
