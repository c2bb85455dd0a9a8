/*
 * Takes the program from command line to exit status. Options are checked before the engine is
 * built, and its loop runs until g_running clears. Status 1 means a failed file check or start-up,
 * 2 unparsable options and 3 a replay that differed.
 */
#include "app/Engine.h"
#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "game/GameScripts.h"
#include "platform/Clock.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string error;
    if (!ParseLaunchOptions(argc, argv, g_launchOptions, error))
    {
        LogError("tolvara: " + error);
        return 2;
    }
    if (g_launchOptions.help)
    {
        std::fputs(LaunchOptionsHelp().c_str(), stdout);
        return 0;
    }
    if (g_launchOptions.version)
    {
        std::fputs(VersionLine().c_str(), stdout);
        return 0;
    }
    if (!CheckLaunchFiles(g_launchOptions, error))
    {
        LogError("tolvara: " + error);
        return 1;
    }
    // Set before the engine exists, because texture code reads this flag to decide whether GL may
    // be touched.
    g_headless = g_launchOptions.headless;
    if (g_launchOptions.fixedDt > 0.0)
        platform::UseVirtualClock(g_launchOptions.fixedDt);

    InstallGameScripts();
    int status = 0;
    {
        Engine engine;
        engine.Initialize();
        if (engine.StartupFailed())
        {
            LogError("tolvara: " + engine.StartupError());
            status = 1;
        }
        else
        {
            while (g_running)
                engine.Run();
            engine.Shutdown();
            if (engine.ReplayDiffered())
                status = 3;
        }
    }
    return status;
}
