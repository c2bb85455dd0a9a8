// The helpers every game script leans on: contacts by name, owner sounds by entry, key edges.
#include "audio/AudioWorld.h"
#include "audio/SoundSys.h"
#include "entities/FactorySys.h"
#include "physics/PhysicsWorld.h"
#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"
#include "scripts/Script.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// The smallest script that can be built: its Update does nothing, so each result in these tests
// comes from a helper the test called itself.
class ProbeScript : public ScriptClass<ProbeScript>
{
public:
    ProbeScript() : ScriptClass("probe", ScriptKind::PlayerController) {}
    void Update(double) override {}
};

// Keeps the order of the list, so comparing the result with a literal checks the order of the
// contacts as well as their names.
std::vector<std::string> NamesOf(const std::vector<Entity*>& entities)
{
    std::vector<std::string> names;
    for (const Entity* entity : entities)
        names.push_back(entity->m_name);
    return names;
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search resumes one character after the last hit, so a repeat is counted even where two
    // hits overlap.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class ScriptContactsTest : public test::PhysicsWorld
{
};

TEST_F(ScriptContactsTest, TouchingEntitiesComeFromTheContactQueryByTheOwnersName)
{
    Entity* player = AddBox("Player", {0.0f, 0.0f, 0.0f});
    // Spike and Coin sit 0.9 to either side of the player, close enough to touch it, while FarAway
    // at 50 is out of reach.
    Entity* spike = AddBox("Spike", {0.9f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    Entity* coin = AddBox("Coin", {-0.9f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    AddBox("FarAway", {50.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, RigidBody::Static);
    spike->m_tag = "Spike";
    ProbeScript probe;
    probe.m_owner = player;
    EXPECT_TRUE(probe.TouchingEntities().empty()) << "no step yet, no contacts";

    Step();
    EXPECT_EQ(NamesOf(probe.TouchingEntities()), (std::vector<std::string>{"Spike", "Coin"}));
    EXPECT_TRUE(probe.TouchesTag("Spike"));
    EXPECT_TRUE(probe.TouchesName("Coin"));
    EXPECT_FALSE(probe.TouchesName("FarAway"));
    // No entity here carries the tag "Lid", so this covers a tag without a match.
    EXPECT_FALSE(probe.TouchesTag("Lid"));

    // The other side sees the player; an owner without a body touches nothing.
    ProbeScript onCoin;
    onCoin.m_owner = coin;
    EXPECT_EQ(NamesOf(onCoin.TouchingEntities()), std::vector<std::string>{"Player"});
    ProbeScript ownerless;
    EXPECT_TRUE(ownerless.TouchingEntities().empty());
    EXPECT_FALSE(ownerless.TouchesName("Player"));
}

class ScriptSoundTest : public test::AudioWorld
{
};

TEST_F(ScriptSoundTest, PlayAndStopTheOwnersEntryAndReportABadEntryOnce)
{
    AudioComponent* audio = SpawnAudio("Bell");
    // Two entries make 0 and 1 the valid indices; 2 is the first one past the end and -1 lies
    // before the start.
    AddSound(*audio, test::Ramp(48000));
    AddSound(*audio, test::Ramp(48000));
    ProbeScript probe;
    probe.m_owner = audio->m_owner;

    probe.PlaySound(1);
    EXPECT_TRUE(probe.SoundPlaying(1));
    EXPECT_FALSE(probe.SoundPlaying(0));
    EXPECT_EQ(audio->m_curSound, 1);
    probe.StopSound(1);
    EXPECT_FALSE(probe.SoundPlaying(1));

    testing::internal::CaptureStderr();
    // Entry 2 comes twice and each round makes three calls, so six calls name it and still one
    // line about it may appear. Entry -1 gets a line of its own, which shows that the reports are
    // kept apart by entry.
    for (int32_t bad : {2, -1, 2})
    {
        probe.PlaySound(bad);
        probe.StopSound(bad);
        EXPECT_FALSE(probe.SoundPlaying(bad));
    }
    const std::string reported = testing::internal::GetCapturedStderr();
    // The line end belongs to the searched text: without it, a report about an entry such as 20
    // would match too.
    EXPECT_EQ(CountOf(reported, "probe: entity \"Bell\" has no sound entry 2\n"), 1u) << reported;
    EXPECT_EQ(CountOf(reported, "has no sound entry -1\n"), 1u) << reported;
    EXPECT_EQ(audio->m_curSound, 1) << "a bad entry leaves the selection alone";

    ProbeScript silent;
    silent.m_owner = FactorySys::Instance()->CreateEntity("Mute");
    testing::internal::CaptureStderr();
    // Played twice on an entity without audio, because the report about the missing component is
    // also due once.
    silent.PlaySound(0);
    silent.PlaySound(0);
    EXPECT_FALSE(silent.SoundPlaying(0));
    EXPECT_EQ(CountOf(testing::internal::GetCapturedStderr(), "\"Mute\" has no audio component\n"), 1u);
}

TEST(ScriptKeysTest, KeyPressedIsAnEdgePerScriptAndKeyDownFollowsTheKey)
{
    // Key state is shared by the whole process, so it is reset here and again at the end to keep a
    // held key from reaching another test.
    platform::ResetKeyboard();
    ProbeScript first;
    ProbeScript second;
    EXPECT_FALSE(first.KeyPressed(VK_SPACE));

    platform::SetKeyDown(VK_SPACE, true);
    EXPECT_TRUE(Script::KeyDown(VK_SPACE));
    EXPECT_TRUE(first.KeyPressed(VK_SPACE));
    EXPECT_FALSE(first.KeyPressed(VK_SPACE)) << "held is not pressed again";
    // This script was not asked while the key was still up, yet its first question must already
    // count as a press.
    EXPECT_TRUE(second.KeyPressed(VK_SPACE)) << "each script sees its own edge";
    EXPECT_FALSE(first.KeyPressed(VK_LEFT)) << "keys are tracked one by one";

    platform::SetKeyDown(VK_SPACE, false);
    EXPECT_FALSE(Script::KeyDown(VK_SPACE));
    // The script is asked once while the key is up, and the press that follows is a new edge.
    EXPECT_FALSE(first.KeyPressed(VK_SPACE));
    platform::SetKeyDown(VK_SPACE, true);
    EXPECT_TRUE(first.KeyPressed(VK_SPACE)) << "down again after a release";

    // -1 and 256 lie just outside the 0 to 255 range of key codes, and 100000 far outside it.
    for (int outOfRange : {-1, 256, 100000})
        EXPECT_FALSE(first.KeyPressed(outOfRange)) << outOfRange;
    platform::ResetKeyboard();
}
} // namespace
