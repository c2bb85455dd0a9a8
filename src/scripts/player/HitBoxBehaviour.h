#pragma once

#include "scripts/Script.h"

// The player's attack hit box, a separate entity the player moves in front of itself.
// The attack makes it live for a short while; scripts that can be hit read isAttacking.
// Type name "hitboxbehaviour"; file element "HitBoxBehaviour".
class HitBoxBehaviour : public ScriptClass<HitBoxBehaviour>
{
public:
    static constexpr const char* kTypeName = "hitboxbehaviour";
    static constexpr float kLifeSpan = 0.3f;

    HitBoxBehaviour();

    void Init() override;
    void Update(double dt) override;
    // Its settings, read and written by ScriptClass after the frame, in its own element.
    static constexpr const char* kFileElement = "HitBoxBehaviour";
    static const FieldList<HitBoxBehaviour>& Fields();

    // Some entity tagged "Fireboar" touches the hit box while the weather is Snow.
    bool TouchesFrozenBoar() const;

    float m_hitBoxLifeSpan = kLifeSpan;
    bool m_isAttacking = false;
};
