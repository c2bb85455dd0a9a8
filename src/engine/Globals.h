#pragma once

class Engine;

// Engine-wide flags.
extern bool g_running;
extern bool g_playing;
extern bool g_paused;
extern bool g_windowActive;
extern bool g_muted;
extern bool g_inMainMenu;
extern bool g_editorActive;
extern bool g_verbose;
extern bool g_developerMode;
// Set when losing the focus paused the game: regaining it lifts that pause. A script
// that takes the pause over (the pause menu showing itself) clears it.
extern bool g_pauseFromFocusLoss;

// No window, no GL, null audio output: every system runs its logic only.
extern bool g_headless;

extern Engine* g_engine;

// Puts every flag back to its initial value (tests start each case from here).
void ResetEngineFlags();
