#pragma once

#include "scripts/Script.h"

class AudioComponent;

// A vine plant that blocks the way until the player's attack cuts it, which works only
// in Clear weather while it shows the frame where it droops (6). A cut plant falls for
// a second, then disappears; the player's respawn brings it back with Reset. The frame
// is followed by an empty "PlantBehaviour" element.
class PlantBehaviour : public ScriptClass<PlantBehaviour>
{
public:
    static constexpr const char* kTypeName = "plantbehaviour";
    static constexpr uint32_t kCuttableFrame = 6;
    static constexpr float kDeathTime = 1.0f;

    enum Animation : uint32_t
    {
        kAnimRain = 0,
        kAnimClear = 1,
        kAnimCut = 2,
    };
    enum Sound : int32_t
    {
        kSoundClear = 0,
        kSoundRain = 1,
        kSoundSnow = 2,
    };

    PlantBehaviour();

    void Init() override;
    void Update(double dt) override;
    static constexpr const char* kFileElement = "PlantBehaviour"; // empty, after the frame

    // Starts the fall: the cut animation, the cut sound, and the timer towards removal.
    void Cut();
    // Alive and in place again, showing the current weather's form from its first frame.
    void Reset();

    uint8_t m_previousWeather = 0;
    uint8_t m_currentWeather = 0;
    bool m_alive = true;
    float m_deathTimer = kDeathTime;
    AudioComponent* m_audio = nullptr; // the owner's, set at Init; not owned

private:
    void TakeHits();
    void ShowWeatherForm() const;
    // Sprite, collider and body on or off together; the body is a ghost while off.
    void SetPresent(bool present) const;

    bool m_firstUpdate = true;
};
