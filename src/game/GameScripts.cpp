// The game's script classes, grouped by theme as their folders are. Each class adds its
// line to its group; a level names a class by the string registered here.
#include "game/GameScripts.h"

#include "entities/ComponentRegistry.h"
#include "scripts/camera/Background.h"
#include "scripts/camera/CameraBehaviour.h"
#include "scripts/creatures/BirdBehaviour.h"
#include "scripts/creatures/WildBoarBehaviour.h"
#include "scripts/cutscenes/ChaseBossBehaviour.h"
#include "scripts/cutscenes/Cinematic_Ending.h"
#include "scripts/cutscenes/CutScene.h"
#include "scripts/cutscenes/PanToBossDeath.h"
#include "scripts/cutscenes/PlayerCutScene.h"
#include "scripts/levelflow/CheckpointBehaviour.h"
#include "scripts/levelflow/LevelExitScript.h"
#include "scripts/levelflow/SignBehaviour.h"
#include "scripts/mechanisms/BWPbehaviour.h"
#include "scripts/mechanisms/FrozenWaterBehaviour.h"
#include "scripts/mechanisms/MovingSpikes.h"
#include "scripts/mechanisms/PlantBehaviour.h"
#include "scripts/mechanisms/PressurePlateBehaviour.h"
#include "scripts/mechanisms/TotemBehaviour.h"
#include "scripts/mechanisms/VineBridgeBehaviour.h"
#include "scripts/mechanisms/WaterBehaviour.h"
#include "scripts/menus/Button.h"
#include "scripts/menus/IntroScript.h"
#include "scripts/menus/MainMenuScript.h"
#include "scripts/menus/PauseMenuScript.h"
#include "scripts/menus/SplashScreen.h"
#include "scripts/player/HitBoxBehaviour.h"
#include "scripts/player/JumpCheckBehaviour.h"
#include "scripts/player/PlayerController.h"
#include "scripts/weather/CaveTilesBehaviour.h"
#include "scripts/weather/UIBehaviour.h"
#include "scripts/weather/WeatherBehaviour.h"

// Connects the game's script classes to the engine's component registry. Installing hands over
// only the address of the registering function; that function then pairs each class, given as a
// template argument, with the name string the class declares for itself. It takes no arguments and
// keeps no state here, so it can run afresh for each fill of the registry. A new script needs its
// header included above and a line in its group below.
void InstallGameScripts()
{
    // Passes the function itself rather than calling it, which leaves the moment of registration
    // to the registry. The address is the same on each call, so a repeated install brings nothing
    // new.
    AddComponentSet(&RegisterGameScripts);
}

// Each name comes from a constant in the class, so the string is not spelled a second time here.
// Changing such a constant changes what levels have to write, and a class without a line here has
// no name from this set for a level to use.
void RegisterGameScripts()
{
    // Player.
    RegisterComponent<PlayerController>(PlayerController::kTypeName);
    RegisterComponent<HitBoxBehaviour>(HitBoxBehaviour::kTypeName);
    RegisterComponent<JumpCheckBehaviour>(JumpCheckBehaviour::kTypeName);

    // Camera and backgrounds.
    RegisterComponent<CameraBehaviour>(CameraBehaviour::kTypeName);
    RegisterComponent<Background>(Background::kTypeName);

    // Creatures.
    RegisterComponent<WildBoarBehaviour>(WildBoarBehaviour::kTypeName);
    RegisterComponent<BirdBehaviour>(BirdBehaviour::kTypeName);

    // Menus.
    RegisterComponent<Button>(Button::kTypeName);
    RegisterComponent<MainMenuScript>(MainMenuScript::kTypeName);
    RegisterComponent<PauseMenuScript>(PauseMenuScript::kTypeName);
    RegisterComponent<SplashScreen>(SplashScreen::kTypeName);
    RegisterComponent<IntroScript>(IntroScript::kTypeName);

    // Level flow: exits and checkpoints.
    RegisterComponent<LoadLevel1Script>(LoadLevel1Script::kTypeName);
    RegisterComponent<LoadLevel2Script>(LoadLevel2Script::kTypeName);
    RegisterComponent<LoadLevel3Script>(LoadLevel3Script::kTypeName);
    RegisterComponent<LoadLevel4Script>(LoadLevel4Script::kTypeName);
    // The same class as the line above under a second name: a level may write either string and
    // gets a LoadLevel4Script. Removing this line would cut off the levels that use the door name,
    // even though the class stays registered.
    RegisterComponent<LoadLevel4Script>(LoadLevel4Script::kDoorTypeName);
    RegisterComponent<LoadLevelEnd>(LoadLevelEnd::kTypeName);
    RegisterComponent<CheckpointBehaviour>(CheckpointBehaviour::kTypeName);

    // Cutscenes.
    RegisterComponent<CutScene>(CutScene::kTypeName);
    RegisterComponent<PlayerCutScene>(PlayerCutScene::kTypeName);
    RegisterComponent<Cinematic_Ending>(Cinematic_Ending::kTypeName);
    RegisterComponent<ChaseBossBehaviour>(ChaseBossBehaviour::kTypeName);
    RegisterComponent<PanToBossDeath>(PanToBossDeath::kTypeName);

    // Weather.
    RegisterComponent<WeatherBehaviour>(WeatherBehaviour::kTypeName);
    // Stands with the weather scripts because its header lives in that folder.
    RegisterComponent<UIBehaviour>(UIBehaviour::kTypeName);
    RegisterComponent<CaveTilesBehaviour>(CaveTilesBehaviour::kTypeName);

    // Mechanisms.
    RegisterComponent<WaterBehaviour>(WaterBehaviour::kTypeName);
    RegisterComponent<FrozenWaterBehaviour>(FrozenWaterBehaviour::kTypeName);
    RegisterComponent<VineBridgeBehaviour>(VineBridgeBehaviour::kTypeName);
    RegisterComponent<PlantBehaviour>(PlantBehaviour::kTypeName);
    RegisterComponent<MovingSpikes>(MovingSpikes::kTypeName);
    RegisterComponent<PressurePlateBehaviour>(PressurePlateBehaviour::kTypeName);
    RegisterComponent<TotemBehaviour>(TotemBehaviour::kTypeName);
    // The header comes from the levelflow folder. The groups only help the reader: the call has
    // the same form in each of them.
    RegisterComponent<SignBehaviour>(SignBehaviour::kTypeName);

    // Inert: levels may name it; it does nothing.
    RegisterComponent<BWPbehaviour>(BWPbehaviour::kTypeName);
}
