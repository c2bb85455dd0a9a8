#pragma once

#include <cstddef>
#include <cstdint>

// Kind number of every script class. The registry's unregister and the pause rule go
// by kind, not by class. LoadLevel2Script and LoadLevel3Script share 31; no class has 32.
namespace ScriptKind
{
inline constexpr int32_t BWPbehaviour = 0;
inline constexpr int32_t Background = 1;
inline constexpr int32_t Button = 3;
inline constexpr int32_t CameraBehaviour = 4;
inline constexpr int32_t CheckpointBehaviour = 5;
inline constexpr int32_t CutScene = 7;
inline constexpr int32_t HitBoxBehaviour = 8;
inline constexpr int32_t JumpCheckBehaviour = 9;
inline constexpr int32_t PlantBehaviour = 14;
inline constexpr int32_t PlayerController = 15;
inline constexpr int32_t WaterBehaviour = 18;
inline constexpr int32_t WeatherBehaviour = 19;
inline constexpr int32_t WildBoarBehaviour = 20;
inline constexpr int32_t FrozenWaterBehaviour = 21;
inline constexpr int32_t TotemBehaviour = 22;
inline constexpr int32_t UIBehaviour = 24;
inline constexpr int32_t CaveTilesBehaviour = 25;
inline constexpr int32_t PressurePlateBehaviour = 26;
inline constexpr int32_t ChaseBossBehaviour = 28;
inline constexpr int32_t VineBridgeBehaviour = 29;
inline constexpr int32_t LoadLevel1Script = 30;
inline constexpr int32_t LoadLevel2Script = 31;
inline constexpr int32_t LoadLevel3Script = 31;
inline constexpr int32_t LoadLevel4Script = 33;
inline constexpr int32_t AI_Behaviour = 34;
inline constexpr int32_t AudioPlayer = 35;
inline constexpr int32_t IntroScript = 36;
inline constexpr int32_t PauseMenuScript = 37;
inline constexpr int32_t MovingSpikes = 38;
inline constexpr int32_t MainMenuScript = 39;
inline constexpr int32_t BirdBehaviour = 40;
inline constexpr int32_t PanToBossDeath = 41;
inline constexpr int32_t PlayerCutScene = 42;
inline constexpr int32_t Cinematic_Ending = 43;
inline constexpr int32_t SplashScreen = 44;
inline constexpr int32_t LoadLevelEnd = 45;
inline constexpr int32_t SignBehaviour = 46;

// While the game is paused only these kinds are updated: the menus when they are live
// (enabled, owner active), and the scripts that handle the paused state themselves
// whatever their state. A new kind that must run while paused goes into one of them.
inline constexpr int32_t kRunWhilePausedIfLive[] = {PauseMenuScript, Button};
inline constexpr int32_t kRunWhilePausedAlways[] = {WildBoarBehaviour, ChaseBossBehaviour,
                                                    VineBridgeBehaviour};

template <size_t N> constexpr bool Lists(const int32_t (&kinds)[N], int32_t kind)
{
    for (int32_t listed : kinds)
        if (listed == kind)
            return true;
    return false;
}
} // namespace ScriptKind
