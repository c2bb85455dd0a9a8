#pragma once

// The game on top of the engine: its scripts join the component registry, at once when it
// is filled and every time the factory fills it again. The executable calls it before the
// engine starts; the tests, tools and fuzz targets that play the game's levels call it too.
// Calling it again changes nothing.
void InstallGameScripts();

// The game's script classes, grouped by theme (what InstallGameScripts adds).
void RegisterGameScripts();
