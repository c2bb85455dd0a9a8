// The main menu level driven by clicks on its buttons.
#include "app/WinSys.h"
#include "audio/AudioComponent.h"
#include "core/Globals.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"
#include "scripts/GameLogic.h"
#include "scripts/Progress.h"
#include "scripts/menus/Button.h"
#include "scripts/menus/MainMenuScript.h"
#include "scripts/menus/MenuWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test
{
namespace
{
using Request = MainMenuScript::Request;

// Entity names of the main panel's buttons. The tests expect them to appear and disappear as one
// set, so a button added to that panel belongs here too.
const std::vector<std::string> kMainButtons = {"Start Game", "HTP Game", "Level Select",
                                               "Options",    "Credits",  "Quit Game"};

// Starts each test on the main menu level with one frame already run, so the menu has had a chance
// to act before the first check or click.
class MainMenu : public MenuWorld
{
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        ASSERT_TRUE(Start("Main Menu.xml"));
        RunFrames(1);
    }

    // Looks the menu up on each call, because loading a level replaces its entities. The result is
    // dereferenced without a check, so call this only while a level with the menu is on.
    static MainMenuScript& Menu() { return *Find("Main Menu").GetComponent<MainMenuScript>(); }

    // Clicks, lets the menu handle the request and waits the cooldown out.
    void Choose(const std::string& button)
    {
        // The click only posts a request, which the menu handles in the frame after it. Without
        // the wait at the end, the next Choose would fall within the cooldown and its click would
        // be dropped.
        Click(button);
        RunFrames(1);
        WaitForCooldown();
    }

    // Being visible and being offered for clicks are checked separately, so a button that is
    // hidden but still takes clicks fails here.
    static void ExpectMainButtons(bool shown)
    {
        for (const std::string& name : kMainButtons)
        {
            EXPECT_EQ(Shown(name), shown) << name;
            EXPECT_EQ(Offered(name), shown) << name;
        }
    }

    // Gives the file name alone, or an empty string when no change is pending.
    // "Assets/Data/Levels/Gold_Level2.xml" becomes "Gold_Level2.xml"; a path without a slash is
    // returned whole, since npos + 1 wraps to 0.
    static std::string NextLevel()
    {
        const std::string& path = GameLogic::Instance()->NextLevelPath();
        return GameLogic::Instance()->ChangePending() ? path.substr(path.find_last_of('/') + 1) : "";
    }
};

TEST_F(MainMenu, StartsOnTheMainButtonsWithThePanelsHiddenAboveTheMenuAndTheCursorShown)
{
    EXPECT_TRUE(g_inMainMenu);
    EXPECT_EQ(Menu().m_menuState, MainMenuScript::Main);
    ExpectMainButtons(true);
    EXPECT_TRUE(Shown("Logo"));
    for (const char* name :
         {"Back", "Yes", "No", "Level 1", "Level 4", "Sound On", "Sound Off", "Fullscreen", "Windowed"})
    {
        EXPECT_FALSE(Shown(name)) << name;
        EXPECT_FALSE(Offered(name)) << name;
    }
    for (const char* name :
         {"HTP Panel", "Confirm Panel", "Credits Panel", "Level Select Panel", "Options Panel"})
    {
        EXPECT_FALSE(Shown(name)) << name;
        const Vec3 p = Find(name).GetComponent<TransformComponent>()->GetPosition();
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 100.0f);
    }
    // Windows shows the cursor while its display count is 0 or more, so the tests look at the sign
    // and not at an exact count.
    EXPECT_GE(CursorCount(), 0);
}

// Each sub-panel opens over hidden main buttons and its way back restores them.
struct PanelCase
{
    const char* opener;
    const char* panel;
    MainMenuScript::State state;
    // The buttons that must be on while the panel is open and gone again once it has closed.
    std::vector<std::string> buttons;
    const char* back;
};

