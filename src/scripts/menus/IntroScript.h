#pragma once

#include "scripts/Script.h"

#include <cstdint>
#include <string>
#include <vector>

// Walks through a list of levels on timers: the level at `index` is asked for whenever it
// differs from the one it asked for last (at Init, the level it starts in), then the
// script waits 7 s, moves to the next entry, and once more (Escape cuts that second wait
// to its last second). An empty list, or an index past its end, does nothing.
//
// File element "IntroScript" with one child "level" per entry, attribute "file" the level
// file name (in the levels folder; names with a folder in them are left out, reported);
// no children for an empty list.
class IntroScript : public ScriptClass<IntroScript>
{
public:
    static constexpr const char* kTypeName = "introscript";
    static constexpr double kWait = 7.0;
    static constexpr double kSkipTo = 6.0;

    IntroScript();

    void Init() override;
    void Update(double dt) override;
    void Deserialize(pugi::xml_node component) override;
    void Serialize(pugi::xml_node parent) const override;

    double m_timer = 0.0;
    int32_t m_phase = 0;
    std::string m_currentLevel;
    std::vector<std::string> m_levels;
    bool m_waiting = false;
    int32_t m_index = 0;
};
