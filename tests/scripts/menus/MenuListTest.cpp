#include "scripts/menus/MenuList.h"

#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"
#include "scripts/TestScripts.h"
#include "scripts/menus/MenuHooks.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

namespace
{
using Action = MenuList::Action;

// The list on its own: keys set in the keyboard table, the pointer through the menu hooks,
// no renderer (the design's pixels are the window's).
class MenuListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ResetEngineState();
        menu::Hooks hooks;
        hooks.pointer = [this] { return m_pointer; };
        hooks.takeRelease = [this] { m_pointer.released = false; };
        menu::InstallHooks(std::move(hooks));
    }
    void TearDown() override { test::ResetEngineState(); }

    // One frame with `vk` pressed (0: none).
    MenuList::Result Frame(int vk = 0)
    {
        if (vk)
            platform::SetKeyDown(vk, true);
        const MenuList::Result result = m_list.Update(m_reader, Items());
        if (vk)
            platform::SetKeyDown(vk, false);
        m_list.Update(m_reader, Items()); // the key's release
        return result;
    }

    static std::vector<MenuList::Item> Items()
    {
        return {{nullptr, "Title", "", false, false, 100, 100},
                {nullptr, "Music", "50%", true, true, 100, 150},
                {nullptr, "Jump", "SPACE", false, true, 100, 200}};
    }

    test::RecordingScript m_reader{"reader", 0};
    MenuList m_list;
    menu::Pointer m_pointer;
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

    m_pointer = {262, 150, true}; // the left half of Music's value
    EXPECT_EQ(Frame().action, Action::Lower);
    m_pointer = {390, 150, true}; // its right half
    EXPECT_EQ(Frame().action, Action::Raise);

    m_pointer = {120, 100, true}; // the title takes no click
    EXPECT_EQ(Frame().action, Action::None);
    EXPECT_TRUE(m_pointer.released);
    m_pointer = {700, 150, true}; // beside every row
    EXPECT_EQ(Frame().action, Action::None);
}
} // namespace
