// The pause menu of a playable level: opened by the player's Escape, driven by clicks.
#include "audio/AudioComponent.h"
#include "core/Globals.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"
#include "scripts/GameLogic.h"
#include "scripts/menus/Button.h"
#include "scripts/menus/MenuWorld.h"
#include "scripts/menus/PauseMenuScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test
{
namespace
{
// The buttons of the menu's first panel. Yes, No and Back belong to the panels that open over it
// and are checked separately.
const std::vector<std::string> kPauseButtons = {"Resume", "HTP Game", "Quit", "Main Menu"};

// Starts each test half a second into a level with the ambience already playing. The checks for
// paused and resumed sound depend on that, so a failure here keeps the test body from running.
class PauseMenu : public MenuWorld
{
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        ASSERT_TRUE(Start("Gold_Level2.xml"));
        RunFrames(50);
        ASSERT_TRUE(Ambience().IsPlaying());
    }

    static PauseMenuScript& Menu() { return *Find("Pause Menu").GetComponent<PauseMenuScript>(); }
    static SoundChannel& Ambience()
    {
        return *Find("Ambience").GetComponent<AudioComponent>()->m_channels[0];
    }
    static Vec3 Position(const std::string& name)
    {
        return Find(name).GetComponent<TransformComponent>()->GetPosition();
    }

    // Escape held for one frame.
    void PressEscape()
    {
        platform::SetKeyDown(VK_ESCAPE, true);
        RunFrames(1);
        // The second frame lets the game see the key up, so the next call counts as a new press.
        platform::SetKeyDown(VK_ESCAPE, false);
        RunFrames(1);
    }

    // Clicks and then waits out the click cooldown, so that calls can follow one another. Without
    // the wait the next click could come too early to be accepted.
    void Choose(const std::string& button)
    {
        Click(button);
        RunFrames(1);
        WaitForCooldown();
    }

    // Takes the two states apart because an open panel leaves these buttons visible but disabled:
    // shown is true and offered false.
    static void ExpectPauseButtons(bool shown, bool offered)
    {
        for (const std::string& name : kPauseButtons)
        {
            EXPECT_EQ(Shown(name), shown) << name;
            EXPECT_EQ(Offered(name), offered) << name;
        }
    }
};

TEST_F(PauseMenu, StartsHiddenWithItsButtonsStackedOverThePanel)
{
    EXPECT_FALSE(Shown("Pause Menu"));
    ExpectPauseButtons(false, false);
    const Vec3 menu = Position("Pause Menu");
    const uint32_t layer = Find("Pause Menu").GetComponent<SpriteComponent>()->m_layer;
    const TransformComponent& t = *Find("Pause Menu").GetComponent<TransformComponent>();
    // Laid out at 1025 x 896, shrunk as a whole to fit the view.
    const float factor = t.m_scale.x / 1025.0f;
    // The menu may shrink but not grow. A width of 820 gives a factor of 0.8, so the height must
    // be 716.8 and Resume must sit 120 above the centre instead of 150.
    EXPECT_GT(factor, 0.5f);
    EXPECT_LE(factor, 1.0f);
    EXPECT_FLOAT_EQ(t.m_scale.y, 896.0f * factor);
    struct Row
    {
        const char* name;
        uint32_t layerAbove;
        float dy;
    };
    // Offsets are from the menu's centre at full size, layers are counted up from the menu's own.
    // Quit and No share the same place, 300 below the centre, and differ only in layer, which is
    // why a covered button must not be offered.
    for (const Row& row : std::vector<Row>{{"Resume", 1, 150},
                                           {"HTP Game", 1, 0},
                                           {"Quit", 1, -300},
                                           {"Main Menu", 1, -150},
                                           {"Yes", 3, -200},
                                           {"No", 3, -300},
                                           {"Back", 2, -250}})
    {
        EXPECT_EQ(Position(row.name).x, menu.x) << row.name;
        // The height goes through a float multiplication and gets a tolerance; x is the menu's own
        // and must match exactly.
        EXPECT_NEAR(Position(row.name).y, menu.y + row.dy * factor, 1e-3f) << row.name;
        EXPECT_EQ(Find(row.name).GetComponent<SpriteComponent>()->m_layer, layer + row.layerAbove)
            << row.name;
    }
    EXPECT_EQ(Position("HTP Panel").y, menu.y);
    EXPECT_FALSE(Shown("HTP Panel"));
    EXPECT_FALSE(Shown("Confirm Panel"));
}

TEST_F(PauseMenu, EscapeOpensItOverTheCameraWithEverySoundPausedAndResumeGoesOn)
{
    PressEscape();
    ASSERT_TRUE(g_paused);
    EXPECT_TRUE(Shown("Pause Menu"));
    ExpectPauseButtons(true, true);
    // The sign of the cursor's display count is what matters: 0 or more shows it while the menu is
    // open, below 0 hides it in play.
    EXPECT_GE(CursorCount(), 0);
    EXPECT_TRUE(Ambience().IsPaused());
    const Vec3 camera = GraphicsSys::Instance()->ActiveCamera()->Transform()->GetPosition();
    EXPECT_EQ(Position("Pause Menu").x, camera.x);
    // Risen by up to 100 units, as far as keeps the menu's top in view.
    EXPECT_GT(Position("Pause Menu").y, camera.y);
    // The rise is a range because it depends on how much room the view leaves above the menu.
    EXPECT_LE(Position("Pause Menu").y, camera.y + 100.0f);

    Choose("Resume");
    EXPECT_FALSE(g_paused);
    EXPECT_FALSE(Shown("Pause Menu"));
    ExpectPauseButtons(false, false);
    EXPECT_FALSE(Ambience().IsPaused());
    EXPECT_TRUE(Ambience().IsPlaying());
    EXPECT_LT(CursorCount(), 0);
}

// Every piece on show lies inside the view, whatever the window's size and aspect.
TEST_F(PauseMenu, EveryPanelFitsTheViewAtAnyWindowSize)
{
    const auto expectInView = [](const std::string& what)
    {
        ExpectShownInView({"Pause Menu", "HTP Panel", "Confirm Panel", "Resume", "HTP Game", "Quit",
                           "Main Menu", "Yes", "No", "Back"},
                          what);
    };
    // Includes a very wide view (1600 x 500) and one taller than it is wide (640 x 960), so both
    // directions get to limit the fit.
    for (const auto& [w, h] : std::vector<std::pair<uint32_t, uint32_t>>{
             {1920, 1080}, {1280, 720}, {800, 600}, {1600, 500}, {640, 960}})
    {
        // Each round ends with the menu closed, so it is opened afresh at the new size.
        GraphicsSys::Instance()->Resize(w, h);
        const std::string what = std::to_string(w) + " x " + std::to_string(h);
        PressEscape();
        ASSERT_TRUE(g_paused) << what;
        expectInView(what + ", paused");
        Choose("HTP Game");
        expectInView(what + ", how to play");
        Choose("Back");
        Choose("Quit");
        expectInView(what + ", quit question");
        Choose("No");
        // The buttons shrink with their pictures: a click on one still lands.
        Choose("Resume");
        EXPECT_FALSE(g_paused) << what;
        // 1.2 s, longer than the debounce of just over one second. With a shorter wait the next
        // round's Escape would be ignored and its assertion on g_paused would stop the test.
        RunFrames(120); // the player's own Escape debounce
    }
}

TEST_F(PauseMenu, EscapeClosesItOnlyOnceTheDebounceHasRunOutToZero)
{
    PressEscape();
    ASSERT_TRUE(g_paused);
    // With the two frames of PressEscape before it, this is still well inside the debounce, so the
    // next press must leave the game paused.
    RunFrames(40); // 0.4 s: too soon
    PressEscape();
    EXPECT_TRUE(g_paused);
    // Waits for the menu's own debounce to reach its resting value, exactly 0, instead of counting
    // frames.
    RunUntil([] { return Menu().m_escapeDebounce == 0.0; }, 100);
    PressEscape();
    EXPECT_FALSE(g_paused);
    EXPECT_FALSE(Shown("Pause Menu"));
    EXPECT_FALSE(Ambience().IsPaused());
}

TEST_F(PauseMenu, HowToPlayCoversTheButtonsAndBackUncoversThem)
{
    PressEscape();
    Choose("HTP Game");
    EXPECT_TRUE(Menu().m_howToPlayOpen);
    EXPECT_TRUE(Shown("HTP Panel"));
    EXPECT_TRUE(Shown("Back") && Offered("Back"));
    // The pictures stay on show behind the panel while their scripts are off, so a click there
    // cannot reach them.
    for (const char* covered : {"Resume", "HTP Game", "Quit"})
        EXPECT_TRUE(Shown(covered) && !Offered(covered)) << covered;
    Choose("Back");
    EXPECT_FALSE(Menu().m_howToPlayOpen);
    EXPECT_FALSE(Shown("HTP Panel") || Shown("Back"));
    ExpectPauseButtons(true, true);
    EXPECT_TRUE(g_paused);
}

TEST_F(PauseMenu, QuitAsksFirstNoGoesBackYesEndsTheGame)
{
    PressEscape();
    Choose("Quit");
    EXPECT_TRUE(Menu().m_confirmationOpen);
    EXPECT_TRUE(Shown("Confirm Panel") && Offered("Yes") && Offered("No"));
    EXPECT_FALSE(Offered("Resume"));
    // Answering No must leave the menu usable: Quit is chosen again below and asks the same
    // question.
    Choose("No");
    EXPECT_FALSE(Menu().m_confirmationOpen);
    EXPECT_TRUE(Offered("Resume"));
    EXPECT_TRUE(g_running);
    Choose("Quit");
    Choose("Yes");
    // RunFrames does not look at the running flags, so Choose can still finish its frames after
    // Yes. Both the global flag and the engine's own must be down, and the pause lifted.
    EXPECT_FALSE(g_running);
    EXPECT_FALSE(m_engine->m_running);
    EXPECT_FALSE(g_paused);
}

TEST_F(PauseMenu, MainMenuReturnsToTheMenuLevelAndTheMenuCloses)
{
    PressEscape();
    Choose("Main Menu");
    EXPECT_FALSE(g_paused);
    // The new level's name is set at once, but the level arrives later. The menu and the ambience
    // are checked before that wait, while the old level's entities can still be found by name.
    EXPECT_EQ(GameLogic::Instance()->GetLevelName(), "Main Menu.xml");
    EXPECT_FALSE(Shown("Pause Menu"));
    EXPECT_FALSE(Ambience().IsPaused());
    RunUntil([] { return g_inMainMenu; }, 300);
    EXPECT_TRUE(g_inMainMenu);
}

TEST_F(PauseMenu, LosingTheFocusPausesAndTheGamepadResumes)
{
    // The window pauses this level when it loses the focus; the menu takes that pause over,
    // so the focus coming back leaves it to Resume (east on the pad).
    g_paused = g_pauseFromFocusLoss = true;
    // One frame is enough for the menu to open and clear the focus flag. g_paused stays set, so
    // from here on only the menu's own ways out resume the game.
    RunFrames(1);
    ASSERT_TRUE(Shown("Pause Menu"));
    EXPECT_FALSE(g_pauseFromFocusLoss);
    platform::SetKeyDown(VK_GAMEPAD_B, true);
    RunFrames(2);
    platform::SetKeyDown(VK_GAMEPAD_B, false);
    RunFrames(1);
    EXPECT_FALSE(g_paused);
    EXPECT_FALSE(Shown("Pause Menu"));
}
} // namespace
} // namespace test
