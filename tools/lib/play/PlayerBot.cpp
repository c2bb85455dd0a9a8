/*
 * Plays the levels by turning the player's position into key events. Once a frame Input calls
 * Decide, which chooses the keys to hold; in a level with a route, Play works through that level's
 * steps. Input then compares the chosen keys with those held before and returns only the changes
 * as script lines, which PostInput turns into window messages. Held keys, pending taps and the
 * current step live in the bot between calls, so one bot must see each frame once and in order.
 */
#include "play/PlayerBot.h"

#include "entities/ComponentRegistry.h"
#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "physics/RigidBody.h"
#include "platform/InputScript.h"
#include "platform/MessageQueue.h"
#include "scripts/GameLogic.h"
#include "scripts/mechanisms/MovingSpikes.h"

#include <cmath>
#include <iostream>

namespace play
{
// Each route is ordered by `atX`, and must stay so: Play looks at one step at a time, and its
// search after a respawn stops at the first step not behind the player. Steps may share an `atX`;
// they then run one after another, as the press and the wait at 2950 do. The keys must equal what
// GetLevelName returns.
const std::map<std::string, std::vector<Step>>& Routes()
{
    static const std::map<std::string, std::vector<Step>> routes = {
        // Up the step and over the dip; '2' grows every bridge (the first over a harmless
        // dip); the pools are swum (Space held while in the water); up the step after the
        // third pool.
        {"Gold_Level1.xml",
         {{880, Step::Jump, ""},
          {2150, Step::Jump, ""},
          {2950, Step::Press, "VK_2"},
          {2950, Step::Wait, "", 4.0f},
          {7100, Step::Wait, "", 1.0f},
          {9480, Step::Jump, ""},
          {12880, Step::Jump, ""},
          {13280, Step::Jump, ""}}},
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
          {5060, Step::Press, "VK_2"},
          {6200, Step::Press, "VK_1"},
          {6590, Step::Attack, "", 1.6f},
          {6950, Step::Jump, ""},
          {8400, Step::Press, "VK_2"},
          {10600, Step::Press, "VK_1"},
          {10990, Step::Attack, "", 1.6f},
          {11350, Step::Jump, ""},
          {12700, Step::Press, "VK_2"},
          {14450, Step::Press, "VK_1"},
          {14840, Step::Attack, "", 1.6f},
          {15250, Step::Jump, ""}}},
        // Snow freezes the pools and the boars, which the player jumps over; rain puts the
        // fourth boar out to throw the player up the cliff, snow again on the heights.
        {"Gold_Level3.xml",
         {{1050, Step::Press, "VK_3"},
          {1050, Step::Wait, "", 1.5f},
          {2500, Step::JumpBoar, ""},
          {3700, Step::Jump, ""},
          {5800, Step::JumpBoar, ""},
          {6700, Step::Jump, ""},
          {8700, Step::Press, "VK_2"},
          {8700, Step::Wait, "", 2.5f},
          {10000, Step::Press, "VK_3"},
          {10000, Step::Wait, "", 1.5f},
          {12200, Step::JumpBoar, ""},
          {13650, Step::Press, "VK_2"},
          {13650, Step::Wait, "", 2.5f}}},
        // Under each ceiling spike once it has risen; each plate's boar is frozen on it to
        // hold its gate open (the second set walking by the clear first); the last frozen
        // boar jumped; then the chase and the pit.
        {"Gold_Level4.xml",
         {{1250, Step::WaitSpike, ""},
          {1840, Step::WaitBoar, "VK_3", 2250.0f},
          {1900, Step::JumpBoar, ""},
          {3450, Step::WaitSpike, ""},
          {4000, Step::Press, "VK_1"},
          {4000, Step::Wait, "", 2.0f},
          {4040, Step::WaitBoar, "VK_3", 4450.0f},
          {4100, Step::JumpBoar, ""},
          {6700, Step::JumpBoar, ""},
          {7800, Step::Press, "VK_2"},
          {7800, Step::Wait, "", 2.5f},
          {9650, Step::WaitSpike, ""},
          {10250, Step::Press, "VK_3"},
          {10250, Step::Wait, "", 1.5f},
          {13985, Step::Jump, ""},
          {14270, Step::Jump, ""}}},
    };
    return routes;
}

// Each name is looked up as a registered prototype, so its spelling has to match the registration.
const std::vector<std::string>& GameScripts()
{
    static const std::vector<std::string> scripts = {
        "splashscreen",       "mainmenuscript",       "button",
        "playercutscene",     "playercontroller",     "jumpcheckbehaviour",
        "hitboxbehaviour",    "camerabehaviour",      "weatherbehaviour",
        "loadlevel2script",   "loadlevel3script",     "loadlevel4script",
        "loadlevelend",       "wildboarbehaviour",    "vinebridgebehaviour",
        "plantbehaviour",     "frozenwaterbehaviour", "pressureplatebehaviour",
        "chasebossbehaviour", "cinematicending"};
    return scripts;
}

// Each missing name is preceded by a space, so callers can append the result straight to a
// message; an empty result means that all are registered.
std::string MissingScripts(const std::vector<std::string>& scripts)
{
    RegisterAllComponents(); // the factory does it too; entering them again changes nothing
    std::string missing;
    for (const std::string& script : scripts)
        if (!FindPrototype(script))
            missing += " " + script;
    return missing;
}

// Posts all the events at once: the frame numbers in the lines do not delay them here.
void PostInput(const std::string& lines)
{
    for (const platform::ScriptedEvent& event : platform::ParseInputScript(lines).events)
        platform::PostWindowMessage(event.message);
}

