/*
 * Puts the process back to a fresh start in two depths: ResetEngineState runs the sharing reset
 * and then drops the three parts that one keeps. The systems are destroyed in the reverse of the
 * order in which Engine creates them.
 */
#include "app/EngineState.h"

#include "app/LaunchOptions.h"
#include "app/WinSys.h"
#include "audio/SoundSys.h"
#include "core/Globals.h"
#include "core/SafeReplace.h"
#include "core/Serializer.h"
#include "core/TimeSeed.h"
#include "editor/LevelEditor.h"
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
#include "scripts/creatures/BirdBehaviour.h"

void ResetEngineStateSharingResources()
{
    FactorySys::DestroyInstance();
    // The test keeps a reset from creating a sound system only to silence it.
    if (SoundSys::HasInstance())
        SoundSys::Instance()->ResetPlay();
    ParticleSys::DestroyInstance();
    GraphicsSys::DestroyInstance();
    PhysicsSys::DestroyInstance();
    GameLogic::DestroyInstance();
    WinSys::DestroyInstance();
    LevelEditor::DestroyInstance();
    Serializer::DestroyInstance();
    // The globals follow the instances, so that nothing a destructor writes into them survives the
    // reset.
    ResetEntityGlobals();
    ResetTagTable();
    ResetEngineFlags();
    ForgetLastSaveFailure();
    g_birdSpeed = BirdBehaviour::kDefaultSpeed;
    g_launchOptions = LaunchOptions{};
    platform::UseRealClock();
    ReleaseTimeSeed();
    platform::ResetPlatformState();
}

void ResetEngineState()
{
    ResetEngineStateSharingResources();
    SoundSys::DestroyInstance();
    ResourceManager::DestroyInstance();
    ClearComponentRegistry();
}
