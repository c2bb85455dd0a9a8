#pragma once

// Top floor (app): included by main, the app folder and tests, never by the folders below.

// Destroys every single instance and puts every global table and flag back (the list in
// Globals.h), so that what runs next starts from a fresh process state: each test case,
// each fuzz input. Whoever adds a global or a single instance adds its reset here.
void ResetEngineState();

// The same, but the resource manager, the sound system and the component registry stay, the
// sound system put back as a fresh start finds it (nothing playing, the default gains): for a
// process that starts one engine after another over the same data (Engine::ShareResources).
void ResetEngineStateSharingResources();