TEST_F(MainMenu, EachPanelOpensWithItsButtonsAndClosesBackToTheMainButtons)
{
    // The confirmation is left by No, since Yes would stop the engine. Options lists the pair
    // shown when the game is windowed and not muted; their counterparts take their place after a
    // toggle.
    const std::vector<PanelCase> cases = {
        {"HTP Game", "HTP Panel", MainMenuScript::HowToPlay, {"Back"}, "Back"},
        {"Credits", "Credits Panel", MainMenuScript::Credits, {"Back"}, "Back"},
        {"Quit Game", "Confirm Panel", MainMenuScript::Confirmation, {"Yes", "No"}, "No"},
        {"Level Select",
         "Level Select Panel",
         MainMenuScript::LevelSelect,
         {"Back", "Level 1", "Level 2", "Level 3", "Level 4"},
         "Back"},
        {"Options", "Options Panel", MainMenuScript::Options, {"Back", "Fullscreen", "Sound On"}, "Back"},
    };
    // The cases share one running menu, so each depends on the one before having returned to the
    // main buttons.
    for (const PanelCase& c : cases)
    {
        SCOPED_TRACE(c.opener);
        Choose(c.opener);
        EXPECT_EQ(Menu().m_menuState, c.state);
        EXPECT_TRUE(Shown(c.panel));
        ExpectMainButtons(false);
        for (const std::string& b : c.buttons)
            EXPECT_TRUE(Shown(b) && Offered(b)) << b;
        Choose(c.back);
        EXPECT_EQ(Menu().m_menuState, MainMenuScript::Main);
        EXPECT_FALSE(Shown(c.panel));
        ExpectMainButtons(true);
        for (const std::string& b : c.buttons)
            EXPECT_FALSE(Shown(b) || Offered(b)) << b;
    }
    // Opening and closing panels must not ask for a level change.
    EXPECT_FALSE(GameLogic::Instance()->ChangePending());
}

TEST_F(MainMenu, EveryPanelFitsTheViewAtAnyWindowSize)
{
    // The same list is passed whatever panel is open, so it also names pieces that are hidden at
    // that moment.
    std::vector<std::string> pieces = {
        "Logo", "HTP Panel", "Credits Panel", "Confirm Panel", "Level Select Panel", "Options Panel", "Back",
        "Yes",  "No",        "Level 1",       "Level 4"};
    pieces.insert(pieces.end(), kMainButtons.begin(), kMainButtons.end());
    // The shapes matter more than the sizes: width over height is about 1.78, 1.33 and 3.2, so the
    // view is tried both narrower and much wider than 16:9.
    for (const auto& [w, h] :
         std::vector<std::pair<uint32_t, uint32_t>>{{1280, 720}, {800, 600}, {1600, 500}})
    {
        GraphicsSys::Instance()->Resize(w, h);
        // A frame has to run after the resize so the menu can lay itself out for the new size
        // before it is measured.
        RunFrames(1);
        const std::string what = std::to_string(w) + " x " + std::to_string(h);
        ExpectShownInView(pieces, what);
        for (const char* opener : {"HTP Game", "Level Select"})
        {
            Choose(opener); // the buttons shrink with their pictures: the click still lands
            ExpectShownInView(pieces, what + ", " + opener);
            Choose("Back");
        }
        ExpectMainButtons(true);
    }
}

TEST_F(MainMenu, StartGameGoesToTheOpeningAndHidesTheCursor)
{
    // Choose also waits the cooldown out, so the check below needs the level change to be still
    // pending by then: the fade has to last longer than the cooldown.
    Choose("Start Game");
    EXPECT_EQ(NextLevel(), "Gold_Cutscene_Beginning.xml");
    EXPECT_FALSE(Menu().m_menuActive);
    EXPECT_LT(CursorCount(), 0);
}

TEST_F(MainMenu, LevelSelectThenALevelStartsThatLevelAndEndsTheMenu)
{
    Choose("Level Select");
    Choose("Level 2");
    EXPECT_EQ(NextLevel(), "Gold_Level2.xml");
    EXPECT_FALSE(Menu().m_menuActive);
    EXPECT_LT(CursorCount(), 0);
    // The menu takes no more requests once it has chosen.
    Choose("Back");
    // Back would have led to the main state, so a state that is still level select shows the click
    // had no effect.
    EXPECT_EQ(Menu().m_menuState, MainMenuScript::LevelSelect);
    // The level starts after the fade-out, not in the main menu any more.
    RunUntil([] { return !g_inMainMenu; }, 300);
    EXPECT_EQ(GameLogic::Instance()->GetLevelName(), "Gold_Level2.xml");
}

