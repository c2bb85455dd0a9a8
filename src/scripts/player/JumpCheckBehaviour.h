#pragma once

#include "scripts/Script.h"

// The ground sensor: follows the player's feet and writes the player body's grounded
// flag every frame from what the sensor touches with its top in the sensor's lower part
// (what is underfoot, not a wall beside the player). Type name "jumpcheckbehaviour"; file
// element "JumpCheckBehaviour" (empty).
class JumpCheckBehaviour : public ScriptClass<JumpCheckBehaviour>
{
public:
    static constexpr const char* kTypeName = "jumpcheckbehaviour";
    static constexpr float kFeetOffset = 40.0f;
    // Part of the sensor's height, from its bottom, where the top of ground must lie.
    static constexpr float kGroundReach = 0.4f;

    JumpCheckBehaviour();

    void Init() override;
    void Update(double dt) override;
    static constexpr const char* kFileElement = "JumpCheckBehaviour"; // empty, after the frame

    // Whether what the sensor touches now counts as ground.
    bool SensesGround() const;
    // Whether an entity of this tag is ground to stand on in this weather.
    static bool IsGround(const std::string& tag, uint8_t weather);
    // Whether some live entity carries a ground sensor.
    static bool LevelHasSensor();

    Entity* m_player = nullptr;
};
