#pragma once

// Base header: any folder may include it.

#include <string>

struct Message;

// Base of the seven engine systems. The engine keys per-system timings by m_name
// and recognises the physics system by the exact name "PhysicsSys".
class Systems
{
public:
    explicit Systems(std::string name) : m_name(std::move(name)) {}
    virtual ~Systems() = default;

    // Advances the system by dt seconds.
    virtual void Update(double dt) = 0;
    // Ignores the message; no system reacts to broadcasts.
    virtual void HandleMessage(Message* msg);
    virtual void Init();

    std::string m_name;
};
