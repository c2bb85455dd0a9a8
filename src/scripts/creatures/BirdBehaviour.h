#pragma once

#include "scripts/creatures/AI_Behaviour.h"

// The one speed every bird flies at, units per second (the editor's "Bird Speed").
extern float g_birdSpeed;

// A bird that crosses the screen from its child tagged "bird_spawn" to its child tagged
// "bird_end" and starts again, while the weather is Clear. In Rain or Snow it speeds up
// until it reaches the end, then stays hidden and still. Its body is made a trigger and the
// script flies it level along its velocity. The markers should be immovable children, so
// that they stay put while the bird flies. It saves only its frame.
class BirdBehaviour : public ScriptClass<BirdBehaviour, AI_Behaviour>
{
public:
    static constexpr const char* kTypeName = "birdbehaviour";
    static constexpr float kDefaultSpeed = 150.0f;
    static constexpr double kStormSpeedUp = 1.25; // per frame

    enum Direction : uint8_t
    {
        Left = 0,
        Right = 1,
    };

    BirdBehaviour();

    void Init() override;
    void Update(double dt) override;

    uint8_t m_direction = Left;
    Entity* m_birdSpawn = nullptr; // not owned
    Entity* m_birdEnd = nullptr;   // not owned

private:
    void Steer();
    void Fly(double dt) const;
    bool IsChild(const Entity* marker) const;
    bool TouchesEnd() const;
    void ReturnToSpawn() const;
};
