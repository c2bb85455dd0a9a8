// The whole game played headless at 0.01 s a frame, from the splash through the menu, the
// opening, the four levels, the ending and the credits back to the main menu, by a player bot that only
// uses the keys and the mouse a person has (walk, jump, swim, attack, weather keys, a click on
// Start Game). What it does can be recorded as an --input script, which tests/play/
// playthrough.sh plays through the real executable.
//   TOLVARA_RECORD_PLAYTHROUGH=1 ravelin_tests --gtest_filter=Playthrough.*   rewrites it
//   TOLVARA_TRACE_PLAYTHROUGH=1 ...                                            follows the bot
#include "entities/ComponentRegistry.h"
#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "physics/RigidBody.h"
#include "platform/InputScript.h"
#include "platform/MessageQueue.h"
#include "scripts/GameLogic.h"
#include "scripts/mechanisms/MovingSpikes.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

namespace test
{
namespace
{
namespace fs = std::filesystem;

const fs::path kSourceAssets = fs::path(TOLVARA_SOURCE_DIR) / "Assets";
const fs::path kRecording = fs::path(TOLVARA_SOURCE_DIR) / "tests/play/levels/playthrough.input";
constexpr double kFrame = 0.01;
constexpr int kFramesPerLevel = 200 * 100; // 200 s: far more than a first-time player needs

// What the bot does once the player has walked past `atX`, in order. Digit keys are named
// VK_1 and so on: a bare number in an input script is a key code.
struct Step
{
    enum Kind
    {
        Jump,      // jump at the first frame on the ground
        Press,     // tap `key`
        Wait,      // stand still for `value` seconds
        WaitBoar,  // stand still until a boar is within 25 of x = `value`, then tap `key`
        JumpBoar,  // walk on until the boar ahead is close, then jump over it
        Attack,    // stand still and attack, then wait `value` seconds
        WaitSpike, // stand still until the ceiling spike has just risen again
    };
    float atX;
    Kind kind;
    std::string key;
    float value = 0.0f;
};

const std::map<std::string, std::vector<Step>>& Routes()
{
    static const std::map<std::string, std::vector<Step>> routes = {
        // Up the step and over the dip; '2' grows both bridges (the first over a harmless
        // dip); the pools are swum (Space held while in the water).
        {"Gold_Level1.xml",
         {{880, Step::Jump, ""},
          {2150, Step::Jump, ""},
          {2950, Step::Press, "VK_2"},
          {2950, Step::Wait, "", 4.0f},
          {7100, Step::Wait, "", 1.0f}}},
        // Rain makes each boar throw the player up a cliff (or over it); clear again for
        // each plant.
        {"Gold_Level2.xml",
         {{800, Step::Press, "VK_2"},
          {1900, Step::Press, "VK_1"},
          {2390, Step::Attack, "", 1.6f},
          {3350, Step::Jump, ""},
          {3720, Step::Press, "VK_2"},
          {4450, Step::Press, "VK_1"},
          {4840, Step::Attack, "", 1.6f},
          {5060, Step::Press, "VK_2"}}},
        // Snow freezes both pools and both boars, which the player jumps over.
        {"Gold_Level3.xml",
         {{1050, Step::Press, "VK_3"},
          {1050, Step::Wait, "", 1.5f},
          {2500, Step::JumpBoar, ""},
          {3700, Step::Jump, ""},
          {5800, Step::JumpBoar, ""},
          {6700, Step::Jump, ""}}},
        // Under the ceiling spike once it has risen; the boar is frozen on the plate to hold
        // the gate open; then the chase and the pit.
        {"Gold_Level4.xml",
         {{1250, Step::WaitSpike, ""},
          {1840, Step::WaitBoar, "VK_3", 2250.0f},
          {1900, Step::JumpBoar, ""},
          {5685, Step::Jump, ""},
          {5970, Step::Jump, ""}}},
    };
    return routes;
}

// The scripts the chain of levels runs on; without them there is nothing to play.
const char* const kGameScripts[] = {"splashscreen",       "mainmenuscript",       "button",
                                    "playercutscene",     "playercontroller",     "jumpcheckbehaviour",
                                    "hitboxbehaviour",    "camerabehaviour",      "weatherbehaviour",
                                    "loadlevel2script",   "loadlevel3script",     "loadlevel4script",
                                    "loadlevelend",       "wildboarbehaviour",    "vinebridgebehaviour",
                                    "plantbehaviour",     "frozenwaterbehaviour", "pressureplatebehaviour",
                                    "chasebossbehaviour", "cinematicending"};

class Playthrough : public EngineFixture
{
protected:
    void PrepareAssets(TempAssets& assets) override
    {
        fs::copy(kSourceAssets, assets.Root() / "Assets",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    double FrameSeconds() const override { return kFrame; }

    // One frame of play: the bot's input for frame `m_frame` goes in first, as the input
    // script would post it.
    void Frame()
    {
        ++m_frame;
        Decide();
        std::string lines;
        for (const std::string& key : m_wanted)
            if (!m_held.count(key))
                lines += std::to_string(m_frame) + " key down " + key + "\n";
        for (const std::string& key : m_held)
            if (!m_wanted.count(key))
                lines += std::to_string(m_frame) + " key up " + key + "\n";
        m_held = m_wanted;
        lines += m_extra;
        m_extra.clear();
        if (!lines.empty())
        {
            m_recording += lines;
            for (const platform::ScriptedEvent& event : platform::ParseInputScript(lines).events)
                platform::PostWindowMessage(event.message);
        }
        m_engine->RunFrame();
    }

    void Tap(const std::string& key) { m_taps.insert(key); }

    void Decide()
    {
        m_wanted.clear();
        // A tapped key is down for one frame.
        for (const std::string& key : m_taps)
            if (!m_held.count(key))
                m_wanted.insert(key);
        m_taps.clear();
        GameLogic* logic = GameLogic::Instance();
        if (logic->ChangePending())
            return;
        const std::string level = logic->GetLevelName();
        if (level != m_level)
        {
            m_level = level;
            m_lastX = -1.0e9f;
            m_step = 0;
            m_levelFrames = 0;
            m_waitFrames = 0;
        }
        ++m_levelFrames;
        if (level == "Main Menu.xml" && m_levelFrames == 100 && ++m_menuVisits == 1)
            m_extra = std::to_string(m_frame) + " mouse move 640 250\n" + std::to_string(m_frame) +
                      " button down left\n" + std::to_string(m_frame + 1) + " button up left\n";
        const auto route = Routes().find(level);
        if (route == Routes().end())
            return;
        Play(route->second);
    }

    void Play(const std::vector<Step>& steps)
    {
        Entity* player = FactorySys::Instance()->FindPlayer();
        if (!player)
            return;
        const Vec3 at = player->GetComponent<TransformComponent>()->m_position;
        const auto* body = player->GetComponent<RigidBody>();
        if (at.x < m_lastX - 200.0f)
        {
            // Respawned at a checkpoint: take up the route from there.
            ++m_deaths;
            m_step = 0;
            while (m_step < steps.size() && steps[m_step].atX < at.x)
                ++m_step;
            m_waitFrames = 0;
        }
        m_lastX = at.x;
        if (m_trace && m_levelFrames % 50 == 0)
            std::cout << m_level << " frame " << m_frame << " x " << at.x << " y " << at.y << " grounded "
                      << (body && body->grounded) << " water " << (body && body->inWater) << " step "
                      << m_step << " weather " << int(GameLogic::Instance()->GetWeather()) << "\n";
        bool walk = true;
        if (m_step < steps.size() && at.x >= steps[m_step].atX)
        {
            const Step& step = steps[m_step];
            switch (step.kind)
            {
            case Step::Jump:
                if (body && body->grounded)
                {
                    Tap("SPACE");
                    ++m_step;
                }
                break;
            case Step::Press:
                Tap(step.key);
                ++m_step;
                break;
            case Step::Wait:
            case Step::Attack:
                walk = false;
                if (m_waitFrames == 0 && step.kind == Step::Attack)
                    Tap("C");
                if (++m_waitFrames >= static_cast<int>(step.value / kFrame))
                {
                    m_waitFrames = 0;
                    ++m_step;
                }
                break;
            case Step::WaitBoar:
                walk = false;
                for (Entity* boar : FactorySys::Instance()->FindEntitiesByTag("Fireboar"))
                    if (std::fabs(boar->GetComponent<TransformComponent>()->m_position.x - step.value) <
                        25.0f)
                    {
                        Tap(step.key);
                        ++m_step;
                        break;
                    }
                break;
            case Step::WaitSpike:
                walk = false;
                for (Entity* spike : FactorySys::Instance()->FindEntitiesByTag("MovingSpike_Top"))
                    if (const auto* script = spike->GetComponent<MovingSpikes>();
                        script && !script->m_retracting && script->m_timer > 1.5f &&
                        spike->GetComponent<TransformComponent>()->m_position.y >= script->m_startPosition.y)
                    {
                        ++m_step;
                        break;
                    }
                break;
            case Step::JumpBoar:
                for (Entity* boar : FactorySys::Instance()->FindEntitiesByTag("Fireboar"))
                {
                    const float gap =
                        boar->GetComponent<TransformComponent>()->m_position.x - 70.0f - (at.x + 26.0f);
                    if (gap > 0.0f && gap < 30.0f && body && body->grounded)
                    {
                        Tap("SPACE");
                        ++m_step;
                        break;
                    }
                }
                break;
            }
        }
        if (walk)
            m_wanted.insert("RIGHT");
        if (body && body->inWater)
            m_wanted.insert("SPACE");
    }

    const bool m_trace = std::getenv("TOLVARA_TRACE_PLAYTHROUGH") != nullptr; // a line every half second
    uint64_t m_frame = 0;
    std::string m_level;
    size_t m_step = 0;
    int m_levelFrames = 0;
    int m_waitFrames = 0;
    int m_deaths = 0;
    int m_menuVisits = 0;
    float m_lastX = 0.0f;
    std::set<std::string> m_wanted, m_held, m_taps;
    std::string m_extra;
    std::string m_recording;
};

std::string MissingScripts(const std::vector<std::string>& scripts)
{
    RegisterAllComponents(); // the factory does it too; entering them again changes nothing
    std::string missing;
    for (const std::string& script : scripts)
        if (!FindPrototype(script))
            missing += " " + script;
    return missing;
}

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
        m_deaths = 0;
        while (GameLogic::Instance()->GetLevelName() == level)
        {
            Frame();
            ASSERT_LT(++frames, kFramesPerLevel)
                << level << " could not be finished (" << m_deaths << " deaths)";
        }
        EXPECT_EQ(m_deaths, 0) << level;
    }
}

TEST_F(Playthrough, FromTheSplashThroughEveryLevelBackToTheMainMenu)
{
    std::vector<std::string> scripts(std::begin(kGameScripts), std::end(kGameScripts));
    const std::string missing = MissingScripts(scripts);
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
            << visited.back() << " could not be finished (" << m_deaths << " deaths so far)";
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
