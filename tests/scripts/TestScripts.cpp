/*
 * Gives tests a script that logs the hooks it receives, and a world to run it in.
 * RegisterRecordingScript enters a prototype under a type name, adding that name to an entity
 * yields a script of its own, and the scripts' Init, Update and Exit append to one shared static
 * log. ScriptWorld::SetUp clears that log and registers the ordinary recorder. The XML helpers
 * build level text, which WriteLevel stores as an asset under the level folder.
 */
#include "scripts/TestScripts.h"

#include "core/Globals.h"
#include "entities/ComponentRegistry.h"

namespace test
{
RecordingScript::RecordingScript(std::string typeName, int32_t scriptKind, Action onUpdate)
    : Script(std::move(typeName), scriptKind), m_onUpdate(std::move(onUpdate))
{
}

std::unique_ptr<GameComponent> RecordingScript::Create(Entity* owner, bool registerWithLogic) const
{
    return Adopt(std::make_unique<RecordingScript>(m_typeName, m_scriptKind, m_onUpdate), owner,
                 registerWithLogic);
}

std::unique_ptr<GameComponent> RecordingScript::Clone(Entity* owner, bool registerWithLogic) const
{
    // Copies the whole script, so the clone starts with the source's m_updates count, where Create
    // starts again from zero.
    return Adopt(std::make_unique<RecordingScript>(*this), owner, registerWithLogic);
}

void RecordingScript::Init()
{
    Record("init");
}

void RecordingScript::Update(double)
{
    // Counted and logged before the action runs, so an action that reads m_updates sees 1 on the
    // first call.
    ++m_updates;
    Record("update");
    if (m_onUpdate)
        m_onUpdate(*this);
}

void RecordingScript::Exit()
{
    Record("exit");
}

void RecordingScript::Record(const char* hook) const
{
    s_log.push_back((m_owner ? m_owner->m_name : std::string("?")) + ":" + hook);
}

void RegisterRecordingScript(const std::string& typeName, int32_t scriptKind,
                             RecordingScript::Action onUpdate)
{
    RegisterComponent(typeName, std::make_shared<RecordingScript>(typeName, scriptKind, std::move(onUpdate)));
}

void ScriptWorld::SetUp()
{
    EntityWorld::SetUp();
    RegisterAllComponents(); // the real classes take over from the stand-ins where they exist
    g_headless = true;
    g_playing = true;
    // The log is static and outlives each test, so entries of the previous test would otherwise
    // still be in it.
    RecordingScript::s_log.clear();
    RegisterRecordingScript("recorder", ScriptKind::PlayerController);
}

RecordingScript* ScriptWorld::AddScript(Entity* entity, const std::string& typeName)
{
    EXPECT_EQ(entity->AddComponent(typeName), Entity::kAdded) << typeName;
    return entity->GetComponent<RecordingScript>(typeName);
}

Entity* ScriptWorld::SpawnScripted(const std::string& name, const std::string& typeName)
{
    Entity* entity = Spawn(name);
    AddScript(entity, typeName);
    return entity;
}

std::string ScriptWorld::WriteLevel(const std::string& fileName, const std::string& entities)
{
    const std::string path = std::string(GameLogic::kLevelFolder) + fileName;
    m_assets->Write(path, SceneXml(entities));
    return path;
}

std::vector<std::string> ScriptWorld::RegisteredOwners() const
{
    std::vector<std::string> owners;
    for (const auto& [id, script] : Logic()->Scripts().Entries())
        owners.push_back(script->m_owner->m_name);
    return owners;
}

std::string SceneXml(const std::string& entities)
{
    return "<?xml version=\"1.0\"?>\n<scene>\n" + entities + "</scene>\n";
}

std::string EntityXml(const std::string& name, const std::vector<std::string>& scripts, bool persistent)
{
    // Names go in unescaped, so they must not contain quotes, ampersands or angle brackets.
    std::string xml = "<entity_name name=\"" + name + "\" player=\"false\" tag=\"None\" persistant=\"" +
                      (persistent ? "true" : "false") + "\">\n";
    for (const std::string& script : scripts)
        xml += "<component comp_type=\"" + script + "\"><enabled comp_enabled=\"true\"/></component>\n";
    return xml + "</entity_name>\n";
}
} // namespace test
