// The engine's registry holds its own components; a program's sets join them each time it
// is filled.
#include "entities/ComponentRegistry.h"

#include <gtest/gtest.h>

namespace
{
int g_entered = 0;

// Enters nothing, so that staying added for the process changes no other test.
void CountingSet()
{
    ++g_entered;
}

TEST(ComponentSets, ASetJoinsEveryFillingOnceAndAtOnceWhenTheRegistryIsFilled)
{
    ClearComponentRegistry();
    RegisterEngineComponents();
    EXPECT_EQ(FindPrototype("playercontroller"), nullptr) << "the engine's own list holds no game script";
    EXPECT_NE(FindPrototype("audioplayer"), nullptr);

    g_entered = 0;
    AddComponentSet(&CountingSet); // the registry is filled: entered now
    EXPECT_EQ(g_entered, 1);
    AddComponentSet(&CountingSet); // the same set again: nothing
    EXPECT_EQ(g_entered, 1);
    ClearComponentRegistry();
    RegisterAllComponents();
    EXPECT_EQ(g_entered, 2);
    EXPECT_NE(FindPrototype("playercontroller"), nullptr) << "the suite installs the game's scripts";
    ClearComponentRegistry();
}
} // namespace
