#pragma once

// Top floor (app): included by main, the app folder and tests, never by the folders below.

#include <string>

// What the command line asked for. The game itself reads no command line; these
// options serve automated play, tests and developers.
struct LaunchOptions
{
    bool headless = false;
    long long frames = 0; // quit through the normal quit path after this many frames; 0: never
    double fixedDt = 0.0; // every frame lasts this long on a virtual clock; 0: the real clock
    bool verbose = false;
    bool developer = false;
    bool physicsDebug = false; // outline every collider and draw the bodies' velocities
    bool editor = false;       // start with play stopped, in the editor
    std::string level;         // start level instead of the configured one
    std::string inputFile;     // scripted input
    std::string dataDir;       // the folder holding Assets/; empty: looked for (app/DataLocation.h)
    std::string recordFile;    // record the play into this file
    std::string replayFile;    // play this recording back
    bool noRecord = false;     // no recording into the player's replay folder
    bool help = false;
    bool version = false;
};

extern LaunchOptions g_launchOptions;

// Fills `options` from the arguments; false with `error` set when an argument is wrong.
bool ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& options, std::string& error);

// Whether this run records into the player's replay folder by itself: a person's windowed
// play, not an automated, replayed or editing run, nor one told not to.
bool RecordsByDefault(const LaunchOptions& options);

// False with `error` naming the file and the reason when the --level, --input or --replay file
// given is missing, not a regular file, or cannot be opened: such a run would otherwise
// play an empty scene or no input and still end as a success.
bool CheckLaunchFiles(const LaunchOptions& options, std::string& error);

// The text --help prints.
std::string LaunchOptionsHelp();
// The line --version prints.
std::string VersionLine();
