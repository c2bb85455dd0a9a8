#pragma once

#include "core/Vec.h"
#include "scripts/Script.h"

class AudioComponent;
class SpriteComponent;
class TransformComponent;

// A vine bridge that grows from where it starts towards its target in Rain, retracts in
// Clear and stops in Snow, but only once a weather key has been pressed in the level.
// The sign of a travel distance gives the side the target lies on. It runs while the
// game is paused, to pause its sound. Settings go to "vine_bridge_variables".
class VineBridgeBehaviour : public ScriptClass<VineBridgeBehaviour>
{
public:
    static constexpr const char* kTypeName = "vinebridgebehaviour";
    static constexpr float kSpeedUnit = 100.0f; // units per second at movespeed 1

    enum Sound : int32_t
    {
        kSoundStart = 0,
        kSoundMoving = 1,
        kSoundStop = 2,
    };

    VineBridgeBehaviour();

    void Init() override;
    void Update(double dt) override;
    void Exit() override;
    // Its settings, read and written by ScriptClass after the frame, in its own element.
    static constexpr const char* kFileElement = "vine_bridge_variables";
    static const FieldList<VineBridgeBehaviour>& Fields();

    bool m_isvertical = false;         // stored and saved only
    bool m_activated = false;          // a weather key was held since the level started
    int32_t m_verticalDirection = 0;   // stored and saved only
    int32_t m_horizontalDirection = 1; // stored and saved only
    float m_x_move_distance = 0.0f;    // travel from home to target
    float m_y_move_distance = 0.0f;
    float m_movespeed = 0.5f;
    Vec3 m_homePosition{};
    Vec3 m_targetPosition{};
    TransformComponent* m_transform = nullptr; // the owner's, set at Init; not owned
    AudioComponent* m_audio = nullptr;
    SpriteComponent* m_sprite = nullptr;
    bool m_moving = false;       // short of the end it is heading for, at the last test
    bool m_soundStarted = false; // a run is under way: start sound played, loop on

private:
    void Move(double dt, bool back);
    void UpdateMoving(bool back);
    void SetAnimating(bool animating) const;
    void PauseMovingSound(bool paused) const;
    bool Cached() const;
};
