#pragma once

#include "entities/EntityWorld.h"
#include "scripts/GameLogic.h"
#include "scripts/Script.h"

#include <functional>
#include <string>
#include <vector>

namespace test
{
// A script of any name and kind that writes every hook it receives into one shared log
// as "<owner name>:<hook>", and runs an optional action on each Update. Scripts it
// creates from a prototype share the prototype's action.
class RecordingScript : public Script
{
public:
    using Action = std::function<void(RecordingScript&)>;

    RecordingScript(std::string typeName, int32_t scriptKind, Action onUpdate = {});

    std::unique_ptr<GameComponent> Create(Entity* owner, bool registerWithLogic) const override;
    std::unique_ptr<GameComponent> Clone(Entity* owner, bool registerWithLogic) const override;
    void Init() override;
    void Update(double dt) override;
    void Exit() override;

    Action m_onUpdate;
    int m_updates = 0; // Update calls this script received

    inline static std::vector<std::string> s_log;

private:
    void Record(const char* hook) const;
};

// Enters a RecordingScript prototype of `kind` under `typeName` in the component registry.
void RegisterRecordingScript(const std::string& typeName, int32_t scriptKind,
                             RecordingScript::Action onUpdate = {});

// The entity world with the real component classes where they exist, the game logic
// playing headless, an empty script log and a recording script "recorder" of an
// ordinary kind (the player's).
class ScriptWorld : public EntityWorld
{
protected:
    void SetUp() override;

    GameLogic* Logic() const { return GameLogic::Instance(); }
    // `typeName` added to `entity`; the new script.
    RecordingScript* AddScript(Entity* entity, const std::string& typeName = "recorder");
    // A new attached entity with a transform and the script `typeName`.
    Entity* SpawnScripted(const std::string& name, const std::string& typeName = "recorder");
    // Writes a level into the levels folder; returns its path as the game names it.
    std::string WriteLevel(const std::string& fileName, const std::string& entities);
    // Owner names of the registry's entries, in registry order.
    std::vector<std::string> RegisteredOwners() const;
};

// Level-file text: a "scene" around the given entity elements.
std::string SceneXml(const std::string& entities);
// One top-level entity element holding the given scripts (type names), all enabled.
std::string EntityXml(const std::string& name, const std::vector<std::string>& scripts,
                      bool persistent = false);
} // namespace test
