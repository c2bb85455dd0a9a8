#pragma once

#include "scripts/Script.h"

#include <cstdint>

// Base of the creatures (the wild boar, the birds): their state machine's state, the
// patrol direction, and the game's weather.
class AI_Behaviour : public Script
{
public:
    // The names the editor shows in its state selector, in value order.
    enum State : uint8_t
    {
        Debug = 0,
        None = 1,
        Spawn = 2,
        Idle = 3,
        Move = 4,
        Bounce = 5,
    };

    // A creature of the derived class's name and kind, in state Spawn, facing left.
    AI_Behaviour(std::string typeName, int32_t scriptKind);
    // A creature that is no particular class: empty name, kind 34.
    AI_Behaviour();

    void Init() override = 0;
    void Update(double dt) override = 0;

    // The editor's state change: the current state becomes the previous one.
    void ChangeState(State state);
    // The current weather of the game (GameLogic's Weather values).
    static uint8_t Weather();

    State m_aiState = Spawn;
    State m_aiPrevState = Spawn;
    bool m_facingRight = false;

protected:
    AI_Behaviour(const AI_Behaviour&) = default;
    AI_Behaviour& operator=(const AI_Behaviour&) = default;
};
