#pragma once

// Base header: every folder may include it.
//
// The process-wide state, all of it reset by ResetEngineState() (app/EngineState.h);
// whoever adds a global or a single instance adds it to this list and to that function:
// - the flags below and g_engine;
// - g_launchOptions (app/LaunchOptions.h);
// - g_componentRegistry (entities/ComponentRegistry.h);
// - g_nextUid, g_nameCounts, g_entityNamesStamp (entities/Entity.h); g_tags, g_tagList
//   (entities/EntityTags.h);
// - g_birdSpeed, the one speed of every bird (scripts/creatures/BirdBehaviour.h);
// - the platform's own: key states and key bindings, message queue, message-box hook, cursor count,
//   headless activation and mouse capture, virtual clock (platform/PlatformReset.h,
//   platform/Clock.h); the headless clipboard is kept across resets;
// - the fixed time seed of a recorded or replayed play (core/TimeSeed.h);
// - the last save's failure reason (core/SafeReplace.h), per thread;
// - the editor's font atlas (editor/ImGuiBinding.cpp), made once a process and kept across
//   resets, since nothing changes it;
// - the headless glyph metrics of the last font read (graphics/GlyphCache.cpp), kept across
//   resets while the font file stays the same;
// - the count of live sprite textures (graphics/Spritesheet.cpp), kept across resets like
//   the GL objects it counts;
// - the single instances (core/SingleInstance.h): FactorySys, SoundSys, ParticleSys,
//   GraphicsSys, PhysicsSys, GameLogic, WinSys, LevelEditor, Serializer, ResourceManager;
//   the editor's UI context and the state of its rows go with LevelEditor, and so does the
//   sprites' preview drawing (resources/SpriteResource.h), which it installs; the factory's
//   table clearers (entities/FactorySys.h) come and go with the systems that hand them in.
// Kept for the process, because they say what the program is made of rather than what it
// did: the component sets a program adds (entities/ComponentRegistry.h, the game's scripts)
// and the app's host (core/AppHost.h), both installed once by the app or the executable.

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

// Sprite images decoded and uploaded while the resources are scanned, instead of on worker
// threads and taken in when first needed: the plain way, which the background way must match.
extern bool g_eagerTextures;

extern Engine* g_engine;

// Puts every flag back to its initial value (tests start each case from here).
void ResetEngineFlags();
