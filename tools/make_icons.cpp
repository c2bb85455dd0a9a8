// Draws the game's desktop icon at the sizes of the icon theme.
//   make_icons DIR     writes DIR/<N>x<N>/apps/tolvara.png
#include "images/Icon.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: make_icons DIR\n";
        return 2;
    }
    std::vector<std::string> written;
    const bool ok = content::images::WriteIcons(argv[1], &written);
    std::cout << "make_icons: " << written.size() << " icons written below " << argv[1] << "\n";
    return ok ? 0 : 1;
}
