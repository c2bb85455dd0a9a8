/*
 * Turns the command line into a LaunchOptions value and answers questions about it.
 * ParseLaunchOptions reads the arguments from left to right and stops at the first it cannot take,
 * leaving the options before it set. It does not look at the files they name; CheckLaunchFiles
 * does that, and RecordsByDefault tells whether a play is recorded unasked. Errors come back as
 * text beside a false result, and nothing is printed here.
 */
#include "app/LaunchOptions.h"

#include "core/ConfigValues.h"
#include "core/Version.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string_view>

LaunchOptions g_launchOptions;

namespace
{
// Each frame runs the physics steps its time holds; a longer frame would stall the run
// for as many steps (a billion seconds are 144 billion of them).
constexpr double kLongestFixedFrame = 1.0;

// The whole text must be a number: "0.01s" stops at the "s" and is refused. from_chars also reads
// "inf" and "nan", and a NaN would pass both range comparisons, hence the test for a finite value.
// The output is written only on success.
bool ParseFrameSeconds(std::string_view text, double& out)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0 ||
        value > kLongestFixedFrame)
        return false;
    out = value;
    return true;
}
// The options that name a file, and where each goes; null for any other argument.
std::string LaunchOptions::*FileOption(std::string_view arg)
{
    // Pointers to members let one branch of the parser serve all these options, so another file
    // option needs only a row here and its line in the help.
    constexpr std::pair<std::string_view, std::string LaunchOptions::*> kFileOptions[] = {
        {"--level", &LaunchOptions::level},
        {"--input", &LaunchOptions::inputFile},
        {"--record", &LaunchOptions::recordFile},
        {"--replay", &LaunchOptions::replayFile},
    };
    for (const auto& [name, member] : kFileOptions)
        if (arg == name)
            return member;
    return nullptr;
}
} // namespace

bool ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& options, std::string& error)
{
    // argv[0] is the program's name, so the options begin at 1.
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        // Moves i past the value, so that the loop does not read it as an option. The next
        // argument is taken whatever it looks like: "--level --editor" names a level "--editor".
        auto value = [&](std::string_view& out)
        {
            if (i + 1 >= argc)
            {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless")
            options.headless = true;
        else if (arg == "--verbose")
            options.verbose = true;
        else if (arg == "--developer")
            options.developer = true;
        else if (arg == "--physics-debug")
            options.physicsDebug = true;
        else if (arg == "--editor")
            options.editor = true;
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--version")
            options.version = true;
        else if (arg == "--frames")
        {
            if (!value(v))
                return false;
            // Zero is refused because a frame count of 0 in the options means that no limit was
            // given.
            if (!ParseDecimal(v, options.frames) || options.frames <= 0)
            {
                error = "--frames needs a positive whole number, not '" + std::string(v) + "'";
                return false;
            }
        }
        else if (arg == "--fixed-dt")
        {
            if (!value(v))
                return false;
            if (!ParseFrameSeconds(v, options.fixedDt))
            {
                error = "--fixed-dt needs a number of seconds above 0 and at most 1, not '" + std::string(v) +
                        "'";
                return false;
            }
        }
        else if (std::string LaunchOptions::*file = FileOption(arg))
        {
            if (!value(v))
                return false;
            // A repeated option overwrites the earlier value: "--level a --level b" starts with b.
            options.*file = v;
        }
        else if (arg == "--data")
        {
            if (!value(v))
                return false;
            options.dataDir = v;
        }
        else if (arg == "--no-record")
            options.noRecord = true;
        else
        {
            // This also catches a bare file name, as no argument is accepted without an option in
            // front of it.
            error = "unknown option '" + std::string(arg) + "' (see --help)";
            return false;
        }
    }
    return true;
}

std::string LaunchOptionsHelp()
{
    // Written by hand, so it has to change along with the parser; the "at most 1" repeats
    // kLongestFixedFrame, as does the error text for --fixed-dt.
    return "Usage: tolvara [options]\n"
           "The game's data is the Assets/ folder in the working directory, else the folder\n"
           "$TOLVARA_DATA names, else the one installed with the game (../share/tolvara).\n"
           "\n"
           "  --headless      no window, no GL, null audio output\n"
           "  --frames N      quit through the normal quit path after N frames\n"
           "  --fixed-dt S    every frame lasts S seconds (at most 1) on a virtual clock\n"
           "  --verbose       diagnostic lines on standard output\n"
           "  --developer     developer mode (dropped files import resources)\n"
           "  --physics-debug outline every collider and draw the bodies' velocities\n"
           "  --level PATH    start with this level instead of the configured one\n"
           "  --editor        start with play stopped and the editor open on the level\n"
           "  --input FILE    scripted input, one event a line stamped with its frame\n"
           "                  (the format is in docs/INPUT.md)\n"
           "  --data DIR      the game's data is in DIR (the folder that holds Assets/)\n"
           "  --version       the version\n"
           "  --record FILE   record the play (input and frame times) into FILE\n"
           "  --replay FILE   play a recording back exactly, then quit; the status is 3\n"
           "                  when the world came out other than recorded\n"
           "  --no-record     no recording into the player's replay folder (a windowed\n"
           "                  play records there by itself, the last 10 plays kept)\n"
           "  --help          this text\n";
}

std::string VersionLine()
{
    return std::string("tolvara ") + kTolvaraVersion + "\n";
}

namespace
{
// Empty when `path` is a regular file that opens for reading; else why not.
std::string UnreadableBecause(const std::string& path)
{
    // With an error_code the call does not throw. It follows symbolic links, so a link to a
    // regular file passes.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return "it does not exist";
    // Tested before opening, because on some platforms a folder can be opened as a stream too.
    if (!std::filesystem::is_regular_file(status))
        return "it is not a regular file";
    if (!std::ifstream(path, std::ios::binary))
        return "it cannot be opened for reading";
    return {};
}
} // namespace

bool CheckLaunchFiles(const LaunchOptions& options, std::string& error)
{
    // The file of --record is not listed, since it is written and need not exist yet. The first
    // unreadable file in this order is the one reported.
    const std::pair<const char*, const std::string*> files[] = {
        {"level", &options.level}, {"input", &options.inputFile}, {"replay", &options.replayFile}};
    for (const auto& [what, path] : files)
    {
        if (path->empty())
            continue;
        if (const std::string reason = UnreadableBecause(*path); !reason.empty())
        {
            error = std::string("the ") + what + " file '" + *path + "' cannot be read: " + reason;
            return false;
        }
    }
    return true;
}

bool RecordsByDefault(const LaunchOptions& options)
{
    // Every condition must hold, so a frame limit or scripted input alone is enough to turn
    // default recording off. With --record the answer is false as well, but the play is still
    // recorded: StartReplayOrRecording then uses the named file.
    return !options.headless && !options.editor && !options.noRecord && options.frames == 0 &&
           options.inputFile.empty() && options.recordFile.empty() && options.replayFile.empty();
}
