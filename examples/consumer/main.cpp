// A program on the engine alone: its registry holds the engine's own components and no
// class of the game. Prints the registered names; the exit status says whether they are
// exactly the engine's.
#include "core/BasePath.h"
#include "entities/ComponentRegistry.h"

#include <cstdio>
#include <set>
#include <string>

int main()
{
    const std::set<std::string> engine = {"transform",      "sprite",        "camera",      "particle system",
                                          "audio",          "AABB collider", "BC collider", "rigidbody",
                                          "collision mesh", "audioplayer"};
    RegisterAllComponents();
    std::set<std::string> registered;
    for (const auto& [typeName, prototype] : g_componentRegistry)
    {
        registered.insert(typeName);
        std::printf("%s\n", typeName.c_str());
    }
    ClearComponentRegistry();
    if (registered != engine)
    {
        std::fprintf(stderr, "consumer: the registry is not the engine's own list\n");
        return 1;
    }
    return EngineConfigured() ? 1 : 0;
}