// A key that stays wanted gives one line when it goes down and one when it comes up. If RIGHT is
// held and SPACE is wanted in frame 200 only, the lines are "200 key down SPACE" and "201 key up
// SPACE".
std::string PlayerBot::Input(uint64_t frame)
{
    Decide(frame);
    std::string lines;
    for (const std::string& key : m_wanted)
        if (!m_held.count(key))
            lines += std::to_string(frame) + " key down " + key + "\n";
    for (const std::string& key : m_held)
        if (!m_wanted.count(key))
            lines += std::to_string(frame) + " key up " + key + "\n";
    m_held = m_wanted;
    lines += m_extra;
    m_extra.clear();
    return lines;
}

void PlayerBot::Decide(uint64_t frame)
{
    // The choice is made afresh each frame, so a key not asked for again is released.
    m_wanted.clear();
    // A tapped key is down for one frame.
    for (const std::string& key : m_taps)
        if (!m_held.count(key))
            m_wanted.insert(key);
    // A tap made in frame 10 goes down in frame 11 and up in frame 12. A tap of a key already held
    // is dropped here, not kept for later.
    m_taps.clear();
    GameLogic* logic = GameLogic::Instance();
    // During a level change no walking is asked for, so RIGHT is released.
    if (logic->ChangePending())
        return;
    const std::string level = logic->GetLevelName();
    if (level != m_level)
    {
        m_level = level;
        // Far to the left, so that the first position in the new level cannot pass for a respawn.
        m_lastX = -1.0e9f;
        m_step = 0;
        m_levelFrames = 0;
        m_waitFrames = 0;
    }
    ++m_levelFrames;
    // Clicks one second into the first visit to the menu. The visit is counted at frame 100, so
    // when the levels lead back to the menu the count becomes 2 and no new game is started.
    if (level == "Main Menu.xml" && m_levelFrames == 100 && ++m_menuVisits == 1)
        m_extra = std::to_string(frame) + " mouse move 640 250\n" + std::to_string(frame) +
                  " button down left\n" + std::to_string(frame + 1) + " button up left\n";
    // Places without a route get no walking or steps.
    const auto route = Routes().find(level);
    if (route == Routes().end())
        return;
    Play(route->second, frame);
}

// Handles at most one step a frame and walks right unless that step says to stand still.
void PlayerBot::Play(const std::vector<Step>& steps, uint64_t frame)
{
    Entity* player = FactorySys::Instance()->FindPlayer();
    if (!player)
        return;
    const Vec3 at = player->GetComponent<TransformComponent>()->m_position;
    const auto* body = player->GetComponent<RigidBody>();
    // Over 200 units back in one 0.01 s frame is far faster than walking, so it is taken for a
    // respawn. In Gold_Level2.xml a return to x = 3000 skips the steps at 800, 1900 and 2390 and
    // goes on with the jump at 3350.
    if (at.x < m_lastX - 200.0f)
    {
        // Respawned at a checkpoint: take up the route from there.
        ++m_deaths;
        m_step = 0;
        while (m_step < steps.size() && steps[m_step].atX < at.x)
            ++m_step;
        // A wait cut short by the death must not shorten the next one.
        m_waitFrames = 0;
    }
    m_lastX = at.x;
    if (m_trace && m_levelFrames % 50 == 0)
        std::cout << m_level << " frame " << frame << " x " << at.x << " y " << at.y << " grounded "
                  << (body && body->grounded) << " water " << (body && body->inWater) << " step " << m_step
                  << " weather " << int(GameLogic::Instance()->GetWeather()) << "\n";
    bool walk = true;
    if (m_step < steps.size() && at.x >= steps[m_step].atX)
    {
        const Step& step = steps[m_step];
        switch (step.kind)
        {
        case Step::Jump:
            // The step stays current until the player is on the ground, walking on meanwhile.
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
            // The count is 0 only in the first frame of the step, so one attack is made however
            // long the wait.
            if (m_waitFrames == 0 && step.kind == Step::Attack)
                Tap("C");
            // A value of 1.6 is 160 frames, the first one included.
            if (++m_waitFrames >= static_cast<int>(step.value / kFrameSeconds))
            {
                m_waitFrames = 0;
                ++m_step;
            }
            break;
        case Step::WaitBoar:
            walk = false;
            // For 2250 the boar has to be between 2225 and 2275, both excluded. There is no time
            // limit; the player stands until one comes. The inner break leaves only the loop.
            for (Entity* boar : FactorySys::Instance()->FindEntitiesByTag("Fireboar"))
                if (std::fabs(boar->GetComponent<TransformComponent>()->m_position.x - step.value) < 25.0f)
                {
                    Tap(step.key);
                    ++m_step;
                    break;
                }
            break;
        case Step::WaitSpike:
            walk = false;
            // Needs a spike that is not retracting, has its timer past 1.5 and is no lower than
            // its start position. The first one found in that state ends the wait.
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
                // The gap runs from the player's right side, 26 from the centre, to a point 70
                // before the boar's centre. With the player at 2400 and a boar at 2510 it is 2440
                // - 2426 = 14, so the bot jumps. A boar behind gives a negative gap and is
                // ignored.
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
    // Asked for in every frame in water, so SPACE stays down instead of being tapped; it is
    // released once the player is out.
    if (body && body->inWater)
        m_wanted.insert("SPACE");
}
} // namespace play
