#pragma once

#include "scripts/Script.h"

class AudioComponent;
class SpriteComponent;

// Water that freezes into walkable floor when Snow begins and thaws back when it ends:
// frozen it has a solid body and the tag "floor", liquid it has no body and the tag
// "water". Without an audio component it never freezes. It saves only its frame.
class FrozenWaterBehaviour : public ScriptClass<FrozenWaterBehaviour>
{
public:
    static constexpr const char* kTypeName = "frozenwaterbehaviour";

    enum Animation : uint32_t
    {
        kAnimWaves = 0,
        kAnimFreeze = 1,
        kAnimThaw = 2,
    };
    static constexpr uint32_t kThawLastFrame = 7;
    static constexpr uint8_t kLiquidAlpha = 120;
    static constexpr int32_t kSoundFreeze = 0;
    static constexpr int32_t kSoundThaw = 1;

    FrozenWaterBehaviour();

    void Init() override;
    void Update(double dt) override;

    SpriteComponent* m_sprite = nullptr; // the owner's, set at Init; not owned
    AudioComponent* m_audio = nullptr;   // the owner's or null, set at Init; not owned
    bool m_frozen = false;
    bool m_freezeDone = false; // no second freeze before a thaw

private:
    void Freeze();
    void StayLiquid(uint8_t previousWeather);
    void SetSolid(bool solid) const;
};
