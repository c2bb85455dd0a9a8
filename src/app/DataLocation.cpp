/*
 * Finds the folder that holds the game's data by looking for one known file in a list of
 * candidates. ProcessDataCandidates gathers the candidates from the running process,
 * FindDataFolder tries them in order and stops at the first match, and NoDataMessage turns a
 * failed search into text for the player. The search itself reads neither the environment nor the
 * process, so it can be run on made-up candidates.
 */
#include "app/DataLocation.h"

#include <cstdlib>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kMark = "Assets/Configurations/EngineConfig.xml";

// An empty name stays empty: a slash added to it would name the root folder.
std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// With the error code, a folder that is missing or cannot be read counts as holding no data
// instead of throwing.
bool HoldsData(const std::string& folder)
{
    std::error_code error;
    return fs::is_regular_file(fs::path(folder) / kMark, error);
}
} // namespace

DataSearch FindDataFolder(const DataCandidates& candidates)
{
    std::vector<std::string> folders;
    // A named folder is the only one tried, so a mistyped name fails visibly rather than starting
    // with other data.
    if (!candidates.named.empty())
        folders.push_back(candidates.named);
    else
    {
        folders.push_back(candidates.workingDirectory);
        folders.push_back(candidates.environment);
        // From /opt/game/bin this gives /opt/game/share/tolvara. An empty folder would leave a
        // path relative to the working directory, hence the test.
        if (!candidates.executableDir.empty())
            folders.push_back(
                (fs::path(candidates.executableDir) / "../share/tolvara").lexically_normal().string());
    }
    DataSearch search;
    for (const std::string& folder : folders)
    {
        if (folder.empty())
            continue;
        // Noted before the test, so that a failed search can list it.
        search.tried.push_back(folder);
        if (HoldsData(folder))
        {
            // Absolute, so that a later change of the working directory changes nothing.
            std::error_code error;
            const fs::path absolute = fs::absolute(folder, error);
            search.found = WithSlash(error ? folder : absolute.lexically_normal().string());
            return search;
        }
    }
    return search;
}

DataCandidates ProcessDataCandidates(const std::string& named)
{
    DataCandidates candidates;
    candidates.named = named;
    std::error_code error;
    candidates.workingDirectory = fs::current_path(error).string();
    if (const char* value = std::getenv("TOLVARA_DATA"))
        candidates.environment = value;
    // The link names the running program on Linux; where it cannot be read, the candidate stays
    // empty and is not searched.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error)
        candidates.executableDir = executable.parent_path().string();
    return candidates;
}

std::string NoDataMessage(const DataSearch& search)
{
    std::string message = "No game data found: none of these folders holds ";
    message += kMark;
    message += ":";
    for (const std::string& folder : search.tried)
        message += "\n  " + folder;
    message += "\nStart the game from the folder that holds Assets/, set TOLVARA_DATA to it, or name it with "
               "--data DIR.";
    return message;
}