// The level select offers the first level and those reached; reaching one opens it.
TEST_F(MainMenu, LevelSelectOffersOnlyTheLevelsReached)
{
    // Written after the menu has started, so the level select has to take the progress in when it
    // opens and not only at start.
    m_assets->Write("user/data/tolvara/progress.xml",
                    "<Progress><reached level=\"Gold_Level3.xml\"/></Progress>");
    Choose("Level Select");
    // Level 3 is open while level 2 is not: each level counts by its own entry, not by the highest
    // one reached. Level 1 is open without an entry.
    for (const auto& [name, open] : {std::pair{"Level 1", true}, std::pair{"Level 2", false},
                                     std::pair{"Level 3", true}, std::pair{"Level 4", false}})
        EXPECT_EQ(Shown(name) && Offered(name), open) << name;
    Choose("Back");

    // With the old file gone, an entry for level 2 can only come from the load on the next line.
    std::filesystem::remove(m_assets->UserData() / "progress.xml");
    GameLogic::Instance()->LoadLevel("Assets/Data/Levels/Gold_Level2.xml");
    EXPECT_NE(m_assets->Read("user/data/tolvara/progress.xml").find("Gold_Level2.xml"), std::string::npos);
    EXPECT_TRUE(progress::IsOpen("Gold_Level2.xml"));
    EXPECT_FALSE(progress::IsOpen("Gold_Level4.xml"));

    // A broken file opens only the first level and is never written over.
    m_assets->Write("user/data/tolvara/progress.xml", "<Progress><reached");
    // The capture covers both the load and the IsOpen call, so the message about the broken file
    // may come from either.
    testing::internal::CaptureStderr();
    GameLogic::Instance()->LoadLevel("Assets/Data/Levels/Gold_Level4.xml");
    // Level 2 was open a moment ago. It is closed now, so what was read from the earlier file no
    // longer counts.
    EXPECT_FALSE(progress::IsOpen("Gold_Level2.xml"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("progress.xml"), std::string::npos);
    EXPECT_EQ(m_assets->Read("user/data/tolvara/progress.xml"), "<Progress><reached");
}

TEST_F(MainMenu, ALevelThatDoesNotLoadGivesTheMenuBack)
{
    // The file goes after the menu has started, so the button can still be chosen and the failure
    // comes only when the level is loaded.
    std::filesystem::remove("Assets/Data/Levels/Gold_Level4.xml");
    Choose("Level Select");
    Choose("Level 4");
    // The menu has ended itself on choosing. Without this check, finding it active later would not
    // show that it came back.
    ASSERT_FALSE(Menu().m_menuActive);
    RunUntil([] { return !GameLogic::Instance()->ChangePending(); }, 400);
    // The change is no longer pending, but the menu needs a frame of its own to notice and become
    // active again.
    RunFrames(1);
    EXPECT_TRUE(Menu().m_menuActive);
    EXPECT_GE(CursorCount(), 0);
    // A second choice shows that the menu really takes requests again and has not just had its
    // flag set.
    Choose("Level 1");
    EXPECT_EQ(NextLevel(), "Gold_Level1.xml");
}

TEST_F(MainMenu, QuitThenYesStopsTheEngine)
{
    Choose("Quit Game");
    // The first button only opens the confirmation; the engine runs on until Yes.
    EXPECT_TRUE(g_running);
    Choose("Yes");
    EXPECT_FALSE(g_running);
    EXPECT_FALSE(m_engine->m_running);
    EXPECT_FALSE(Menu().m_menuActive);
}

TEST_F(MainMenu, OptionsTogglesFullscreenAndMuteAndTheButtonsFollow)
{
    // Fullscreen is switched on before the panel opens, so the panel has to read the window's
    // state and not assume windowed.
    WinSys::Instance()->ToggleFullscreen();
    ASSERT_TRUE(WinSys::Instance()->m_fullscreen);
    Choose("Options");
    // Fullscreen shows the way to windowed.
    EXPECT_TRUE(Shown("Windowed") && Offered("Windowed"));
    EXPECT_FALSE(Shown("Fullscreen") || Offered("Fullscreen"));
    Choose("Windowed");
    EXPECT_FALSE(WinSys::Instance()->m_fullscreen);
    EXPECT_TRUE(Shown("Fullscreen") && Offered("Fullscreen"));
    EXPECT_FALSE(Shown("Windowed") || Offered("Windowed"));
    Choose("Fullscreen");
    EXPECT_TRUE(WinSys::Instance()->m_fullscreen);

    // The two pairs work in opposite ways. The sound button names the present state, so "Sound On"
    // is shown while there is sound and a click on it mutes; the window button names the state a
    // click leads to.
    EXPECT_FALSE(g_muted);
    EXPECT_TRUE(Shown("Sound On"));
    Choose("Sound On");
    EXPECT_TRUE(g_muted);
    EXPECT_TRUE(Shown("Sound Off") && Offered("Sound Off"));
    EXPECT_FALSE(Shown("Sound On") || Offered("Sound On"));
    Choose("Sound Off");
    EXPECT_FALSE(g_muted);
    EXPECT_TRUE(Shown("Sound On"));
    EXPECT_EQ(Menu().m_menuState, MainMenuScript::Options);
}

TEST_F(MainMenu, TwoClicksWithinTheCooldownActOnce)
{
    // Click and a single frame are used in place of Choose, which would wait out the very cooldown
    // being tested.
    Click("Quit Game");
    RunFrames(1);
    ASSERT_EQ(Menu().m_menuState, MainMenuScript::Confirmation);
    RunFrames(10);
    // 0.11 s later: the click is taken (the latch is cleared) but does nothing.
    Click("Yes");
    EXPECT_FALSE(WinSys::Instance()->m_mouseReleased[0]);
    RunFrames(1);
    EXPECT_TRUE(g_running);
    // The click is dropped and not kept for later. A kept Yes would apply in this state and quit
    // without a second click.
    EXPECT_FALSE(Menu().Pending(Request::Yes));
    WaitForCooldown();
    Click("Yes");
    RunFrames(1);
    EXPECT_FALSE(g_running);
}

TEST_F(MainMenu, AButtonWithNoRequestHereDoesNothingAndStartsNoCooldown)
{
    // A "Resume Game" button placed in the main menu.
    ButtonOf("Start Game").m_type = static_cast<int32_t>(ButtonType::ResumeGame);
    Click("Start Game");
    // Checked straight after the click, before a frame runs: a button with nothing to post must
    // leave the menu ready for the next click.
    EXPECT_TRUE(GameLogic::Instance()->MenuClickReady());
    RunFrames(1);
    EXPECT_FALSE(GameLogic::Instance()->ChangePending());
    EXPECT_TRUE(Menu().m_menuActive);
}

TEST_F(MainMenu, RequestsThatDoNotApplyWaitForTheirState)
{
    // Level 3 posted on the main panel is kept until level select is open.
    ButtonOf("Credits").m_type = static_cast<int32_t>(ButtonType::Level3);
    // The button named Credits now posts Level3, so the credits panel stays closed and the request
    // waits.
    Choose("Credits");
    EXPECT_EQ(Menu().m_menuState, MainMenuScript::Main);
    EXPECT_TRUE(Menu().Pending(Request::Level3));
    Choose("Level Select");
    // Opening the level select makes the kept request valid; this frame gives the menu another
    // turn to act on it.
    RunFrames(1);
    EXPECT_EQ(NextLevel(), "Gold_Level3.xml");
}

TEST_F(MainMenu, HoverShowsTheHoverFrameAndPlaysTheHoverSoundOncePerHover)
{
    AudioComponent& audio = *Find("Options").GetComponent<AudioComponent>();
    SpriteComponent& sprite = *Find("Options").GetComponent<SpriteComponent>();
    WinSys* window = WinSys::Instance();
    const Vec3 p = Find("Options").GetComponent<TransformComponent>()->GetPosition();
    // Sets the pointer's world position directly, then runs one frame so the buttons see it.
    const auto pointAt = [&](float x, float y)
    {
        window->m_mouseWorldPos[0] = x;
        window->m_mouseWorldPos[1] = y;
        RunFrames(1);
    };
    // The collider reaches 125 units from the centre: 125 still hovers, and 126 below is the first
    // step outside.
    pointAt(p.x + 125.0f, p.y); // the collider's edge counts
    EXPECT_EQ(sprite.m_currSprite, 1u);
    EXPECT_TRUE(audio.m_channels[0]->IsPlaying());
    EXPECT_TRUE(ButtonOf("Options").m_hoverSoundPlayed);
    // The sound is stopped by hand so that a replay would show: if the channel plays after the
    // next move, the hover sound was started twice.
    audio.m_channels[0]->Stop();
    pointAt(p.x - 100.0f, p.y); // still over it: no second hover sound
    EXPECT_FALSE(audio.m_channels[0]->IsPlaying());
    pointAt(p.x + 126.0f, p.y);
    EXPECT_EQ(sprite.m_currSprite, 0u);
    EXPECT_FALSE(ButtonOf("Options").m_hoverSoundPlayed);
    // Leaving the button cleared its flag, so coming back plays the sound again. Channel 0 is the
    // hover sound and channel 1 the click, which must stay silent until the button is clicked.
    pointAt(p.x, p.y);
    EXPECT_TRUE(audio.m_channels[0]->IsPlaying());
    EXPECT_FALSE(audio.m_channels[1]->IsPlaying());
    Click("Options");
    EXPECT_TRUE(audio.m_channels[1]->IsPlaying());
}

TEST_F(MainMenu, TheGamepadMovesAHighlightOverTheButtonsOnShowPressesAndGoesBack)
{
    // Start Game is the top button: down from nothing highlights it, down twice more
    // reaches Level Select; up wraps from the top to the bottom.
    const auto press = [&](int vk)
    {
        // The key is down for one frame and up for the next, so pressing the same key again counts
        // as a new press.
        platform::SetKeyDown(vk, true);
        RunFrames(1);
        platform::SetKeyDown(vk, false);
        RunFrames(1);
    };
    WinSys::Instance()->m_mouseWorldPos[0] = 2000.0f; // the pointer over no button
    press(VK_GAMEPAD_DPAD_DOWN);
    EXPECT_TRUE(ButtonOf("Start Game").PadHighlighted());
    EXPECT_EQ(Find("Start Game").GetComponent<SpriteComponent>()->m_currSprite, 1u);
    // Up from the top button wraps round to Quit Game at the bottom.
    press(VK_GAMEPAD_DPAD_UP);
    EXPECT_TRUE(ButtonOf("Quit Game").PadHighlighted());
    EXPECT_FALSE(ButtonOf("Start Game").PadHighlighted());
    // Starting from Quit Game, the three presses go to Start Game by wrapping, then to HTP Game
    // and then to Level Select.
    press(VK_GAMEPAD_DPAD_DOWN);
    press(VK_GAMEPAD_DPAD_DOWN);
    press(VK_GAMEPAD_DPAD_DOWN);
    EXPECT_TRUE(ButtonOf("Level Select").PadHighlighted());
    press(VK_GAMEPAD_A);
    RunFrames(1);
    EXPECT_EQ(Menu().m_menuState, MainMenuScript::LevelSelect);
    // The press started the cooldown, which has to be over before the menu takes the next one.
    WaitForCooldown();
    // The hidden button lost its highlight; east is Back.
    press(VK_GAMEPAD_DPAD_DOWN);
    EXPECT_FALSE(ButtonOf("Level Select").PadHighlighted());
    EXPECT_TRUE(ButtonOf("Level 1").PadHighlighted());
    // The east button goes back directly, although the highlight is on Level 1 and not on Back.
    press(VK_GAMEPAD_B);
    RunFrames(1);
    EXPECT_EQ(Menu().m_menuState, MainMenuScript::Main);
}

// The first key a keyboard player tries is Enter: with nothing highlighted it shows the
// highlight on the top button, and the next Enter presses it.
TEST_F(MainMenu, EnterWithNothingHighlightedHighlightsTheTopButtonThenPressesIt)
{
    WinSys::Instance()->m_mouseWorldPos[0] = 2000.0f; // the pointer over no button
    const auto enter = [&]
    {
        platform::SetKeyDown(VK_RETURN, true);
        RunFrames(1);
        platform::SetKeyDown(VK_RETURN, false);
        RunFrames(1);
    };
    enter();
    EXPECT_TRUE(ButtonOf("Start Game").PadHighlighted());
    EXPECT_EQ(Menu().m_menuState, MainMenuScript::Main);
    // No cooldown is waited out between the two presses, so merely showing the highlight must not
    // start one.
    enter();
    RunFrames(1);
    EXPECT_EQ(NextLevel(), "Gold_Cutscene_Beginning.xml");
}

// Only one button looks chosen at a time: the highlight while the keys lead, the hover
// under the pointer once it moves.
TEST_F(MainMenu, WhileTheKeysLeadOnlyTheHighlightedButtonLooksChosen)
{
    // Sprite 1 is the look of a chosen button and sprite 0 the plain one.
    const auto frame = [](const std::string& name)
    { return Find(name).GetComponent<SpriteComponent>()->m_currSprite; };
    const auto key = [&](int vk)
    {
        platform::SetKeyDown(vk, true);
        RunFrames(1);
        platform::SetKeyDown(vk, false);
        RunFrames(1);
    };
    // Goes through all the main buttons, so it fails both when the right one is plain and when a
    // second one looks chosen.
    const auto expectChosen = [&](const std::string& chosen)
    {
        for (const std::string& name : kMainButtons)
            EXPECT_EQ(frame(name), name == chosen ? 1u : 0u) << name << " with " << chosen << " chosen";
    };
    WinSys* window = WinSys::Instance();
    const Vec3 levelSelect = Find("Level Select").GetComponent<TransformComponent>()->GetPosition();
    window->m_mouseWorldPos[0] = levelSelect.x;
    window->m_mouseWorldPos[1] = levelSelect.y;
    RunFrames(1);
    expectChosen("Level Select");

    // The pointer is still resting on Level Select, yet the highlight appears on the top button
    // and Level Select goes back to plain.
    key(VK_RETURN);
    EXPECT_TRUE(ButtonOf("Start Game").PadHighlighted());
    expectChosen("Start Game");
    key(VK_DOWN);
    EXPECT_TRUE(ButtonOf("HTP Game").PadHighlighted());
    expectChosen("HTP Game");

    // Only the window position changes, which is what hands the lead back to the pointer. The
    // world position set above still lies over Level Select, so the hover returns there.
    window->m_mousePos[0] += 1.0f;
    RunFrames(2);
    EXPECT_FALSE(ButtonOf("HTP Game").PadHighlighted());
    expectChosen("Level Select");
}

// The press that left the last level (a tap read by nobody, or a key still held) is not a
// press in the menu it opens.
TEST_F(MainMenu, AKeyFromBeforeTheMenuStartedIsNoPressInIt)
{
    WinSys::Instance()->m_mouseWorldPos[0] = 2000.0f; // the pointer over no button
    // Loads the menu level again and initialises it, as a change from another level would. A
    // failed ASSERT leaves only this lambda, not the whole test.
    const auto restart = []
    {
        ASSERT_TRUE(GameLogic::Instance()->LoadLevel("Assets/Data/Levels/Main Menu.xml"));
        GameLogic::Instance()->Init();
    };
    // Down and up with no frame between them: the press is recorded, but nothing has read it when
    // the menu starts.
    platform::SetKeyDown(VK_RETURN, true);
    platform::SetKeyDown(VK_RETURN, false); // a tap shorter than a frame
    restart();
    RunFrames(2);
    EXPECT_FALSE(ButtonOf("Start Game").PadHighlighted()) << "the tap";

    // This time the key stays down across the restart, so the menu meets a key that is already
    // held.
    platform::SetKeyDown(VK_RETURN, true);
    restart();
    RunFrames(2);
    EXPECT_FALSE(ButtonOf("Start Game").PadHighlighted()) << "the held key";
    // The key has to be seen released for a frame before a new press can count. This last press
    // shows that the menu does react to Enter, so the two checks above did not pass merely because
    // the key was ignored.
    platform::SetKeyDown(VK_RETURN, false);
    RunFrames(1);
    platform::SetKeyDown(VK_RETURN, true);
    RunFrames(1);
    platform::SetKeyDown(VK_RETURN, false);
    EXPECT_TRUE(ButtonOf("Start Game").PadHighlighted()) << "a press made in the menu";
}

// A menu whose level lacks pieces reports them and works with the rest.
class ThinMainMenu : public MenuWorld
{
protected:
    void PrepareAssets(TempAssets& assets) override
    {
        // The base class goes first, so that the level written below replaces whatever it set up
        // under the same name.
        MenuWorld::PrepareAssets(assets);
        // Only the Quit button and the confirmation's Yes remain.
        assets.Write("Assets/Data/Levels/Main Menu.xml", R"(<?xml version="1.0"?>
<scene>
	<entity_name name="Menu" player="false" tag="Menu" persistant="false">
		<component comp_type="transform"><enabled comp_enabled="true" /><position x="0" y="0" z="0" /><scale x="1" y="1" /></component>
		<component comp_type="mainmenuscript"><enabled comp_enabled="true" /></component>
		<children>
			<entity_name name="Quit" player="false" tag="Quit Game Button" persistant="false">
				<component comp_type="AABB collider"><enabled comp_enabled="true" /><minPos x="-50" y="-20" z="0" /><maxPos x="50" y="20" z="0" /></component>
				<component comp_type="transform"><enabled comp_enabled="true" /><position x="0" y="0" z="0" /><scale x="100" y="40" /></component>
				<component comp_type="button"><enabled comp_enabled="true" /><Button type="3" /></component>
			</entity_name>
			<entity_name name="Yes" player="false" tag="Yes Button" persistant="false">
				<component comp_type="AABB collider"><enabled comp_enabled="true" /><minPos x="-50" y="-20" z="0" /><maxPos x="50" y="20" z="0" /></component>
				<component comp_type="transform"><enabled comp_enabled="true" /><position x="0" y="-100" z="0" /><scale x="100" y="40" /></component>
				<component comp_type="button"><enabled comp_enabled="true" /><Button type="4" /></component>
			</entity_name>
		</children>
	</entity_name>
	<entity_name name="Orphan" player="false" tag="Start Game Button" persistant="false">
		<component comp_type="AABB collider"><enabled comp_enabled="true" /><minPos x="-50" y="-20" z="0" /><maxPos x="50" y="20" z="0" /></component>
		<component comp_type="transform"><enabled comp_enabled="true" /><position x="500" y="0" z="0" /><scale x="100" y="40" /></component>
		<component comp_type="button"><enabled comp_enabled="true" /><Button type="0" /></component>
	</entity_name>
</scene>
)");
    }
};

TEST_F(ThinMainMenu, ReportsWhatIsMissingOnceAndStillQuits)
{
    // Capturing starts before the level does, because the reports about missing pieces may come
    // while the menu starts.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Start("Main Menu.xml"));
    // Several frames give a report that was repeated each frame the chance to show up twice.
    RunFrames(5);
    // A button without a parent menu has nothing to post to.
    Click("Orphan");
    RunFrames(1);
    EXPECT_FALSE(GameLogic::Instance()->ChangePending());
    // No cooldown is waited out after the orphan's click, so that click must not have started one.
    Click("Quit");
    RunFrames(1);
    WaitForCooldown();
    Click("Yes");
    RunFrames(1);
    // The capture ends before the checks, so their own failure messages can't get mixed into the
    // text under test.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(g_running);
    EXPECT_NE(err.find("has no child tagged \"Options Menu\""), std::string::npos) << err;
    EXPECT_NE(err.find("has no child tagged \"Back Button\""), std::string::npos) << err;
    // Not every gap is reported: the missing options panel and Back button are, but the missing
    // Options button is passed over in silence.
    EXPECT_EQ(err.find("\"Options Button\""), std::string::npos) << err;
    EXPECT_NE(err.find("\"Orphan\" has no parent menu"), std::string::npos) << err;
    const auto first = err.find("\"HTP Menu\"");
    // The search goes on one character after the first hit, so it finds only a second report.
    EXPECT_EQ(err.find("\"HTP Menu\"", first + 1), std::string::npos) << "reported twice";
}
} // namespace
} // namespace test
