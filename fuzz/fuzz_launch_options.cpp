// The command line (the input split at NUL bytes into arguments), and a headless frame
// run with the options it gives.
#include "FuzzWorld.h"

#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "platform/Clock.h"

#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments{"tolvara", {}};
    for (char c : fuzz::AsText(data, size))
    {
        if (c == '\0')
            arguments.emplace_back();
        else
            arguments.back().push_back(c);
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    LaunchOptions options;
    std::string error;
    if (!ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), options, error))
        return 0;

    fuzz::World world;
    // The files they name have targets of their own; a window has no place here.
    options.headless = true;
    options.level.clear();
    options.inputFile.clear();
    options.verbose = false;
    g_launchOptions = options;
    if (options.fixedDt > 0.0)
        platform::UseVirtualClock(options.fixedDt);
    if (world.StartEngine())
        world.RunFrames(2);
    return 0;
}
