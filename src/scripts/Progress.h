#pragma once

#include <set>
#include <string>

// How far the player has come: the levels of the game they have reached, kept in
// "progress.xml" in the player's data folder (core/UserPaths.h). The first level is always
// open; the level select offers the others once reached.
namespace progress
{
// The game's levels in their order; only these are recorded.
inline constexpr const char* kGameLevels[] = {"Gold_Level1.xml", "Gold_Level2.xml", "Gold_Level3.xml",
                                              "Gold_Level4.xml"};

// The progress file; empty without a folder for the player's files.
std::string FilePath();

struct Reached
{
    std::set<std::string> levels;
    bool readable = true; // false: the file is there but broken, and is never written over
};

// A missing file is no progress; a broken one is reported on standard error.
Reached Load(const std::string& path);
// With the safe replace, making the folder; false (reported) when it cannot.
bool Save(const std::set<std::string>& levels, const std::string& path);

// Whether the level is open: the first always, the others once reached.
bool IsOpen(const std::string& levelFile);
// Called when a level has been loaded: a game level not reached before is saved as reached.
void Record(const std::string& levelFile);
} // namespace progress
