#pragma once

#include "scripts/Script.h"

// A cave tile that lets the daylight through: its own sprite is translucent (alpha 100)
// in Clear weather and opaque white in Rain and Snow, set again every frame whatever
// changed it. Needs a sprite on its entity (reported once when missing).
// Type name "cavetilebehaviour"; no settings of its own.
class CaveTilesBehaviour : public ScriptClass<CaveTilesBehaviour>
{
public:
    static constexpr const char* kTypeName = "cavetilebehaviour";
    static constexpr uint8_t kClearAlpha = 100;

    CaveTilesBehaviour();
    void Update(double dt) override;
};
