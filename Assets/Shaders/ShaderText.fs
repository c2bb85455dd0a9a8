#version 330 core
in vec2 glyphCoord;

uniform sampler2D glyph;
uniform vec4 textColour;

out vec4 fragColour;

void main()
{
    // The glyph bitmap is coverage in the red channel.
    fragColour = vec4(textColour.rgb, textColour.a * texture(glyph, glyphCoord).r);
}
