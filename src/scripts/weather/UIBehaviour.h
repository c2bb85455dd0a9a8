#pragma once

#include "scripts/Script.h"

// The weather indicator: in Clear the sun stands raised and bright and animates; in Rain
// and Snow it sinks by (25, 25) behind the cloud and stops, and the cloud drizzles grey
// (Rain) or white (Snow) particles.
//
// What a level gives it (each missing piece is skipped and reported once): an entity
// "sun" with a transform and a sprite (its children move with it), and an entity "cloud"
// with a sprite and a "particle system". Type name "uibehaviour"; no settings of its own.
class UIBehaviour : public ScriptClass<UIBehaviour>
{
public:
    static constexpr const char* kTypeName = "uibehaviour";
    static constexpr float kSunDrop = 25.0f;

    UIBehaviour();
    void Init() override;
    void Update(double dt) override;

    Entity* m_sun = nullptr; // not owned, nor the cloud
    Entity* m_cloud = nullptr;
    bool m_sunRaised = false;

private:
    void MoveSun(bool raise);
    void Colour(uint8_t grey) const;
    void Drizzle(float rate, const uint8_t* grey) const;
};
