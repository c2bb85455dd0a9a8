#pragma once

#include "scripts/Script.h"

// Water that rises back to where it started in Rain and sinks by `displacement` in
// Clear, at 100 units per second; Snow holds it where it is. The displacement is saved
// on the frame's "enabled" element.
class WaterBehaviour : public ScriptClass<WaterBehaviour>
{
public:
    static constexpr const char* kTypeName = "waterbehaviour";
    static constexpr float kSpeed = 100.0f;

    WaterBehaviour();

    void Init() override;
    void Update(double dt) override;
    // Its settings, read and written by ScriptClass after the frame, in its own element (null: in the frame).
    static constexpr const char* kFileElement = nullptr;
    static const FieldList<WaterBehaviour>& Fields();

    float m_topY = 0.0f; // the owner's y at Init
    float m_lowY = 0.0f; // m_topY - m_displacement
    float m_displacement = 0.0f;
};
