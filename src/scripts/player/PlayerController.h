#pragma once

#include "core/Vec.h"
#include "scripts/Script.h"

#include <cstdint>
#include <string>
#include <vector>

class AudioComponent;
class EmitterComponent;
class RigidBody;

// The player: reads the keys, drives the body, picks the sprite's animation and the
// player's sounds, and runs the state machine (walking, swimming on a limited breath,
// jumping, attacking through a separate hit-box entity, pushing frozen boars, dying and
// respawning at the last checkpoint, and a passive state other scripts set). It also
// owns the weather keys and the level-skip keys. Type name "playercontroller"; file
// element "PlayerController" with a "hitBoxOffset" child.
class PlayerController : public ScriptClass<PlayerController>
{
public:
    static constexpr const char* kTypeName = "playercontroller";

    // The values double as the sprite's animation indices.
    enum State : int32_t
    {
        IDLE = 0,
        WALK = 1,
        SWIM = 2,
        JUMP = 3,
        DROWN = 4,
        ATTACK = 5,
        PUSH = 6,
        DEATH = 7,
        CUTSCENE = 8,
    };

    // Entries of the owner's audio list.
    static constexpr int32_t kSoundDeath = 0;
    static constexpr int32_t kSoundAttack = 2;
    static constexpr int32_t kSoundJump = 7;
    static constexpr int32_t kSoundSwim = 8;
    static constexpr int32_t kSoundWalk = 9;
    static constexpr int32_t kSoundDrown = 10;
    static constexpr int32_t kSoundEnterWater = 11;
    static constexpr int32_t kSoundLeaveWater = 12;
    static constexpr int32_t kSoundPush = 13;

    static constexpr float kDeathTime = 2.0f;
    static constexpr float kDrownBreath = 5.0f;
    static constexpr float kWeatherCooldown = 1.5f;
    static constexpr double kPauseDebounce = 1.0;
    static constexpr float kAttackCooldown = 1.0f;

    // "IDLE" ... "CUTSCENE"; "UNKNOWN" for any other value.
    static const char* StateName(int32_t state);

    PlayerController();

    void Init() override;
    void Update(double dt) override;
    // Its settings, read and written by ScriptClass after the frame, in its own element.
    static constexpr const char* kFileElement = "PlayerController";
    static const FieldList<PlayerController>& Fields();

    // Back to life at the respawn point: body solid and enabled again, standing still, IDLE.
    void Respawn();

    Entity* m_hitbox = nullptr;            // the attack hit box, found at Init
    std::vector<Entity*> m_children;       // the owner's children at Init
    EmitterComponent* m_bubbles = nullptr; // the first child's emitter
    bool m_isInvul = false;
    bool m_isCheat = false;
    bool m_isRight = true;
    bool m_isSliding = false;
    bool m_snowAllowed = false;
    bool m_pushing = false;
    bool m_printStateChange = false;
    float m_attackCoolDown = 1.0f;
    float m_jumpingCollDown = 1.0f;
    float m_slidingCoolDown = 2.0f;
    float m_breath = 15.0f;
    float m_jumpForce = 650.0f;
    float m_moveSpeed = 250.0f;
    float m_swimSpeed = 150.0f;
    float m_jumpForceWater = 600.0f;
    float m_oxygenTimer = 15.0f;
    float m_wildBoarBounceForce = 1200.0f;
    double m_pauseDebounce = 0.0;
    float m_deathTimer = kDeathTime;
    float m_weatherCooldown = 1.4f;
    State m_state = IDLE;
    State m_prevState = IDLE;
    Vec3 m_hitBoxOffset{};
    RigidBody* m_body = nullptr;
    AudioComponent* m_audio = nullptr;
    bool m_restartAnimation = false;

private:
    bool m_ownGroundCheck = false; // no ground sensor in the level: the body's own contacts decide
    bool InWater() const;
    bool Grounded() const;
    bool TouchesGround() const;
    void PlaceHitBox();
    void ReactToContacts();
    void ReadInput();
    // The keys that need the window's focus; false when 'C' held ends the input.
    bool ReadFocusedInput();
    void ReadWeatherKeys();
    void StartAttack();
    void Walk(float direction);
    void SelectAnimation();
    void StepState(float dt);
    void StepDeath(float dt);
    void StopMovementSounds();
    void PlayWaterSounds();
    // "(x, y)" of the owner, for the diagnostic lines.
    std::string PositionText() const;
};
