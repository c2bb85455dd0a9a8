#pragma once

#include "entities/GameComponent.h"

#include <memory>

class Entity;

// The end of every physics component's Create and Clone: the new component gets its
// owner and, when asked, its entry in the physics system's table (T::Register).
template <class T>
std::unique_ptr<GameComponent> AdoptComponent(std::unique_ptr<T> component, Entity* owner,
                                              bool registerWithSystem)
{
    component->m_owner = owner;
    if (registerWithSystem)
        component->Register();
    return component;
}
