// The main menu level: its panels and buttons driven by clicks.
#include "engine/Globals.h"
#include "scripts/GameLogic.h"
#include "scripts/menus/Button.h"
#include "scripts/menus/MainMenuScript.h"
#include "scripts/menus/MenuWorld.h"

#include <gtest/gtest.h>

namespace test
{
namespace
{
class MainMenu : public MenuWorld
{
protected:
    static MainMenuScript& Menu() { return *Find("Main Menu").GetComponent<MainMenuScript>(); }
};

TEST_F(MainMenu, Debug)
{
    ASSERT_TRUE(Start("Main Menu.xml"));
    RunFrames(2);
    EXPECT_TRUE(g_inMainMenu);
    Click("Level Select");
    EXPECT_TRUE(Menu().Pending(MainMenuScript::Request::LevelSelect));
    RunFrames(1);
    EXPECT_EQ(Menu().m_menuState, MainMenuScript::LevelSelect);
}
} // namespace
} // namespace test
#include "engine/WinSys.h"
#include "graphics/SpriteComponent.h"
#include <iostream>
namespace test {
TEST_F(MenuWorld, Debug2)
{
    ASSERT_TRUE(Start("Main Menu.xml", "5 mouse move 640 350\n6 button down left\n7 button up left\n80 mouse move 800 180\n81 button down left\n82 button up left\n"));
    for (int i = 0; i < 90; ++i) {
        RunFrames(1);
        std::cout << i+1 << " " << WinSys::Instance()->m_mouseWorldPos[0] << "," << WinSys::Instance()->m_mouseWorldPos[1] << " rel " << WinSys::Instance()->m_mouseReleased[0] << " sprite " << Find("Level Select").GetComponent<SpriteComponent>()->m_currSprite << " state " << int(Find("Main Menu").GetComponent<MainMenuScript>()->m_menuState) << " l2 " << Find("Level 2").GetComponent<SpriteComponent>()->m_currSprite << Offered("Level 2") << " next " << GameLogic::Instance()->NextLevelPath() << "\n";
    }
}
}
