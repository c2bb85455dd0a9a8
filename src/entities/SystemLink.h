#pragma once

#include "entities/ComponentTable.h"
#include "entities/Entity.h"

// A component's place in its system, entered by Register and left by Unregister, either
// through the system's own pair of functions or straight into one of its component tables.
// Only attached components (with an owner) have a place. Entering creates the system on first
// use; leaving never does, since destructors and the shutdown run it (HasInstance()).
template <class System, class C, class R> void EnterSystem(C* component, R (System::*enter)(C*))
{
    if (component->m_owner)
        (System::Instance()->*enter)(component);
}

template <class System, class C, class R> void LeaveSystem(C* component, R (System::*leave)(C*))
{
    if (component->m_owner && System::HasInstance())
        (System::Instance()->*leave)(component);
}

template <class System, class C> void EnterSystem(C* component, ComponentTable<C> System::*table)
{
    if (component->m_owner)
        (System::Instance()->*table).Add(component->m_owner->m_uid, component);
}

template <class System, class C> void LeaveSystem(C* component, ComponentTable<C> System::*table)
{
    if (component->m_owner && System::HasInstance())
        (System::Instance()->*table).Remove(component->m_owner->m_uid, component);
}
