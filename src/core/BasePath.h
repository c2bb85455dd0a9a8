#pragma once

// Base header: the lower folders may include it (see Globals.h for the others).
//
// The paths the running engine was configured with (through core/AppHost.h), for the
// systems below the app. Without an engine (systems built alone in tests) every
// one is empty and EngineConfigured() is false.

#include <string>

bool EngineConfigured();
// The working directory at start, with a trailing '/': the base of every path.
std::string BasePath();
// The files the engine configuration names, below the base path; the tag file's is empty
// when the configuration names none.
std::string TagFilePath();
std::string ResourceConfigPath();
std::string WindowConfigPath();
