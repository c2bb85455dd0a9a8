#pragma once

// Base header: any folder may include it.
//
// Where the player's own files live, apart from the shipped data (which is only read):
// settings under $XDG_CONFIG_HOME/tolvara/, everything the player makes or earns (progress,
// editor levels and archetypes, written tags, imports, the recovery file) under
// $XDG_DATA_HOME/tolvara/. Each falls back to its usual place below $HOME. Both end in '/',
// and are empty when neither variable names an absolute folder.

#include <string>

std::string UserConfigDir();
std::string UserDataDir();

// The player's copy of the shipped file or folder at `relative` below the data folder: the
// same place below UserDataDir(), without the leading "Assets/" ("Assets/Data/Levels/A.xml"
// -> ".../tolvara/Data/Levels/A.xml"). Empty when UserDataDir() is.
std::string UserCopyOf(const std::string& relative);

// The player's copy of `relative` when it exists, else the shipped file below `base`.
std::string PreferUserCopy(const std::string& base, const std::string& relative);

// Whether `path` (absolute, or relative to the working directory) lies in the shipped
// data below `base`, that is in base + "Assets/".
bool IsShippedPath(const std::string& base, const std::string& path);

// Where a read of `path` goes: the player's copy of a shipped path once it exists, else `path`.
std::string ReadablePathFor(const std::string& base, const std::string& path);

// Where a write meant for `path` goes: the player's copy of a shipped path, or `path`
// itself for any other (empty when it is shipped and there is no folder for the copy).
std::string WritablePathFor(const std::string& base, const std::string& path);
