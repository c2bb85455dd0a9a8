// Draws every sprite sheet and picture of the game and writes their animation files.
//   make_images [ASSETS_DIR]     (default: Assets)
#include "images/Images.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("-", 0) == 0))
    {
        std::cerr << "usage: make_images [ASSETS_DIR]\n";
        return 2;
    }
    const std::filesystem::path root = argc == 2 ? argv[1] : "Assets";
    std::vector<std::string> written;
    const bool ok = content::GenerateImages(root, &written);
    std::cout << "make_images: " << written.size() << " files written below " << root.string() << "\n";
    return ok ? 0 : 1;
}
