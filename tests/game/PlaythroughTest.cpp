// The whole game played headless at 0.01 s a frame, from the splash through the menu, the
// opening, the four levels, the ending and the credits back to the main menu, by a player bot that only
// uses the keys and the mouse a person has (walk, jump, swim, attack, weather keys, a click on
// Start Game). What it does can be recorded as an --input script, which tests/play/
// playthrough.sh plays through the real executable.
//   TOLVARA_RECORD_PLAYTHROUGH=1 ravelin_tests --gtest_filter=Playthrough.*   rewrites it
//   TOLVARA_TRACE_PLAYTHROUGH=1 ...                                            follows the bot
#include "play/PlayerBot.h"
#include "scripts/GameLogic.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace test
{
namespace
{
namespace fs = std::filesystem;
using play::MissingScripts;
using play::Routes;

const fs::path kSourceAssets = fs::path(TOLVARA_SOURCE_DIR) / "Assets";
const fs::path kRecording = fs::path(TOLVARA_SOURCE_DIR) / "tests/play/levels/playthrough.input";
constexpr int kFramesPerLevel = 200 * 100; // 200 s: far more than a first-time player needs

class Playthrough : public EngineFixture
{
protected:
    void PrepareAssets(TempAssets& assets) override
    {
        fs::copy(kSourceAssets, assets.Root() / "Assets",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    double FrameSeconds() const override { return play::kFrameSeconds; }

    // One frame of play: the bot's input for frame `m_frame` goes in first, as the input
    // script would post it.
    void Frame()
    {
        const std::string lines = m_bot.Input(++m_frame);
        if (!lines.empty())
        {
            m_recording += lines;
            play::PostInput(lines);
        }
        m_engine->RunFrame();
    }

    play::PlayerBot m_bot{std::getenv("TOLVARA_TRACE_PLAYTHROUGH") != nullptr}; // a line every half second
    uint64_t m_frame = 0;
    std::string m_recording;
};

// Each playable level on its own, entered as the level select does: the bot reaches its exit.
TEST_F(Playthrough, EveryPlayableLevelIsFinishedByThePlayerBot)
{
    const std::string missing = MissingScripts(
        {"playercontroller", "jumpcheckbehaviour", "hitboxbehaviour", "loadlevel2script", "loadlevel3script",
         "loadlevel4script", "loadlevelend", "wildboarbehaviour", "vinebridgebehaviour", "plantbehaviour",
         "frozenwaterbehaviour", "pressureplatebehaviour", "chasebossbehaviour", "waterbehaviour"});
    if (!missing.empty())
        GTEST_SKIP() << "the level scripts are not all in this build:" << missing;
    ASSERT_TRUE(StartEngine());
    for (const auto& [level, route] : Routes())
    {
        GameLogic::Instance()->ChangeLevel(level);
        int frames = 0;
        while (GameLogic::Instance()->ChangePending() && ++frames < 1000)
            Frame();
        ASSERT_EQ(GameLogic::Instance()->GetLevelName(), level);
        m_bot.m_deaths = 0;
        while (GameLogic::Instance()->GetLevelName() == level)
        {
            Frame();
            ASSERT_LT(++frames, kFramesPerLevel)
                << level << " could not be finished (" << m_bot.m_deaths << " deaths)";
        }
        EXPECT_EQ(m_bot.m_deaths, 0) << level;
    }
}

TEST_F(Playthrough, FromTheSplashThroughEveryLevelBackToTheMainMenu)
{
    const std::string missing = MissingScripts(play::GameScripts());
    if (!missing.empty())
        GTEST_SKIP() << "the game's scripts are not all in this build:" << missing;
    ASSERT_TRUE(StartEngine());

    const std::vector<std::string> chain = {"Splash.xml",
                                            "Main Menu.xml",
                                            "Gold_Cutscene_Beginning.xml",
                                            "Gold_Level1.xml",
                                            "Gold_Level2.xml",
                                            "Gold_Level3.xml",
                                            "Gold_Level4.xml",
                                            "Gold_Cutscene_Ending.xml",
                                            "Gold_Credits.xml",
                                            "Main Menu.xml"};
    std::vector<std::string> visited = {GameLogic::Instance()->GetLevelName()};
    int framesHere = 0;
    while (visited.size() < chain.size())
    {
        Frame();
        const std::string level = GameLogic::Instance()->GetLevelName();
        if (level != visited.back() && !GameLogic::Instance()->ChangePending())
        {
            visited.push_back(level);
            framesHere = 0;
        }
        ASSERT_LT(++framesHere, kFramesPerLevel)
            << visited.back() << " could not be finished (" << m_bot.m_deaths << " deaths so far)";
    }
    EXPECT_EQ(visited, chain);
    // A little of the menu again, then the recording ends with the window closed.
    for (int i = 0; i < 100; ++i)
        Frame();
    m_recording += std::to_string(m_frame + 1) + " quit\n";

    if (std::getenv("TOLVARA_RECORD_PLAYTHROUGH"))
    {
        fs::create_directories(kRecording.parent_path());
        std::ofstream(kRecording, std::ios::binary)
            << "# The player bot's playthrough (tests/game/PlaythroughTest.cpp), at --fixed-dt 0.01\n"
            << m_recording;
    }
}

} // namespace
} // namespace test
