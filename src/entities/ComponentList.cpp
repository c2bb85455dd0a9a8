// The one list of component classes. Each class adds its line here.
#include "entities/ComponentRegistry.h"
#include "entities/TransformComponent.h"
#include "scripts/BWPbehaviour.h"

void RegisterAllComponents()
{
    RegisterComponent<TransformComponent>("transform");
    RegisterComponent<BWPbehaviour>(BWPbehaviour::kTypeName);
}
