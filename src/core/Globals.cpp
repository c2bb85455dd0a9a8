/*
 * Defines the process-wide flags and the engine pointer. Each flag's initial value is repeated in
 * ResetEngineFlags, so a changed default must be changed in both places.
 */
#include "core/Globals.h"

bool g_running = true;
bool g_playing = false;
bool g_paused = false;
bool g_windowActive = false;
bool g_muted = false;
bool g_inMainMenu = false;
bool g_editorActive = true;
bool g_verbose = false;
bool g_developerMode = false;
bool g_pauseFromFocusLoss = false;
bool g_headless = false;
bool g_eagerTextures = false;

Engine* g_engine = nullptr;

// g_engine is left as it stands; only the flags go back.
void ResetEngineFlags()
{
    g_running = true;
    g_playing = false;
    g_paused = false;
    g_windowActive = false;
    g_muted = false;
    g_inMainMenu = false;
    g_editorActive = true;
    g_verbose = false;
    g_developerMode = false;
    g_pauseFromFocusLoss = false;
    g_headless = false;
    g_eagerTextures = false;
}
