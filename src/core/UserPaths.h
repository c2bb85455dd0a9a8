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
