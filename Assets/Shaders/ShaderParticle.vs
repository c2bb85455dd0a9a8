#version 330 core
// One instance per particle: the unit quad is scaled by the particle's size, placed at
// its position and textured with the emitter's cell.
layout(location = 0) in vec3 corner;
layout(location = 1) in vec4 positionAndSize;
layout(location = 2) in vec4 colour;
layout(location = 3) in vec2 texCoord;

uniform mat4 matrix; // camera projection * view
uniform mat4 texMat; // picks the cell out of the sheet

out vec2 cellCoord;
out vec4 particleColour;

void main()
{
    vec3 world = vec3(positionAndSize.xy + corner.xy * positionAndSize.w, positionAndSize.z + corner.z);
    gl_Position = matrix * vec4(world, 1.0);
    // The quad has v = 0 at its bottom edge but sheets are stored top row first (v = 0 at
    // the top of the image): flip v so particle images stand upright.
    cellCoord = (texMat * vec4(texCoord.x, 1.0 - texCoord.y, 0.0, 1.0)).xy;
    particleColour = colour;
}
