/*
 * Takes the process back to a fresh state in two stages. The ten single instances go first, and
 * only then the registry, entity globals, tags, flags, launch options, clock and platform state. A
 * destructor run by the first stage therefore still finds the flags and options of the run that is
 * ending; g_headless, for one, has not changed yet.
 */
#include "engine/EngineState.h"

#include "audio/SoundSys.h"
#include "editor/LevelEditor.h"
#include "engine/Globals.h"
#include "engine/LaunchOptions.h"
#include "engine/Serializer.h"
#include "engine/WinSys.h"
#include "entities/ComponentRegistry.h"
#include "entities/Entity.h"
#include "entities/EntityTags.h"
#include "entities/FactorySys.h"
#include "graphics/GraphicsSys.h"
#include "particles/ParticleSys.h"
#include "physics/PhysicsSys.h"
#include "platform/Clock.h"
#include "platform/PlatformReset.h"
#include "resources/ResourceManager.h"
#include "scripts/GameLogic.h"

void ResetEngineState()
{
    FactorySys::DestroyInstance();
    SoundSys::DestroyInstance();
    ParticleSys::DestroyInstance();
    GraphicsSys::DestroyInstance();
    PhysicsSys::DestroyInstance();
    GameLogic::DestroyInstance();
    WinSys::DestroyInstance();
    LevelEditor::DestroyInstance();
    Serializer::DestroyInstance();
    ResourceManager::DestroyInstance();
    ClearComponentRegistry();
    ResetEntityGlobals();
    ResetTagTable();
    ResetEngineFlags();
    g_launchOptions = LaunchOptions{};
    platform::UseRealClock();
    platform::ResetPlatformState();
}
