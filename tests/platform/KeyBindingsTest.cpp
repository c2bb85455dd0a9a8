#include "platform/KeyBindings.h"
#include "platform/Keyboard.h"
#include "platform/MessageQueue.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessage.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

namespace
{
using platform::GameKey;

class KeyBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override { test::ResetEngineState(); }
    void TearDown() override { test::ResetEngineState(); }

    static void Press(int key, bool down)
    {
        platform::WindowMessage message =
            platform::WindowMessage::Of(down ? platform::MessageKind::KeyDown : platform::MessageKind::KeyUp);
        message.key = key;
        platform::PostWindowMessage(message);
    }
    static bool Held(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }
};

// A bound key fills the action's key in the table that scripts read; the action's own key
// keeps working; the physical key no longer stands for itself.
TEST_F(KeyBindingsTest, ABoundKeyHoldsTheActionsKeyAndTheOwnKeyStillWorks)
{
    ASSERT_TRUE(platform::BindKey(GameKey::Jump, 'W'));
    Press('W', true);
    EXPECT_TRUE(Held(VK_SPACE));
    EXPECT_FALSE(Held('W'));
    Press('W', false);
    EXPECT_FALSE(Held(VK_SPACE));
    Press(VK_SPACE, true);
    EXPECT_TRUE(Held(VK_SPACE));
    Press(VK_SPACE, false);
    EXPECT_EQ(platform::TakePressedPhysicalKey(), VK_SPACE); // the last to go down, as pressed
    EXPECT_EQ(platform::TakePressedPhysicalKey(), 0);
}

TEST_F(KeyBindingsTest, AKeyStandsForOneActionAndDefaultsComeBack)
{
    struct Step
    {
        GameKey action;
        int key;
        int jump, attack, pause; // the keys bound afterwards
    };
    const Step steps[] = {
        {GameKey::Jump, 'W', 'W', 'C', VK_ESCAPE},
        {GameKey::Attack, 'W', VK_SPACE, 'W', VK_ESCAPE}, // Jump gives W up and is Space again
        {GameKey::Jump, 'C', 'C', 'W', VK_ESCAPE},
        {GameKey::Pause, 'C', VK_SPACE, 'W', 'C'},
        {GameKey::Attack, 0, VK_SPACE, 'C', VK_ESCAPE}, // Attack takes back C; Pause goes back too
        {GameKey::Jump, 'C', 'C', 0, VK_ESCAPE},        // C was Attack's own: Attack has none now
        {GameKey::Pause, 'P', 'C', 0, 'P'},
    };
    for (const Step& s : steps)
    {
        ASSERT_TRUE(platform::BindKey(s.action, s.key));
        EXPECT_EQ(platform::BoundKey(GameKey::Jump), s.jump);
        EXPECT_EQ(platform::BoundKey(GameKey::Attack), s.attack);
        EXPECT_EQ(platform::BoundKey(GameKey::Pause), s.pause);
    }
    EXPECT_EQ(platform::TranslateKey('P'), VK_ESCAPE);
    EXPECT_EQ(platform::TranslateKey('Q'), 'Q');
    EXPECT_FALSE(platform::BindKey(GameKey::Jump, 300));
    EXPECT_FALSE(platform::BindKey(GameKey::Jump, VK_RETURN));
    EXPECT_FALSE(platform::BindKey(GameKey::Attack, VK_ESCAPE));
    EXPECT_EQ(platform::BoundKey(GameKey::Jump), 'C');
    EXPECT_FALSE(platform::BindKey(GameKey::Count, 'Q'));
    EXPECT_FALSE(platform::KeyBindingsAreDefault());
    platform::ResetKeyBindings();
    EXPECT_TRUE(platform::KeyBindingsAreDefault());
    EXPECT_EQ(platform::TranslateKey('P'), 'P');
}

// Changing a binding lets every key go, so none stays down under its old meaning.
TEST_F(KeyBindingsTest, RebindingWhileAKeyIsHeldLeavesNothingDown)
{
    platform::BindKey(GameKey::WalkRight, 'D');
    Press('D', true);
    ASSERT_TRUE(Held(VK_RIGHT));
    platform::BindKey(GameKey::WalkRight, 0);
    EXPECT_FALSE(Held(VK_RIGHT));
    Press('D', false);
    EXPECT_FALSE(Held('D'));
}

TEST(VirtualKeyNames, NamesReadBackAsTheirCodes)
{
    for (int vk : {int('A'), int('7'), VK_SPACE, VK_ESCAPE, VK_LEFT, VK_RETURN, VK_F1 + 4, VK_NUMPAD0 + 3})
        EXPECT_EQ(platform::VirtualKeyFromName(platform::VirtualKeyName(vk)), vk) << vk;
    EXPECT_EQ(platform::VirtualKeyName(0), "");
}
} // namespace
