// Builds the engine's showcase level from engine entities and saves it with the level writer.
//   make_showcase [ASSETS_DIR]     (default: Assets)
#include "ToolMain.h"
#include "showcase/Showcase.h"

int main(int argc, char** argv)
{
    return content::RunContentTool(argc, argv, "make_showcase", content::GenerateShowcase);
}
