#pragma once

#include "entities/GameComponent.h"

#include <memory>

class Entity;

// Gives a component class its Create and Clone. Create starts from Derived::MakeFresh()
// (a default-constructed Derived), Clone from Derived::MakeCopy() (a copy of every field);
// both then set the owner and, when asked, call Derived::Register() to enter the new
// component in its system's table. A class whose fresh or copied instance needs more (a
// field reset, a list rebuilt) declares its own MakeFresh or MakeCopy, which hides the one
// here. Use: class Foo : public ComponentClass<Foo>, or ComponentClass<Box, Collider>.
// Scripts use ScriptClass<> (scripts/Script.h) instead: they register with the game logic.
template <class Derived, class Base = GameComponent> class ComponentClass : public Base
{
public:
    using Base::Base;

    std::unique_ptr<GameComponent> Create(Entity* owner, bool registerWithSystem) const override
    {
        return Adopt(Self().MakeFresh(), owner, registerWithSystem);
    }
    std::unique_ptr<GameComponent> Clone(Entity* owner, bool registerWithSystem) const override
    {
        return Adopt(Self().MakeCopy(), owner, registerWithSystem);
    }

    std::unique_ptr<Derived> MakeFresh() const { return std::make_unique<Derived>(); }
    std::unique_ptr<Derived> MakeCopy() const { return std::make_unique<Derived>(Self()); }

private:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }

    static std::unique_ptr<GameComponent> Adopt(std::unique_ptr<Derived> component, Entity* owner,
                                                bool registerWithSystem)
    {
        component->m_owner = owner;
        if (registerWithSystem)
            component->Register();
        return component;
    }
};
