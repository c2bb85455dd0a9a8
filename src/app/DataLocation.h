#pragma once

// Top floor (app): included by main, the app folder and tests, never by the folders below.

#include <string>
#include <vector>

// Where the game's shipped data is: the folder that holds "Assets/" (its engine configuration
// is the mark). The data is only read; the player's own files live elsewhere (core/UserPaths.h).
struct DataSearch
{
    std::string found;              // with a trailing '/'; empty when no candidate holds the data
    std::vector<std::string> tried; // every folder looked at, in order
};

struct DataCandidates
{
    std::string named;            // --data DIR: the only candidate when given
    std::string workingDirectory; // developing: Assets/ beside the sources
    std::string environment;      // TOLVARA_DATA
    std::string executableDir;    // the installed data is ../share/tolvara from here
};

// The first candidate that holds Assets/Configurations/EngineConfig.xml.
DataSearch FindDataFolder(const DataCandidates& candidates);

// The candidates of this process: `named`, the working directory, $TOLVARA_DATA, the
// folder of the running executable.
DataCandidates ProcessDataCandidates(const std::string& named);

// The start-up message when nothing was found: every folder tried and how to name one.
std::string NoDataMessage(const DataSearch& search);
