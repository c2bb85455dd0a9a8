// Synthesises every sound effect, ambience loop and music loop of the game as OGG files.
//   make_sounds [ASSETS_DIR]     (default: Assets)
#include "audio/Sounds.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("-", 0) == 0))
    {
        std::cerr << "usage: make_sounds [ASSETS_DIR]\n";
        return 2;
    }
    const std::filesystem::path root = argc == 2 ? argv[1] : "Assets";
    std::vector<std::string> written;
    const bool ok = content::GenerateSounds(root, &written);
    std::cout << "make_sounds: " << written.size() << " files written below " << root.string() << "\n";
    return ok ? 0 : 1;
}
