#version 330 core
// How the scene, the mask and the screen tint make the window's picture.
//
//   light  = clamp(tint.rgb / 0.3, 0, 1)   0.3 is the light of a clear day
//   shade  = mix(mask, 1, light)           the light lifts the mask's shadow
//   colour = scene * mix(1, shade, a) * grade
//
// The mask says where the weather's shadow falls and how deep (white: nowhere; the
// storm gradient: most at the top of the screen). The tint says how much light lifts it:
// a clear day (0.3, 0.3, 0.3, 1) lifts it completely, so a clear picture is the scene
// itself whatever mask is set; a storm between flashes (0, 0, 0, 1) shows the mask's full
// shadow, and a lightning flash lifts it back towards full light as its intensity climbs.
// `a` weighs the whole effect (0, the default, leaves the scene as it is). The grade
// multiplies the result last: (1, 1, 1) changes nothing, snow sets a cool one.
in vec2 screenCoord;

uniform sampler2D screenTexture;
uniform sampler2D mask;
uniform float r;
uniform float g;
uniform float b;
uniform float a;
uniform vec4 grade; // rgb used
// 1 where the scene target keeps its rows top first (the window's way up): its texture then
// holds the picture upside down. The mask is always bottom row first.
uniform int sceneRowsTopFirst;

out vec4 fragColour;

const float kDaylight = 0.3;

void main()
{
    vec2 sceneCoord = sceneRowsTopFirst != 0 ? vec2(screenCoord.x, 1.0 - screenCoord.y) : screenCoord;
    vec3 scene = texture(screenTexture, sceneCoord).rgb;
    vec3 shadow = texture(mask, screenCoord).rgb;
    vec3 light = clamp(vec3(r, g, b) / kDaylight, 0.0, 1.0);
    vec3 shade = mix(shadow, vec3(1.0), light);
    vec3 picture = scene * mix(vec3(1.0), shade, clamp(a, 0.0, 1.0));
    fragColour = vec4(clamp(picture * grade.rgb, 0.0, 1.0), 1.0);
}
