// Synthesises every sound effect, ambience loop and music loop of the game as OGG files.
//   make_sounds [ASSETS_DIR]     (default: Assets)
#include "ToolMain.h"
#include "audio/Sounds.h"

int main(int argc, char** argv)
{
    return content::RunContentTool(argc, argv, "make_sounds", content::GenerateSounds);
}
