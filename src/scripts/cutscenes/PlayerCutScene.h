#pragma once

#include "core/Vec.h"
#include "scripts/Script.h"

class AudioComponent;
class Entity;

// The opening: the walking character bobs to the right through the rain until it
// reaches the scene-two trigger; then a timeline darkens the screen, flashes the crash,
// pans the camera to the broken ship, starts the storm and, after 12 s, goes to level 1.
// Escape (or the pad's start button) goes to level 1 at any moment.
//
// The level needs, by entity name:
// - the owner (the walking character): transform, a body with a collider (for the
//   contacts) and "audio" entries 0 walking music, 1 scene-two music, 2 storm music;
// - "RainTrigger" and "Scene2Trigger": bodies with colliders on the walk;
// - "Rain1": "particle system" and "audio" (entry 2 the drizzle);
// - "Rain": "particle system" and "audio" (entry 2 the downpour);
// - "BlackGround": a sprite whose alpha the timeline raises and lowers;
// - "Crash": transform and sprite, hidden at rest (it flashes from 3.0 s to 4.0 s);
// - "BrokenShip": transform (the camera pans to it at 4.2 s);
// - "camera": the camera with a "camerabehaviour".
// A missing one is reported once and its beat skipped; without "Scene2Trigger" the
// timeline starts at once, so the opening always ends in level 1.
// Type name "playercutscene"; saved as the script frame only.
class PlayerCutScene : public ScriptClass<PlayerCutScene>
{
public:
    static constexpr const char* kTypeName = "playercutscene";
    static constexpr const char* kNextLevel = "Gold_Level1.xml";
    static constexpr float kWalkSpeed = 180.0f;
    static constexpr double kPanTime = 4.2;
    static constexpr double kStormTime = 6.0;
    static constexpr double kEndTime = 12.0;

    PlayerCutScene();

    void Init() override;
    void Update(double dt) override;

    bool m_sceneTwo = false;
    bool m_panned = false;
    float m_timer = 0.0f;
    AudioComponent* m_audio = nullptr;

private:
    // The named entity, or null after reporting it once.
    Entity* Prop(const char* name) const;
    void Walk(float dt);
    void ReactToTriggers();
    void StartSceneTwo();
    void StepTimeline(float dt);
    void FadeBlackGround();
    void FlashCrash(float dt);

    Vec3 m_crashRestScale{};
};
