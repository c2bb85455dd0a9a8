#pragma once

#include "core/Vec.h"
#include "scripts/Script.h"

class AABB;
class AudioComponent;
class PlayerController;
class RigidBody;
class SpriteComponent;
class TransformComponent;

// The boss of the chase: hidden until the player is far enough ahead, then it roars
// (about 3 s, the player held, the camera on the boss and shaking), then runs after
// the player. Landing on floor tiles turns it into a ghost that glides at a steady
// speed; a vine lets it fall again. Touching the player sends the player back to its
// respawn point and starts the chase over, as does the player's death.
//
// The level needs, on the entity named "ChaseBoss": transform, sprite (animation 0 the
// roar build-up, whose frame 5 starts animation 1, the run), "rigidbody", "AABB collider"
// and "audio" entries 0 the chase music (looped), 1 the roar, 2 the landing, 3 the vine.
// It also needs the entity named "Player" (with its "playercontroller"), floor tiles
// tagged "FloorTiles", vines tagged "Vine", and the camera with a "camerabehaviour".
// Without the player the boss stays hidden (reported once).
// Type name "chasebossbehaviour"; saved as the script frame only.
class ChaseBossBehaviour : public ScriptClass<ChaseBossBehaviour>
{
public:
    static constexpr const char* kTypeName = "chasebossbehaviour";
    static constexpr float kStartDistance = 1500.0f;
    static constexpr double kRoarTime = 3.0;
    static constexpr double kShakeAt = 1.5;
    static constexpr float kShakeTime = 1.0f;
    static constexpr double kAnimateAt = 2.0;
    static constexpr uint32_t kRoarFrame = 5;
    static constexpr float kGlideSpeed = 180.0f;
    static constexpr float kRunSpeed = 160.0f;
    static constexpr float kFallLine = -600.0f;

    ChaseBossBehaviour();

    void Init() override;
    void Update(double dt) override;
    void Exit() override;

    // Back to hidden and waiting at the start position; also re-arms the boss trigger.
    void Reset();

    TransformComponent* m_transform = nullptr;
    SpriteComponent* m_sprite = nullptr;
    RigidBody* m_body = nullptr;
    AudioComponent* m_audio = nullptr;
    TransformComponent* m_playerTransform = nullptr;
    PlayerController* m_player = nullptr;
    bool m_chasing = false;
    bool m_waiting = true;
    bool m_roarFrameSeen = false;
    bool m_shaken = false;
    double m_introTimer = 0.0;
    Vec3 m_startPosition{};
    bool m_roarPlayed = false;
    bool m_landingPlayed = false;

private:
    bool FindPlayerParts();
    void SetMusicPaused(bool paused);
    void TryStart(double dt);
    // One frame of the roar; true once it is over.
    bool Roar(double dt);
    void Move(float dt);
    void Land();
    void CatchPlayer();
    void SetColliderEnabled(bool on);
};
