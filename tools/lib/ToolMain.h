#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content
{
// What a content tool runs: writes below the Assets root, lists what it wrote, false on failure.
using Generator = bool (*)(const std::filesystem::path& assetsRoot, std::vector<std::string>* written);

// The command line every content tool shares, `name [ASSETS_DIR]` (default: Assets): runs
// `generate` on the folder and says how many files it wrote. Returns the exit status.
int RunContentTool(int argc, char** argv, const char* name, Generator generate);
} // namespace content
