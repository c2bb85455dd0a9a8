#pragma once

#include "core/Colour.h"
#include "scripts/Script.h"

// A trigger that ends the level when the player walks into it: it shows itself, plays its
// sound (for the exits that have one), asks for the faded change to its target level and
// hands the player over to the cutscene state. While anything else stands in it, its
// sprite and particles are hidden. An exit whose target level could not be loaded closes:
// the player gets control back, its sprite stays shown in a dull red without particles,
// and it leads nowhere until another level is loaded. The exits save only their frame.
class LevelExitScript : public Script
{
public:
    LevelExitScript(std::string typeName, int32_t scriptKind, const char* targetLevel, bool playsSound);

    static constexpr Colour kClosedColour{150, 60, 60, 255};

    void Update(double dt) override;

    const char* TargetLevel() const { return m_targetLevel; }
    bool PlaysSound() const { return m_playsSound; }

protected:
    LevelExitScript(const LevelExitScript&) = default;

private:
    void Show(bool shown) const;
    void Leave(Entity& player);
    // Closes the exit the first time its target is known to be unloadable; true when closed.
    bool ClosedForGood();

    const char* m_targetLevel;
    bool m_playsSound;
    bool m_closed = false;
    bool m_heldPlayer = false; // this exit put the "Player" into CUTSCENE
};

// One exit class per target, each with its own kind and registered name.
template <class Derived> class LevelExit : public ScriptClass<Derived, LevelExitScript>
{
public:
    using ScriptClass<Derived, LevelExitScript>::ScriptClass;
};

class LoadLevel1Script : public LevelExit<LoadLevel1Script>
{
public:
    static constexpr const char* kTypeName = "loadlevel1script";
    LoadLevel1Script() : LevelExit(kTypeName, ScriptKind::LoadLevel1Script, "Gold_Level1.xml", false) {}
};

class LoadLevel2Script : public LevelExit<LoadLevel2Script>
{
public:
    static constexpr const char* kTypeName = "loadlevel2script";
    LoadLevel2Script() : LevelExit(kTypeName, ScriptKind::LoadLevel2Script, "Gold_Level2.xml", true) {}
};

class LoadLevel3Script : public LevelExit<LoadLevel3Script>
{
public:
    static constexpr const char* kTypeName = "loadlevel3script";
    LoadLevel3Script() : LevelExit(kTypeName, ScriptKind::LoadLevel3Script, "Gold_Level3.xml", true) {}
};

class LoadLevel4Script : public LevelExit<LoadLevel4Script>
{
public:
    static constexpr const char* kTypeName = "loadlevel4script";
    // A second name levels use for the same exit.
    static constexpr const char* kDoorTypeName = "startdoorbehaviour";
    LoadLevel4Script() : LevelExit(kTypeName, ScriptKind::LoadLevel4Script, "Gold_Level4.xml", true) {}
};

class LoadLevelEnd : public LevelExit<LoadLevelEnd>
{
public:
    static constexpr const char* kTypeName = "loadlevelend";
    LoadLevelEnd() : LevelExit(kTypeName, ScriptKind::LoadLevelEnd, "Gold_Cutscene_Ending.xml", false) {}
};
