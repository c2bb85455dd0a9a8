#include "scripts/GameLogic.h"

#include "audio/SoundSys.h"
#include "core/BasePath.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/Serializer.h"
#include "core/UserPaths.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "particles/ParticleSys.h"
#include "physics/PhysicsSys.h"
#include "platform/Keyboard.h"
#include "scripts/Progress.h"
#include "scripts/Script.h"

#include <cmath>

namespace
{
const char* const kCameraTag = "camera";
constexpr double kPi = 3.141592653589793;

// The part of `path` after its last separator, either '/' or '\'.
std::string FileNameOf(const std::string& path)
{
    // "Levels/A.xml" gives "A.xml"; a path ending in a separator gives an empty name.
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool IsLive(const Script& script)
{
    return script.m_enabled && script.m_owner && script.m_owner->m_active;
}

// While paused only the kinds listed beside the kinds run (ScriptKind.h).
bool RunsThisFrame(const Script& script)
{
    if (!g_paused)
        return IsLive(script);
    // Kinds in this first list run while paused even when disabled or without an active owner;
    // those in the second must also be live.
    if (ScriptKind::Lists(ScriptKind::kRunWhilePausedAlways, script.m_scriptKind))
        return true;
    return ScriptKind::Lists(ScriptKind::kRunWhilePausedIfLive, script.m_scriptKind) && IsLive(script);
}

TransformComponent* TransformOf(const Entity* entity)
{
    return entity ? entity->GetComponent<TransformComponent>() : nullptr;
}
} // namespace

GameLogic::GameLogic() : Systems("GameLogic")
{
    FactorySys::AddTableClearer(this, [this] { ClearComponentTables(); });
}

GameLogic::~GameLogic()
{
    FactorySys::RemoveTableClearer(this);
}

void GameLogic::Update(double dt)
{
    if (!g_playing)
        return;
    // The subtraction may overshoot, and the following frame then sets exactly 0, which
    // MenuClickReady compares against. With dt 0.25 a cooldown of 0.4 goes to 0.15, then -0.10,
    // then 0.
    if (m_menuClickCooldown > 0.0)
        m_menuClickCooldown -= dt;
    else
        m_menuClickCooldown = 0.0;
    RunScripts(dt);
    if (m_changePending)
        StepLevelChange(dt);
}

void GameLogic::RunScripts(double dt)
{
    m_scripts.ForEach(
        [dt](Script& script)
        {
            if (RunsThisFrame(script))
                script.Update(dt);
        });
}

void GameLogic::StepLevelChange(double dt)
{
    GraphicsSys* graphics = GraphicsSys::Instance();
    m_transitionTimer += static_cast<float>(dt);
    const bool phaseOver = graphics->Fade(m_transitionTimer, m_transitionPhase != 0);
    if (phaseOver && m_transitionPhase == 0)
    {
        FinishFadeOut();
        return;
    }
    // During the fade-out there is nothing more to do this frame. In the fade-in the result above
    // is unused: the second Fade call below decides when it ends.
    if (m_transitionPhase != 1)
        return;
    // The fade-in runs at twice the speed of the fade-out.
    m_transitionTimer += static_cast<float>(dt);
    if (graphics->Fade(m_transitionTimer, true))
    {
        m_transitionPhase = 0;
        m_transitionTimer = 0.0f;
        // Must be read before the move empties the queue: a queued path keeps the change pending
        // and starts a new fade-out from time 0, while an empty one ends the change.
        m_changePending = !m_queuedLevelPath.empty();
        m_nextLevelPath = std::move(m_queuedLevelPath);
        // A moved-from string has unspecified contents, and emptiness is what marks that no
        // request is queued.
        m_queuedLevelPath.clear();
    }
}

void GameLogic::FinishFadeOut()
{
    m_transitionTimer = 0.0f;
    // In the fade-in from here on, so that a change asked for by a script's Init is queued.
    m_transitionPhase = 1;
    if (LoadLevel(m_nextLevelPath))
        Init();
    else
    {
        m_unloadable.insert(m_nextLevelPath);
        if (m_queuedLevelPath.empty())
            m_levelName = FileNameOf(m_levelPath); // the old level fades back in
    }
}

void GameLogic::Init()
{
    m_activeCamera = nullptr;
    for (const auto& entity : FactorySys::Instance()->m_entities)
        if (auto* camera = entity->GetComponent<Camera>())
        {
            m_activeCamera = camera;
            break;
        }
    GraphicsSys::Instance()->SetActiveCamera(m_activeCamera);
    g_inMainMenu = m_levelName == kMainMenuLevel;
    // A press read before the change (the one that skipped the opening or chose the level)
    // is not one for the new level's scripts; keys still held stay held.
    platform::ForgetKeyPresses();
    m_scripts.ForEach(
        [](Script& script)
        {
            if (IsLive(script))
                script.Init();
        });
    const bool rainy = m_levelName == "Gold_Level1.xml" || m_levelName == "Gold_Level3.xml";
    m_weather = m_previousWeather = rainy ? Weather::Rain : Weather::Clear;
}

bool GameLogic::LoadLevel(std::string path)
{
    Serializer* serializer = Serializer::Instance();
    std::string problem;
    pugi::xml_node scene;
    if (!serializer->Load(path))
        problem = serializer->Result().description();
    else if (!(scene = serializer->Document().child("scene")))
        problem = "no \"scene\" element";
    else if (!FactorySys::Instance()->ValidateScene(scene))
        problem = "entities nested too deep";
    if (!problem.empty())
    {
        Log("file failed to be loaded.");
        LogError("Level '" + path + "' could not be loaded (" + problem + "); the current level stays.");
        return false;
    }
    m_levelName = FileNameOf(path);
    g_inMainMenu = m_levelName == kMainMenuLevel;
    UnloadLevel();
    PhysicsSys::Instance()->BeginLevel(m_levelName);
    ParticleSys::Instance()->BeginLevel(m_levelName);
    FactorySys::Instance()->ReadScene(scene);
    m_unloadable.clear(); // another level: what failed may have been mended since
    Log("successfully loaded.");
    m_levelPath = std::move(path);
    progress::Record(m_levelName);
    if (m_levelLoaded)
        m_levelLoaded(m_levelPath);
    return true;
}

void GameLogic::UnloadLevel()
{
    if (SoundSys::HasInstance())
        SoundSys::Instance()->StopAll();
    FactorySys::Instance()->Clear(true);
    g_nextUid = 0;
    if (PhysicsSys::HasInstance())
        PhysicsSys::Instance()->ClearContacts();
    m_scripts.Clear();
    // The camera belonged to the level just destroyed (or lives on unregistered).
    m_activeCamera = nullptr;
}

std::string GameLogic::LevelPathOf(const std::string& fileName)
{
    // One the player saved under the same name takes precedence over the shipped one.
    return PreferUserCopy(BasePath(), kLevelFolder + fileName);
}

void GameLogic::PlayOwnLevel(const std::string& path)
{
    m_ownLevelPath = path;
    ChangeToPath(path);
}

void GameLogic::ReturnToOwnLevels()
{
    m_returnToOwnLevels = true;
    ChangeLevel(kMainMenuLevel);
}

bool GameLogic::TakeReturnToOwnLevels()
{
    const bool back = m_returnToOwnLevels;
    m_returnToOwnLevels = false;
    return back;
}

void GameLogic::ChangeLevel(const std::string& fileName)
{
    // Any other level ends the play of the player's own.
    m_ownLevelPath.clear();
    ChangeToPath(LevelPathOf(fileName));
}

void GameLogic::ChangeToPath(const std::string& path)
{
    const std::string fileName = FileNameOf(path);
    // A request during the fade-in (a level exit or an intro timer in the new level's
    // first second) waits for the fade-in to end instead of being lost.
    if (m_changePending && m_transitionPhase == 1)
        m_queuedLevelPath = path;
    else
        m_nextLevelPath = path;
    m_changePending = true;
    m_levelName = fileName;
    g_paused = false;
}

bool GameLogic::CannotLoad(const std::string& fileName) const
{
    return m_unloadable.contains(LevelPathOf(fileName));
}

void GameLogic::ExitScripts()
{
    m_scripts.ForEach(
        [](Script& script)
        {
            if (IsLive(script))
                script.Exit();
        });
}

void GameLogic::ClearComponentTables()
{
    m_scripts.Clear();
    m_activeCamera = nullptr;
}

void GameLogic::SetWeather(int value)
{
    // Combined bits are refused too: 48 (Clear and Rain together) changes nothing. Setting Rain
    // twice leaves both the current and the previous weather at Rain.
    if (value != Weather::Clear && value != Weather::Rain && value != Weather::Snow)
        return;
    m_previousWeather = m_weather;
    m_weather = static_cast<uint8_t>(value);
}

void GameLogic::TakeLevelWeatherAsHandled(uint8_t& handled, bool& firstUpdate) const
{
    if (firstUpdate && m_previousWeather == m_weather)
        handled = m_weather;
    firstUpdate = false;
}

float GameLogic::GetDistanceToCamera(const Entity* entity) const
{
    return GraphicsSys::DistanceToActiveCamera(entity);
}

Camera* GameLogic::FindCameraComponent() const
{
    // The search ends at the first entity with the tag, even if it has no Camera; later ones are
    // not tried.
    for (const auto& entity : FactorySys::Instance()->m_entities)
        if (entity->m_tag == kCameraTag)
            return entity->GetComponent<Camera>();
    return nullptr;
}

Entity* GameLogic::SpawnSpriteEntity(const Vec3& position, float angleDegrees)
{
    Entity* entity = FactorySys::Instance()->CreateEntity("Entity");
    entity->AddComponent(TransformComponent::kTypeName);
    entity->AddComponent(SpriteComponent::kTypeName);
    TransformComponent* transform = TransformOf(entity);
    transform->SetPosition(position.x, position.y, position.z);
    // m_theta is in radians: 90 degrees becomes about 1.5708.
    transform->m_theta = static_cast<float>(angleDegrees / 180.0 * kPi);
    transform->m_scale = {128.0f, 128.0f, 1.0f};
    return entity;
}
