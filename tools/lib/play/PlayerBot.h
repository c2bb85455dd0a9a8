#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The player bot: plays the game headless by using only what a person has (it holds Right,
// jumps at ledges and over frozen boars, holds Space while swimming, presses the weather
// keys and attacks where a level needs them, clicks Start Game). The playthrough tests and
// the mix tool share it.
namespace play
{
// Every frame of the bot lasts this long.
inline constexpr double kFrameSeconds = 0.01;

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

// The route through each playable level, by level file name.
const std::map<std::string, std::vector<Step>>& Routes();

// The scripts the chain of levels runs on; without them there is nothing to play.
const std::vector<std::string>& GameScripts();
// The names of `scripts` that this build does not register.
std::string MissingScripts(const std::vector<std::string>& scripts);

// Posts input-script lines as the window messages an --input script would give.
void PostInput(const std::string& lines);

class PlayerBot
{
public:
    // With `trace`, prints where the player is twice a second.
    explicit PlayerBot(bool trace = false) : m_trace(trace) {}

    // The input-script lines for frame `frame` (counted from 1, one call a frame, before the
    // frame runs), from what the game shows now.
    std::string Input(uint64_t frame);

    int m_deaths = 0; // respawns seen so far

private:
    void Decide(uint64_t frame);
    void Play(const std::vector<Step>& steps, uint64_t frame);
    void Tap(const std::string& key) { m_taps.insert(key); }

    bool m_trace;
    std::string m_level;
    size_t m_step = 0;
    int m_levelFrames = 0;
    int m_waitFrames = 0;
    int m_menuVisits = 0;
    float m_lastX = 0.0f;
    std::set<std::string> m_wanted, m_held, m_taps;
    std::string m_extra;
};
} // namespace play
