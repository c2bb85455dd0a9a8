#pragma once

#include "scripts/Script.h"

#include <vector>

class AudioComponent;
class Entity;

// The ending: the fire boar walks to a checkpoint, blows bubbles, flies on, bounces off
// its friends, reaches a waypoint and drifts with the floating tiki until it touches the
// floor; then the main menu. Escape (or the pad's start button) goes to the menu at any
// moment.
//
// The level needs:
// - on the owner: "audio" entries 1 walking (looped), 2 bubbles, 3 meeting the friends,
//   4 the ending music; and children (at any depth) tagged
//   "Fireboar" (transform, sprite with animation 0 walk and 1 bounce, body and collider),
//   "Bubbles" (sprite or particle system, hidden at rest), "Tiki" (transform, floating
//   near y = -375) and "enemies" (body and collider);
// - entities the boar runs into: one tagged "Checkpoint" (it stops to blow bubbles), one
//   named or tagged "waypoint" and one named or tagged "floor".
// Without the boar, the waypoint or the floor the ending cannot play out: it says so once
// and goes to the menu. A missing "Bubbles", "Tiki" or "enemies" only loses its beat.
// Type name "cinematicending"; saved as the script frame only.
class Cinematic_Ending : public ScriptClass<Cinematic_Ending>
{
public:
    static constexpr const char* kTypeName = "cinematicending";
    static constexpr const char* kNextLevel = "Main Menu.xml";
    // Where a scene that played out to its end goes: the closing picture and the credits
    // (the menu when the game has no such level). Escape goes to the menu at once.
    static constexpr const char* kCreditsLevel = "Gold_Credits.xml";
    static constexpr float kWalkSpeed = 130.0f;
    static constexpr float kFlySpeed = 160.0f;
    static constexpr float kDriftSpeed = 75.0f;
    static constexpr float kTikiFloatLine = -375.0f;

    Cinematic_Ending();

    void Init() override;
    void Update(double dt) override;
    static bool CreditsThere();

    bool m_skip = false;
    bool m_playedOut = false; // the boar reached the end of the scene
    bool m_atWaypoint = false;
    bool m_flying = false;
    bool m_bubbling = false;
    bool m_walking = false;
    bool m_metEnemies = false;
    double m_bubbleTime = 2.0;
    float m_tikiBob = 0.0f;
    Entity* m_fireboar = nullptr;
    Entity* m_bubbles = nullptr;
    Entity* m_tiki = nullptr;
    Entity* m_enemies = nullptr;
    AudioComponent* m_audio = nullptr;

private:
    Entity* FindChild(const char* tag) const;
    void Walk(float dt, const std::vector<Entity*>& touching);
    void Bubble(double dt);
    void Fly(float dt, const std::vector<Entity*>& touching);
    void Drift(float dt, const std::vector<Entity*>& touching);
    void FloatTiki(float dt);
    // Reports why the ending cannot go on and heads for the menu.
    void GiveUp(const std::string& why);
};
