#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "scripts/GameLogic.h"
#include "scripts/TestScripts.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using test::EntityXml;
using test::RecordingScript;

// A headless run, a quarter second a frame, of a small level whose trigger asks for the
// main menu from its third update on (and again every frame after, as level exits do).
// The trigger is of the pause menu's kind, so that it runs while the game is paused.
class LevelChangePlay : public test::EngineFixture
{
protected:
    static constexpr double kFrame = 0.25;
    double FrameSeconds() const override { return kFrame; }

    void PrepareAssets(test::TempAssets& assets) override
    {
        assets.Write("Assets/Data/Levels/Start.xml", test::SceneXml(EntityXml("Trigger", {"trigger"})));
        assets.Write("Assets/Data/Levels/Main Menu.xml", test::SceneXml(EntityXml("Title", {"recorder"})));
        assets.Write("input.txt", "2 deactivate\n"); // focus lost in frame 2: the game pauses
        g_launchOptions.level = "Assets/Data/Levels/Start.xml";
        g_launchOptions.inputFile = "input.txt";
        RecordingScript::s_log.clear();
        test::RegisterRecordingScript("recorder", ScriptKind::MainMenuScript);
        test::RegisterRecordingScript("trigger", ScriptKind::PauseMenuScript,
                                      [](RecordingScript& trigger)
                                      {
                                          if (trigger.m_updates >= 3)
                                              GameLogic::Instance()->ChangeLevel("Main Menu.xml");
                                      });
    }

    int Count(const std::string& entry) const
    {
        const auto& log = RecordingScript::s_log;
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    GameLogic* Logic() const { return GameLogic::Instance(); }
};

TEST_F(LevelChangePlay, FadesOutForTwoSecondsLoadsStartsAndFadesInForOne)
{
    ASSERT_TRUE(StartEngine());
    ASSERT_EQ(Logic()->GetLevelName(), "Start.xml");
    EXPECT_EQ(Count("Trigger:init"), 1);

    m_engine->RunFrame();
    m_engine->RunFrame();
    ASSERT_TRUE(g_paused);
    m_engine->RunFrame(); // the trigger's third update asks for the menu
    EXPECT_EQ(Logic()->GetLevelName(), "Main Menu.xml") << "the name changes at once";
    EXPECT_FALSE(g_inMainMenu) << "the flag changes with the load";
    EXPECT_FALSE(g_paused);
    EXPECT_TRUE(Logic()->ChangePending());

    // The old level keeps running through 2.0 s of fade-out (this frame counted).
    int fadeOutFrames = 1;
    while (Count("Title:init") == 0 && fadeOutFrames < 40)
    {
        m_engine->RunFrame();
        ++fadeOutFrames;
    }
    EXPECT_EQ(fadeOutFrames * kFrame, 2.0);
    EXPECT_EQ(Count("Trigger:update"), 2 + fadeOutFrames);
    EXPECT_TRUE(g_inMainMenu);
    EXPECT_EQ(Logic()->TransitionPhase(), 1);
    ASSERT_EQ(Logic()->Scripts().Size(), 1u);
    EXPECT_EQ(Logic()->Scripts().Entries().front().second->m_owner->m_name, "Title");

    // The new level runs while the fade-in, twice as fast, takes 1.0 s.
    int fadeInFrames = 0;
    while (Logic()->ChangePending() && fadeInFrames < 40)
    {
        m_engine->RunFrame();
        ++fadeInFrames;
    }
    EXPECT_EQ(fadeInFrames * kFrame, 1.0);
    EXPECT_EQ(Count("Title:update"), fadeInFrames);
    EXPECT_EQ(Count("Title:init"), 1);
    EXPECT_EQ(Logic()->TransitionPhase(), 0);
    EXPECT_EQ(Logic()->TransitionTimer(), 0.0f);
    EXPECT_EQ(Logic()->GetLevelName(), "Main Menu.xml");
}
} // namespace
