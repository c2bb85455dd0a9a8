#pragma once

#include "platform/KeyBindings.h"

#include <array>
#include <string>

// The player's settings that last between runs: fullscreen, mute, the two sound volumes
// and the keys of the game's actions, in "tolvara/settings.xml" under $XDG_CONFIG_HOME (or ~/.config).
// Headless runs neither read nor write the file, so tests and scripted runs stay hermetic.
namespace settings
{
struct Values
{
    bool fullscreen = false;
    bool muted = false;
    float musicVolume = 1.0f;   // music and ambience, 0 to 1
    float effectsVolume = 1.0f; // every other sound, 0 to 1
    // The physical key of each action (platform/KeyBindings.h); 0: none.
    std::array<int, platform::kGameKeyCount> keys = DefaultKeys();

    static std::array<int, platform::kGameKeyCount> DefaultKeys();
};

// The settings file; empty when neither XDG_CONFIG_HOME nor HOME is set to an absolute path.
std::string FilePath();

// Reads `path`. A missing file gives `defaults` silently; an unreadable or broken one,
// or a broken value in it, gives `defaults` for what is broken and a line on standard
// error; a missing entry keeps its default. Volumes are clamped to 0..1.
Values Load(const std::string& path, const Values& defaults = {});
// Writes `values` to `path` with the safe replace, creating the folder; false (reported)
// when it cannot.
bool Save(const Values& values, const std::string& path);

// The running game's settings: the window's fullscreen state, g_muted, the sound volumes.
Values Current();
// Puts `values` into the running game (toggles the window when its state differs).
void Apply(const Values& values);

// At start-up, unless headless: reads the file and applies it; without a file the
// window configuration's presentation and the engine's defaults stay.
void ApplyStored();
// Unless headless: writes the current settings to the file.
void SaveCurrent();
} // namespace settings
