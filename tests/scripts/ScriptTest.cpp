/*
 * Checks which scripts run, in what order and in which game states, and that the script registry
 * stays right while scripts, entities and levels come and go. Most tests spawn entities with
 * recording scripts, call the GameLogic hooks and compare the shared log, the update counts or the
 * registered owners. The last ones cover a placeholder script's saving and copying, the helpers
 * scripts use to find and move entities, and the base class of creatures.
 */
#include "core/Globals.h"
#include "entities/TransformComponent.h"
#include "scripts/TestScripts.h"
#include "scripts/creatures/AI_Behaviour.h"
#include "scripts/mechanisms/BWPbehaviour.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using test::RecordingScript;

class ScriptTest : public test::ScriptWorld
{
protected:
    std::vector<std::string>& Log() { return RecordingScript::s_log; }
};

TEST_F(ScriptTest, HooksRunInIdOrderAndSkipDisabledScriptsAndInactiveOwners)
{
    Entity* first = Spawn("First");
    Entity* second = Spawn("Second");
    AddScript(second); // entered first, walked second: the order is by owner id
    AddScript(first);
    // This script and the next one are registered like the others; that their names are missing
    // from the expected log shows the skipping.
    AddScript(Spawn("Disabled"))->m_enabled = false;
    SpawnScripted("Inactive")->m_active = false;

    Logic()->Init();
    Logic()->Update(0.1);
    Logic()->ExitScripts();
    EXPECT_EQ(Log(), (std::vector<std::string>{"First:init", "Second:init", "First:update", "Second:update",
                                               "First:exit", "Second:exit"}));
}

TEST_F(ScriptTest, NothingRunsWhileNotPlaying)
{
    SpawnScripted("Idle");
    g_playing = false;
    Logic()->Update(0.1);
    EXPECT_TRUE(Log().empty());
}

TEST_F(ScriptTest, WhilePausedOnlyMenusAndTheSelfPausingScriptsRun)
{
    struct Case
    {
        const char* owner;
        int32_t kind;
        bool enabled;
        bool active;
        // The expected result, listed apart from the two flags because Boar, Boss and Bridge run
        // during a pause although disabled or inactive.
        bool runsPaused;
    };
    const std::vector<Case> cases = {
        {"Boar", ScriptKind::WildBoarBehaviour, false, false, true},
        {"Boss", ScriptKind::ChaseBossBehaviour, false, true, true},
        {"Bridge", ScriptKind::VineBridgeBehaviour, true, false, true},
        {"Button", ScriptKind::Button, true, true, true},
        {"DisabledButton", ScriptKind::Button, false, true, false},
        {"PauseMenu", ScriptKind::PauseMenuScript, true, true, true},
        {"HiddenPauseMenu", ScriptKind::PauseMenuScript, true, false, false},
        {"Player", ScriptKind::PlayerController, true, true, false},
    };
    std::vector<RecordingScript*> scripts;
    for (const Case& c : cases)
    {
        // One type name per kind, so both Button cases share a type.
        const std::string typeName = std::string("kind") + std::to_string(c.kind);
        test::RegisterRecordingScript(typeName, c.kind);
        Entity* owner = Spawn(c.owner);
        scripts.push_back(AddScript(owner, typeName));
        scripts.back()->m_enabled = c.enabled;
        owner->m_active = c.active;
    }

    // One paused and one normal update, counted together. Button expects 1 + 1 = 2, Boar 1 + 0
    // because it is disabled and inactive, Player 0 + 1, and HiddenPauseMenu 0.
    g_paused = true;
    Logic()->Update(0.1);
    g_paused = false;
    Logic()->Update(0.1);
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const bool live = cases[i].enabled && cases[i].active;
        EXPECT_EQ(scripts[i]->m_updates, (cases[i].runsPaused ? 1 : 0) + (live ? 1 : 0)) << cases[i].owner;
    }
}

