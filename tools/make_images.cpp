// Draws every sprite sheet and picture of the game and writes their animation files.
//   make_images [ASSETS_DIR]     (default: Assets)
#include "ToolMain.h"
#include "images/Images.h"

int main(int argc, char** argv)
{
    return content::RunContentTool(argc, argv, "make_images", content::GenerateImages);
}
