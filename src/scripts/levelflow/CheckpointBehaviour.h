#pragma once

#include "scripts/Script.h"

// Stores the player's respawn point the first time the player touches it, and lights up.
// Whether it is still armed is what its file frame's "comp_enabled" holds (the script
// itself stays enabled); the frame is followed by an empty "CheckPoint" element.
class CheckpointBehaviour : public ScriptClass<CheckpointBehaviour>
{
public:
    static constexpr const char* kTypeName = "checkpointbehaviour";

    // Sprite animation of a reached checkpoint; sound entries of the lighting.
    static constexpr uint32_t kAnimLit = 1;
    static constexpr int32_t kSoundReached = 0;
    static constexpr int32_t kSoundBurning = 1;

    CheckpointBehaviour();

    void Init() override;
    void Update(double dt) override;
    void Deserialize(pugi::xml_node component) override;
    void Serialize(pugi::xml_node parent) const override;
    // Every saved or edited field, in file order.
    static const FieldList<CheckpointBehaviour>& Fields();

    bool m_armed = true; // not reached yet

private:
    void Reach(Entity& player);
};
