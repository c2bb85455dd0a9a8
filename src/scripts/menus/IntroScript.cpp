/*
 * Steps through a list of level names, one decision per frame. Update first compares the entry at
 * m_index with the level asked for last and changes level when they differ; only when they match
 * does it run the timer, whose expiry advances m_index and so makes that comparison fail on the
 * next frame. Deserialize fills the list, and Init has to run before the first Update.
 */
#include "scripts/menus/IntroScript.h"

#include "platform/VirtualKeys.h"
#include "scripts/GameLogic.h"

IntroScript::IntroScript() : ScriptClass(kTypeName, ScriptKind::IntroScript) {}

void IntroScript::Init()
{
    // The level the script starts in counts as asked for already; otherwise a list that
    // begins with it would load it again at once.
    m_currentLevel = GameLogic::Instance()->GetLevelName();
}

void IntroScript::Update(double dt)
{
    if (m_index < 0 || static_cast<size_t>(m_index) >= m_levels.size())
        return;
    const std::string& entry = m_levels[static_cast<size_t>(m_index)];
    if (entry != m_currentLevel)
    {
        m_currentLevel = entry;
        m_waiting = false;
        GameLogic::Instance()->ChangeLevel(m_currentLevel);
        return;
    }
    if (m_waiting)
        return;
    if (m_phase == 0)
    {
        if (m_timer >= kWait)
        {
            // Holds the timer until a level change clears the flag. With entries A, B, C and a
            // start in A, B is asked for on the frame after the first 7 s and C after the second;
            // phase 3 matches no branch, so the index then stays put.
            m_waiting = true;
            m_timer = 0.0;
            ++m_index;
            m_phase = 1;
        }
        else
            m_timer += dt;
    }
    else if (m_phase == 1)
    {
        // While Escape is down the timer is put back to 6 every frame, so the last second runs
        // from its release.
        if (KeyDown(VK_ESCAPE))
            m_timer = kSkipTo;
        if (m_timer >= kWait)
        {
            ++m_index;
            m_timer = 0.0;
            m_waiting = true;
            m_phase = 3;
        }
        else
            m_timer += dt;
    }
}

void IntroScript::Deserialize(pugi::xml_node component)
{
    Script::Deserialize(component);
    m_levels.clear();
    for (pugi::xml_node level : component.child("IntroScript").children("level"))
    {
        const std::string file = level.attribute("file").as_string();
        // Level names are file names in the levels folder; a path could reach any file.
        if (file.find_first_of("/\\") != std::string::npos || file == "." || file == "..")
            ReportMissing("lists \"" + file + "\", which is not a level file name: left out");
        else
            m_levels.push_back(file);
    }
}

void IntroScript::Serialize(pugi::xml_node parent) const
{
    pugi::xml_node element = AppendComponentElement(parent).append_child("IntroScript");
    for (const std::string& level : m_levels)
        element.append_child("level").append_attribute("file") = level.c_str();
}
