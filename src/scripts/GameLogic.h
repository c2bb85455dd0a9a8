#pragma once

#include "core/SingleInstance.h"
#include "core/Systems.h"
#include "core/Vec.h"
#include "scripts/ScriptRegistry.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

class Camera;
class Entity;

// The game's weather, one of three bit values (nothing else is ever stored).
namespace Weather
{
inline constexpr uint8_t Clear = 16;
inline constexpr uint8_t Rain = 32;
inline constexpr uint8_t Snow = 64;
} // namespace Weather

// The flow of play: loads level files, drives the scripts through the registry, runs the
// faded change from one level to the next, and keeps the game-wide state scripts share
// (current level, weather, the menu click cooldown). g_paused and g_inMainMenu are the
// other two pieces of that state.
class GameLogic : public Systems, public SingleInstance<GameLogic>
{
public:
    static constexpr const char* kLevelFolder = "Assets/Data/Levels/";
    static constexpr const char* kMainMenuLevel = "Main Menu.xml";
    static constexpr double kMenuClickCooldown = 0.4;

    ~GameLogic() override;

    // While playing: counts the menu click cooldown down, runs the scripts (under the
    // pause rule), then steps a pending level change.
    void Update(double dt) override;
    // Starts the loaded level: the active camera, g_inMainMenu, every live script's Init
    // in registry order, then the level's weather.
    void Init() override;

    // Reads the level file at `path` now, replacing the current level. A file that is
    // missing, does not parse or holds no loadable "scene" is reported and changes
    // nothing (false). `path` is a copy: a script may pass one of its own strings, and
    // the unload destroys that script.
    bool LoadLevel(std::string path);
    // Stops every sound, destroys the entities that are not persistent, restarts the
    // entity ids and empties the script registry.
    void UnloadLevel();
    // Asks for a faded change to `fileName` in the levels folder: 2.0 s of fade-out on
    // the old level, then the load and Init, then about 1.0 s of fade-in. The level name
    // changes at once (it names the level loaded or being changed to) and g_paused is
    // cleared. A second request during the fade-out only changes the target; one during
    // the fade-in is kept and starts its fade-out once the fade-in ends.
    void ChangeLevel(const std::string& fileName);
    // True once a faded change to `fileName` in the levels folder found it unloadable
    // (missing, a folder, malformed) since the current level was loaded: the exits that
    // lead there close instead of trying again.
    bool CannotLoad(const std::string& fileName) const;
    // The faded change to a level file of the player's (from My Levels): its exits lead
    // back to the main menu's list of the player's levels instead of the next level.
    void PlayOwnLevel(const std::string& path);
    bool PlayingOwnLevel() const { return !m_ownLevelPath.empty() && m_ownLevelPath == m_levelPath; }
    // An exit of the player's level: the main menu, opened on My Levels.
    void ReturnToOwnLevels();
    // Whether the main menu is to open on My Levels; asking clears it.
    bool TakeReturnToOwnLevels();
    // Exit on every live script, in registry order (play stops).
    void ExitScripts();
    // Empties the script registry (the factory calls it once all entities are gone).
    void ClearComponentTables();

    // File name of the current level ("Main Menu.xml"); empty before a level is loaded.
    std::string GetLevelName() const { return m_levelName; }
    // Path of the last level file loaded successfully.
    const std::string& GetLevelPath() const { return m_levelPath; }

    // 16, 32 or 64 becomes the weather (the old one becoming the previous weather);
    // any other value changes nothing.
    void SetWeather(int value);
    uint8_t GetWeather() const { return m_weather; }
    uint8_t GetPreviousWeather() const { return m_previousWeather; }
    // For every script that acts on a weather change, at each Update: scripts start before
    // the level sets its own weather, so at the first Update (`firstUpdate`, then cleared)
    // a weather nobody has changed since it was set becomes `handled`: a level never starts
    // with a change.
    void TakeLevelWeatherAsHandled(uint8_t& handled, bool& firstUpdate) const;

    // Menu buttons act only while the cooldown is exactly 0; one that acted starts it.
    void StartMenuClickCooldown() { m_menuClickCooldown = kMenuClickCooldown; }
    bool MenuClickReady() const { return m_menuClickCooldown == 0.0; }
    double MenuClickCooldown() const { return m_menuClickCooldown; }

    // The level change under way: the time into the current fade phase, and the phase
    // (0 fading out the old level, 1 fading in the new one).
    bool ChangePending() const { return m_changePending; }
    const std::string& NextLevelPath() const { return m_nextLevelPath; }
    float TransitionTimer() const { return m_transitionTimer; }
    int32_t TransitionPhase() const { return m_transitionPhase; }

    // The camera chosen at the last level start (null when the level has none).
    Camera* GetActiveCamera() const { return m_activeCamera; }
    // Distance in x, y and z from the renderer's active camera to `entity`; 0 when
    // there is no camera, no entity or either lacks a transform.
    float GetDistanceToCamera(const Entity* entity) const;
    // The "camera" component of the first live entity tagged exactly "camera", or null.
    Camera* FindCameraComponent() const;
    // A new live entity "Entity" with a transform and a sprite at `position`, turned by
    // `angleDegrees` and scaled to 128 x 128.
    Entity* SpawnSpriteEntity(const Vec3& position, float angleDegrees);

    ScriptRegistry& Scripts() { return m_scripts; }
    // Told the path of every level file loaded, once it has loaded (a recording notes which
    // files its play read).
    void SetLevelLoadedHook(std::function<void(const std::string& path)> hook)
    {
        m_levelLoaded = std::move(hook);
    }

private:
    friend class SingleInstance<GameLogic>;
    GameLogic();

    static std::string LevelPathOf(const std::string& fileName);
    void RunScripts(double dt);
    void ChangeToPath(const std::string& path);
    void StepLevelChange(double dt);
    void FinishFadeOut();

    ScriptRegistry m_scripts;
    std::function<void(const std::string& path)> m_levelLoaded;
    std::string m_levelPath;
    std::string m_levelName;
    Camera* m_activeCamera = nullptr;
    bool m_changePending = false;
    std::string m_nextLevelPath;
    std::string m_queuedLevelPath; // asked for during the fade-in; empty when none
    std::string m_ownLevelPath;    // the player's level chosen in My Levels; empty when none
    bool m_returnToOwnLevels = false;
    std::set<std::string> m_unloadable; // paths a change failed to load, for this level
    uint8_t m_weather = Weather::Clear;
    uint8_t m_previousWeather = Weather::Clear;
    double m_menuClickCooldown = 0.0;
    float m_transitionTimer = 0.0f;
    int32_t m_transitionPhase = 0;
};
