#pragma once

#include "entities/Entity.h"

#include <string>

namespace fuzz
{
// A detached family, "Everything" and the children it needs, holding between them one of
// every registered component and script. The level and archetype targets save it as a seed at start, so
// the fuzzer knows each component's own element and attribute names: a component
// registered later is fuzzed from its first build on. Needs a started engine.
EntityFamily FamilyWithEveryComponent();

// Where a target's own seed goes: "registered_components.xml" in the first corpus folder
// of the command line; empty without one.
std::string RegistrySeedPath(int argc, char** argv);
} // namespace fuzz
