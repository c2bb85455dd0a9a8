#include "core/BasePath.h"
#include "entities/ComponentRegistry.h"

int main()
{
    RegisterAllComponents();
    const bool ok = !g_componentRegistry.empty() && !EngineConfigured();
    ClearComponentRegistry();
    return ok ? 0 : 1;
}