TEST_F(ScriptTest, UnregisterRemovesTheFirstEntryOfTheSameKind)
{
    test::RegisterRecordingScript("exit a", ScriptKind::LoadLevel2Script);
    test::RegisterRecordingScript("exit b", ScriptKind::LoadLevel3Script);
    test::RegisterRecordingScript("other", ScriptKind::CheckpointBehaviour);
    Entity* door = Spawn("Door");
    RecordingScript* exitA = AddScript(door, "exit a");
    RecordingScript* other = AddScript(door, "other");
    AddScript(door, "exit b");

    // Removing the second script of kind 31 erases the first entry of that kind; the
    // surviving script of the kind keeps running from the erased script's place.
    door->RemoveComponent("exit b");
    // The entries were exit a, other, exit b. The first one is erased and the last one, which
    // stood for exit b, now points to exit a, so other comes before it.
    const std::vector<std::pair<int32_t, Script*>> expected = {{door->m_uid, other}, {door->m_uid, exitA}};
    EXPECT_EQ(Logic()->Scripts().Entries(), expected);
    Logic()->Update(0.1);
    // Had the entry still pointed to the removed script, exit a would not have been updated.
    EXPECT_EQ(exitA->m_updates, 1);

    Factory()->DestroyEntity(door);
    EXPECT_EQ(Logic()->Scripts().Size(), 0u);
}

TEST_F(ScriptTest, AScriptWithoutAnEntryRemovesNobodyElse)
{
    // A kept entity's scripts leave the registry with the level; a new entity may then
    // reuse its id with a script of the same kind.
    Entity* kept = SpawnScripted("Kept");
    // Clearing the registry while Kept lives on stands in for the level change.
    Logic()->Scripts().Clear();
    // Makes Newcomer receive the id of Kept. As both use the recorder type, id and kind alone
    // cannot tell their entries apart, and removal by these two would strike Newcomer's.
    g_nextUid = kept->m_uid;
    SpawnScripted("Newcomer");
    Factory()->DestroyEntity(kept);
    EXPECT_EQ(RegisteredOwners(), std::vector<std::string>{"Newcomer"});
}

TEST_F(ScriptTest, ScriptsMayDestroyEntitiesAndLoadLevelsWhileTheyRun)
{
    test::RegisterRecordingScript("killer", ScriptKind::PlayerController,
                                  [this](RecordingScript&)
                                  { Factory()->DestroyEntity(Factory()->FindEntityByName("Victim")); });
    // Spawned before Victim and so walked first: Victim is destroyed before its turn in the same
    // update and must not be reached any more.
    SpawnScripted("Killer", "killer");
    SpawnScripted("Victim");
    Logic()->Update(0.1);
    EXPECT_EQ(Log(), std::vector<std::string>{"Killer:update"});
    EXPECT_EQ(RegisteredOwners(), std::vector<std::string>{"Killer"});

    const std::string next = WriteLevel("Next.xml", test::EntityXml("Newcomer", {"recorder"}));
    test::RegisterRecordingScript("loader", ScriptKind::PlayerController,
                                  [this, next](RecordingScript&) { Logic()->LoadLevel(next); });
    SpawnScripted("Loader", "loader");
    // Killer runs once more here, with no Victim left to find, before Loader replaces the level.
    // Loader is destroyed by the load it asks for, while its own update is still running.
    Logic()->Update(0.1);
    EXPECT_EQ(RegisteredOwners(), std::vector<std::string>{"Newcomer"});
}

TEST_F(ScriptTest, PlaceholderScriptLoadsSavesAndCopiesItsFrame)
{
    const std::string level =
        WriteLevel("Odd.xml", "<entity_name name=\"Odd\"><component comp_type=\"bwpbehaviour\">"
                              "<enabled comp_enabled=\"false\"/></component></entity_name>");
    ASSERT_TRUE(Logic()->LoadLevel(level));
    Entity* odd = Factory()->FindEntityByName("Odd");
    ASSERT_NE(odd, nullptr);
    auto* placeholder = odd->GetComponent<BWPbehaviour>("bwpbehaviour");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->m_enabled);
    EXPECT_EQ(placeholder->m_scriptKind, ScriptKind::BWPbehaviour);

    // AddEntity takes over the copy and returns a plain pointer to it. The copied script gets a
    // registry entry of its own, hence the two entries expected below.
    Entity* copy = Factory()->AddEntity(std::make_unique<Entity>(*odd, true, false, false));
    EXPECT_FALSE(copy->GetComponent<BWPbehaviour>("bwpbehaviour")->m_enabled);
    EXPECT_EQ(Logic()->Scripts().Size(), 2u);

    // Inert even when enabled: running it leaves the level as it was.
    const std::string before = SaveLevelText("Before.xml");
    // Enabled so that Init and Update do not skip it.
    copy->GetComponent<BWPbehaviour>("bwpbehaviour")->m_enabled = true;
    Logic()->Init();
    Logic()->Update(0.1);
    // The flag is part of the saved text, so it must be back to its old value before the two saves
    // are compared.
    copy->GetComponent<BWPbehaviour>("bwpbehaviour")->m_enabled = false;
    EXPECT_EQ(SaveLevelText("After.xml"), before);
    EXPECT_EQ(Factory()->m_entities.size(), 2u);

    const std::string saved = SaveLevelText("Saved.xml");
    EXPECT_NE(saved.find("<component comp_type=\"bwpbehaviour\">"), std::string::npos) << saved;
    // pugixml puts a space before the closing slash, so the text differs from the one the level
    // was written with.
    EXPECT_NE(saved.find("<enabled comp_enabled=\"false\" />"), std::string::npos) << saved;
}

