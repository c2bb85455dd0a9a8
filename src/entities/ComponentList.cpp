// The one list of component classes. Each class adds its line here.
#include "entities/ComponentRegistry.h"
#include "entities/TransformComponent.h"

void RegisterAllComponents()
{
    RegisterComponent<TransformComponent>("transform");
}
