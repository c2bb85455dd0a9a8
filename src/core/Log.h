#pragma once

// Base header: any folder may include it.

#include <string_view>

// Writes one diagnostic line to standard output while g_verbose is set.
void Log(std::string_view line);

// Writes a line to standard error whatever g_verbose says: for failures the user must see.
void LogError(std::string_view line);