TEST_F(ScriptTest, LookupsAndMovesForScripts)
{
    Entity* crate = Spawn("Crate", 1.0f, 2.0f);
    Entity* lid = Spawn("Lid", 1.0f, 5.0f);
    crate->AddChild(lid);
    lid->m_tag = "Lid";
    RecordingScript* script = AddScript(crate);
    EXPECT_EQ(script->OwnerTransform(), crate->GetComponent("transform"));
    EXPECT_EQ(script->OwnerComponent<RecordingScript>("recorder"), script);
    // The crate has no sprite, and the lookup then gives null.
    EXPECT_EQ(script->OwnerComponent<TransformComponent>("sprite"), nullptr);
    EXPECT_EQ(Script::FindEntity("Lid"), lid);
    EXPECT_EQ(Script::FindEntitiesWithTag("Lid"), std::vector<Entity*>{lid});

    // The crate goes from (1, 2) to (10, 0), a shift of (9, -2). Its child takes the same shift,
    // from (1, 5) to (10, 3).
    Script::MoveEntityTo(crate, {10.0f, 0.0f, 0.0f});
    EXPECT_EQ(lid->GetComponent<TransformComponent>("transform")->GetPosition(), (Vec3{10.0f, 3.0f, 0.0f}));
    // Nothing to compare: a null entity and one without a transform just have to be put up with.
    Script::MoveEntityTo(nullptr, {});
    Script::MoveEntityTo(Factory()->CreateEntity("NoTransform"), {});
}

// A creature of the boar's kind, enough to see what the creature base gives.
class TestCreature : public ScriptClass<TestCreature, AI_Behaviour>
{
public:
    TestCreature() : ScriptClass("testcreature", ScriptKind::WildBoarBehaviour) {}
    // Empty hooks, so the state seen in the test comes from the base class and from the test's own
    // calls.
    void Init() override {}
    void Update(double) override {}
};

TEST_F(ScriptTest, CreaturesStartSpawningAndCopiesKeepTheirClass)
{
    // Finds the second number that seed 7 gives. After seeding again, the creature uses up the
    // first, so the next draw must be the second; with no draw in the constructor it would be the
    // first.
    std::srand(7);
    std::rand();
    const int second = std::rand();
    std::srand(7);
    TestCreature creature;
    EXPECT_EQ(std::rand(), second) << "a new creature draws once from the C generator";

    EXPECT_EQ(creature.m_aiState, AI_Behaviour::Spawn);
    EXPECT_EQ(creature.m_aiPrevState, AI_Behaviour::Spawn);
    EXPECT_FALSE(creature.m_facingRight);
    creature.ChangeState(AI_Behaviour::Move);
    EXPECT_EQ(creature.m_aiPrevState, AI_Behaviour::Spawn);

    const auto copy = creature.Clone(nullptr, false);
    // The cast succeeds only if the clone is a TestCreature and not just an object of its base
    // class.
    const auto* copied = dynamic_cast<const TestCreature*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->m_scriptKind, ScriptKind::WildBoarBehaviour);
    EXPECT_EQ(copied->m_typeName, "testcreature");
    // Move is not the state a new creature starts in, so it must have been copied.
    EXPECT_EQ(copied->m_aiState, AI_Behaviour::Move);

    Logic()->SetWeather(Weather::Snow);
    EXPECT_EQ(AI_Behaviour::Weather(), Weather::Snow);
}
} // namespace
