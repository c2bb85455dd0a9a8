#pragma once

// Base header: any folder may include it.

// The game's version, from the build (the project's version in CMakeLists.txt).
#ifndef TOLVARA_VERSION
#define TOLVARA_VERSION "0.0.0"
#endif
inline constexpr const char* kTolvaraVersion = TOLVARA_VERSION;
