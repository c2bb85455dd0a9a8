#pragma once

#include "core/Colour.h"
#include "core/Vec.h"

// One particle slot of an emitter. A slot whose life is 0 or less is free.
struct Particle
{
    Vec3 position{};
    Vec3 velocity{};
    Colour colour{};
    float size = 1.0f;
    float life = 0.0f; // seconds left
};
