#pragma once

#include "core/Vec.h"
#include "scripts/Script.h"

class AudioComponent;
class TransformComponent;

// Spikes that wait `interval` seconds, shoot 80 units out at 384 units per second, wait
// again and withdraw at 128 units per second, over and over. The owner's tag gives the
// direction: "MovingSpike_Top" shoots down, "MovingSpike_Bot" up, any other stays put.
// It saves only its frame, and a copy starts from the defaults.
class MovingSpikes : public ScriptClass<MovingSpikes>
{
public:
    static constexpr const char* kTypeName = "movingspikes";
    static constexpr float kReach = 80.0f;
    static constexpr float kOutSpeed = 384.0f;
    static constexpr float kInSpeed = 128.0f;
    static constexpr int32_t kSoundOut = 0;
    static constexpr int32_t kSoundIn = 1;

    MovingSpikes();

    std::unique_ptr<GameComponent> Clone(Entity* owner, bool registerWithLogic) const override;
    void Init() override;
    void Update(double dt) override;

    Vec3 m_startPosition{};
    float m_timer = 0.0f;
    float m_interval = 3.0f;
    bool m_retracting = false;
    TransformComponent* m_transform = nullptr; // the owner's, set at Init; not owned
    AudioComponent* m_audio = nullptr;
    bool m_soundPlayed = false;

private:
    // One frame of the current phase; false once the phase has reached its end.
    bool Extend(float y, float dt);
    bool Retract(float y, float dt);
    void PlayOnce(int32_t index);
};
