// Builds every level of the game and the archetypes of its recurring pieces from engine
// entities and saves them with the level writer.
//   make_levels [ASSETS_DIR]     (default: Assets)
#include "ToolMain.h"
#include "game/GameScripts.h"
#include "levels/Levels.h"

int main(int argc, char** argv)
{
    InstallGameScripts();
    return content::RunContentTool(argc, argv, "make_levels", content::levels::GenerateLevels);
}
