#pragma once

#include "scripts/Script.h"

// On the entity named "BossTrigger" (a body with a collider where the chase ends): when a
// collider of the entity named "ChaseBoss" touches it, the camera zooms out and pans to
// the boss for 3 s while the player is held, then follows the player again. The player's
// death re-arms it. Needs the camera with a "camerabehaviour" and the entity "Player".
// Type name "pantobossdeath"; saved as the script frame only.
class PanToBossDeath : public ScriptClass<PanToBossDeath>
{
public:
    static constexpr const char* kTypeName = "pantobossdeath";
    static constexpr double kPanTime = 3.0;
    static constexpr float kPanSpeed = 3.0f;
    static constexpr float kPanZoom = 9.0f;

    PanToBossDeath();

    void Update(double dt) override;
    // Clears the flags and the timer, so that the pan can happen again.
    void Reset();

    bool m_triggered = false;
    bool m_done = false;
    double m_timer = 0.0;
};
