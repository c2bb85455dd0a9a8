#pragma once

#include "scripts/Script.h"

template <class T> struct FieldList;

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
    void Deserialize(pugi::xml_node component) override;
    void Serialize(pugi::xml_node parent) const override;
    // Every saved or edited field, in file order.
    static const FieldList<WaterBehaviour>& Fields();

    float m_topY = 0.0f; // the owner's y at Init
    float m_lowY = 0.0f; // m_topY - m_displacement
    float m_displacement = 0.0f;
};
