// The suite tests the game as it ships: its scripts are in the registry for every test, as
// the executable installs them before its engine starts.
#include "game/GameScripts.h"

#include <gtest/gtest.h>

namespace
{
class GameScriptsInstalled : public ::testing::Environment
{
public:
    void SetUp() override { InstallGameScripts(); }
};

[[maybe_unused]] ::testing::Environment* const kGameScripts =
    ::testing::AddGlobalTestEnvironment(new GameScriptsInstalled);
} // namespace
