#pragma once

#include "scripts/Script.h"

// A totem that lights up while the player touches it: its lit animation, the flame of
// its first child shown, and its sound each time the player arrives. It saves only its
// frame.
class TotemBehaviour : public ScriptClass<TotemBehaviour>
{
public:
    static constexpr const char* kTypeName = "totembehaviour";
    static constexpr uint32_t kAnimDark = 0;
    static constexpr uint32_t kAnimLit = 1;

    TotemBehaviour();

    void Update(double dt) override;

    bool m_lit = false;
};
