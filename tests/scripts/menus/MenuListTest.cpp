#include "scripts/menus/MenuList.h"

#include "core/AppHost.h"
#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"
#include "scripts/TestScripts.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

namespace
{
using Action = MenuList::Action;

struct Pointer
{
    // Left of and above the rows, which start at 100, so key tests begin with nothing highlighted.
    float x = -1.0f;
    float y = -1.0f;
    bool released = false;
};

// A window that is only a pointer.
class PointerHost : public AppHost
{
public:
    explicit PointerHost(Pointer& pointer) : m_pointer(pointer) {}
    bool HasWindow() const override { return true; }
    Vec2 MousePosition() const override { return {m_pointer.x, m_pointer.y}; }
    bool TakeMouseRelease(int button) override
    {
        const bool released = button == 0 && m_pointer.released;
        // Reading the release uses it up, so a click reaches one Update and the flag tells a test
        // whether the list took it.
        m_pointer.released = false;
        return released;
    }

private:
    Pointer& m_pointer;
};

// The list on its own: keys set in the keyboard table, the pointer through the app's host,
// no renderer (the design's pixels are the window's).
class MenuListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ResetEngineState();
        SetAppHost(&m_host);
    }
    void TearDown() override
    {
        // The host is a member of the fixture, so the global pointer must be cleared before the
        // fixture is destroyed.
        SetAppHost(nullptr);
        test::ResetEngineState();
    }

    // One frame with `vk` pressed (0: none).
    MenuList::Result Frame(int vk = 0)
    {
        if (vk)
            platform::SetKeyDown(vk, true);
        const MenuList::Result result = m_list.Update(m_reader, Items());
        if (vk)
            platform::SetKeyDown(vk, false);
        // Without this update the same key in the next Frame could look held instead of newly
        // pressed.
        m_list.Update(m_reader, Items()); // the key's release
        return result;
    }

    static std::vector<MenuList::Item> Items()
    {
        // The two flags are adjustable, then selectable: the title is neither, Music is both, and
        // Jump can only be pressed.
        return {{nullptr, "Title", "", false, false, 100, 100},
                {nullptr, "Music", "50%", true, true, 100, 150},
                {nullptr, "Jump", "SPACE", false, true, 100, 200}};
    }

    test::RecordingScript m_reader{"reader", 0};
    MenuList m_list;
    Pointer m_pointer;
    // Declared after m_pointer because it keeps a reference to it.
    PointerHost m_host{m_pointer};
};

TEST_F(MenuListTest, TheKeysWalkTheSelectableRowsWrappingAndActOnTheHighlightedOne)
{
    EXPECT_EQ(Frame().action, Action::None);
    EXPECT_EQ(Frame(VK_RETURN).action, Action::None) << "nothing highlighted yet";
    Frame(VK_DOWN);
    EXPECT_EQ(m_list.Highlighted(), 1u) << "the title is skipped";
    Frame(VK_DOWN);
    EXPECT_EQ(m_list.Highlighted(), 2u);
    Frame(VK_DOWN);
    EXPECT_EQ(m_list.Highlighted(), 1u) << "wraps past the end";
    Frame(VK_UP);
    EXPECT_EQ(m_list.Highlighted(), 2u);

    const MenuList::Result press = Frame(VK_RETURN);
    EXPECT_EQ(press.action, Action::Press);
    EXPECT_EQ(press.item, 2u);
    EXPECT_EQ(Frame(VK_LEFT).action, Action::None) << "Jump is not adjustable";
    // Moves from Jump (2) back to Music (1), the adjustable row that Left and Right need.
    Frame(VK_UP);
    EXPECT_EQ(Frame(VK_LEFT).action, Action::Lower);
    EXPECT_EQ(Frame(VK_RIGHT).action, Action::Raise);
    EXPECT_EQ(Frame(VK_ESCAPE).action, Action::Back);
    EXPECT_EQ(Frame(VK_GAMEPAD_B).action, Action::Back);
}

TEST_F(MenuListTest, ThePointerHighlightsAndClicksRowsAndTakesTheClick)
{
    m_pointer = {150, 145, false}; // on the Music row
    Frame();
    EXPECT_EQ(m_list.Highlighted(), 1u);

    m_pointer = {120, 195, true}; // a click on Jump's label
    MenuList::Result result = Frame();
    EXPECT_EQ(result.action, Action::Press);
    EXPECT_EQ(result.item, 2u);
    EXPECT_FALSE(m_pointer.released) << "the click was taken";

    // Music's value is split down the middle: x = 262 falls in the half that lowers, 390 in the
    // half that raises.
    m_pointer = {262, 150, true}; // the left half of Music's value
    EXPECT_EQ(Frame().action, Action::Lower);
    m_pointer = {390, 150, true}; // its right half
    EXPECT_EQ(Frame().action, Action::Raise);

    m_pointer = {120, 100, true}; // the title takes no click
    EXPECT_EQ(Frame().action, Action::None);
    // Both updates of the frame left the release alone, so other code could still use it.
    EXPECT_TRUE(m_pointer.released);
    m_pointer = {700, 150, true}; // beside every row
    EXPECT_EQ(Frame().action, Action::None);
}
} // namespace
