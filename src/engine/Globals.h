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

// No window, no GL, null audio output: every system runs its logic only.
extern bool g_headless;

extern Engine* g_engine;

// Puts every flag back to its initial value (tests start each case from here).
void ResetEngineFlags();
