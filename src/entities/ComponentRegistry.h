#pragma once

#include "entities/GameComponent.h"

#include <map>
#include <memory>
#include <string>

// Type name -> shared prototype, ordered by name. A prototype creates components that
// carry its own m_typeName, which may differ from the key ("collision mesh" makes an
// "AABB collider").
using ComponentRegistry = std::map<std::string, std::shared_ptr<GameComponent>>;
extern ComponentRegistry g_componentRegistry;

// Enters (or replaces) the prototype under `typeName`.
void RegisterComponent(const std::string& typeName, std::shared_ptr<GameComponent> prototype);

template <class T> void RegisterComponent(const std::string& typeName)
{
    RegisterComponent(typeName, std::make_shared<T>());
}

// The prototype under `typeName`, or null.
const GameComponent* FindPrototype(const std::string& typeName);

// Fills the registry with the engine's own component classes, then with each set a
// program added (AddComponentSet). Explicit on purpose: a static library drops
// self-registering objects. Called when the factory is created; calling it again only
// re-enters the same prototypes.
void RegisterAllComponents();

// The engine's own component classes (ComponentList.cpp).
void RegisterEngineComponents();

// A program's own classes, entered by RegisterAllComponents after the engine's each time it
// fills the registry, and at once when the registry is already filled. The game adds its
// scripts this way. A set added twice is entered once; the sets last for the process
// (what a program consists of is not state a reset puts back).
using ComponentSet = void (*)();
void AddComponentSet(ComponentSet registerSet);

// Empties the registry (factory destruction, test reset).
void ClearComponentRegistry();
// True from RegisterAllComponents to the next ClearComponentRegistry: a factory created while
// the registry stands full (after an engine that shared its resources) enters nothing again.
bool ComponentRegistryFilled();
