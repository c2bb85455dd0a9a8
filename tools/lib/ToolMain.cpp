/*
 * Turns a command line into one generator run and an exit status: 2 for bad usage, 1 when
 * generating failed, 0 otherwise.
 */
#include "ToolMain.h"

#include <iostream>

namespace content
{
int RunContentTool(int argc, char** argv, const char* name, Generator generate)
{
    // A leading dash marks an option, so `--help` prints the usage.
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("-", 0) == 0))
    {
        std::cerr << "usage: " << name << " [ASSETS_DIR]\n";
        return 2;
    }
    const std::filesystem::path root = argc == 2 ? argv[1] : "Assets";
    std::vector<std::string> written;
    const bool ok = generate(root, &written);
    std::cout << name << ": " << written.size() << " files written below " << root.string() << "\n";
    return ok ? 0 : 1;
}
} // namespace content
