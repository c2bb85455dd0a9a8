#pragma once

#include "core/Vec.h"
#include "scripts/creatures/AI_Behaviour.h"

class AABB;
class AudioComponent;
class EmitterComponent;
class RigidBody;
class SpriteComponent;

// The boar that patrols between the waypoints it touches. Its form follows the weather:
// burning in Clear (a fire trail behind it), harmless and bouncy in Rain, frozen solid in
// Snow. States Debug and None keep it still in every weather. It saves only its frame.
class WildBoarBehaviour : public ScriptClass<WildBoarBehaviour, AI_Behaviour>
{
public:
    static constexpr const char* kTypeName = "wildboarbehaviour";

    // Sprite animations and sound entries the boar expects from its level data.
    enum Animation : uint32_t
    {
        kAnimIdle = 0,
        kAnimRain = 1,
        kAnimWalk = 2,
        kAnimFrozen = 3,
        kAnimBounce = 4,
    };
    enum Sound : int32_t
    {
        kSoundRain = 0,
        kSoundClear = 1,
        kSoundBounce = 2,
    };

    WildBoarBehaviour();

    void Init() override;
    void Update(double dt) override;

    float m_jumpHeight = 100.0f; // shown and stored only
    float m_speed = 100.0f;      // patrol speed, units per second
    Vec3 m_spawnPoint{};         // where the boar stood at Init; spikes send it back here
    AudioComponent* m_audio = nullptr;

private:
    uint8_t m_formWeather = 0; // the weather of the last frame, for the diagnostic line

    // The owner's parts for one frame; any may be null.
    struct Parts
    {
        SpriteComponent* sprite = nullptr;
        RigidBody* body = nullptr;
        AABB* box = nullptr;
        EmitterComponent* emitter = nullptr;
    };

    Parts TakeParts() const;
    void PauseSounds(bool paused) const;
    void ApplyForm(const Parts& parts, uint8_t weather) const;
    void RunClear(const Parts& parts);
    void RunRain(const Parts& parts, const std::vector<Entity*>& touching);
    void RunSnow(const Parts& parts);
    void RunBounce(const Parts& parts);
    void Patrol(const Parts& parts, const std::vector<Entity*>& touching);
    void CheckSpikes(const std::vector<Entity*>& touching);
    static void SetAnimation(SpriteComponent* sprite, uint32_t anim, float timePerFrame, bool repeat);
    static void StopSideways(RigidBody* body);
};
