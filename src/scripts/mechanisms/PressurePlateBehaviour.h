#pragma once

#include "core/Vec.h"
#include "scripts/Script.h"

// A plate that raises its gate (the owner's first child) by 128 units while the player
// or a boar stands on it, sinking itself by 64, and lets both down again when left. It
// saves only its frame.
class PressurePlateBehaviour : public ScriptClass<PressurePlateBehaviour>
{
public:
    static constexpr const char* kTypeName = "pressureplatebehaviour";
    static constexpr float kGateRise = 128.0f;
    static constexpr float kPlateSink = 64.0f;
    static constexpr float kGateSpeed = 900.0f;
    static constexpr float kPlateSpeed = 300.0f;

    PressurePlateBehaviour();

    void Init() override;
    void Update(double dt) override;

    bool m_pressed = false;
    Vec3 m_plateStart{};
    Vec3 m_gateStart{};
    bool m_soundPlayed = false; // the press sound has played; the release sound is owed

private:
    bool IsPressed() const;
    void Press(double dt);
    void Release(double dt);
    Entity* Gate() const;
    void PlayClick() const;
};
