/*
 * Stores which game levels have been reached in a small XML file, one "reached" element per level
 * under a single root. Nothing is cached: IsOpen and Record load the file afresh on each call, so
 * the file is the only state. Record chains Load, an insert and Save. Both reading and writing
 * filter against kGameLevels, so an unknown name gets neither into the set nor into the file.
 */
#include "scripts/Progress.h"

#include "core/Log.h"
#include "core/SafeReplace.h"
#include "core/UserPaths.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <pugixml.hpp>

namespace progress
{
namespace
{
namespace fs = std::filesystem;

constexpr const char* kRoot = "Progress";

bool IsGameLevel(const std::string& levelFile)
{
    return std::find_if(std::begin(kGameLevels), std::end(kGameLevels),
                        [&](const char* level) { return levelFile == level; }) != std::end(kGameLevels);
}
} // namespace

std::string FilePath()
{
    const std::string dir = UserDataDir();
    // The name is appended without a separator, so the folder must already end in one.
    return dir.empty() ? std::string() : dir + "progress.xml";
}

Reached Load(const std::string& path)
{
    Reached reached;
    std::error_code error;
    // The error_code overload does not throw: a path that cannot be examined counts as a missing
    // file.
    if (path.empty() || !fs::exists(path, error))
        return reached;
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_file(path.c_str());
    const pugi::xml_node root = document.child(kRoot);
    // A file that parses but has another root element is treated like one that does not parse.
    if (!result || !root)
    {
        LogError("Progress '" + path + "' cannot be read (" +
                 (result ? std::string("no <") + kRoot + "> element" : result.description()) +
                 "); only the first level is open, and the file is left as it is");
        reached.readable = false;
        return reached;
    }
    for (pugi::xml_node level : root.children("reached"))
        if (const std::string name = level.attribute("level").as_string(); IsGameLevel(name))
            reached.levels.insert(name);
    return reached;
}

bool Save(const std::set<std::string>& levels, const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRoot);
    // Walking kGameLevels instead of the set writes the levels in game order and drops foreign
    // names.
    for (const char* level : kGameLevels)
        if (levels.contains(level))
            root.append_child("reached").append_attribute("level") = level;
    return SaveDocumentReplacing(document, path);
}

bool IsOpen(const std::string& levelFile)
{
    return levelFile == kGameLevels[0] || Load(FilePath()).levels.contains(levelFile);
}

void Record(const std::string& levelFile)
{
    if (!IsGameLevel(levelFile))
        return;
    const std::string path = FilePath();
    Reached reached = Load(path);
    // The order matters: an unreadable file returns before the insert, so Save never replaces it.
    // For a level already in the set, insert yields false and nothing is written.
    if (!reached.readable || !reached.levels.insert(levelFile).second)
        return;
    if (Save(reached.levels, path))
        Log("Progress::Record::" + levelFile + " reached");
}
} // namespace progress
