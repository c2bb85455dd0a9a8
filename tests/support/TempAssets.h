#pragma once

#include "app/EngineState.h"

#include <filesystem>
#include <string>

namespace test
{
// A temporary working directory with a minimal Assets tree (engine, window and
// resource configurations, tag file, empty start level). The process works in it
// while the object lives, and the player's folders are "user/data" and "user/config"
// inside it, so that nothing a test saves reaches the real home folder.
class TempAssets
{
public:
    TempAssets();
    // The same tree at `root`, a folder that must not exist yet (a process that makes one
    // tree after another under one name, so that the environment values repeat).
    explicit TempAssets(std::filesystem::path root);
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    // The working directory before this object made the root the working directory.
    const std::filesystem::path& Previous() const { return m_previous; }
    // The player's data folder (what UserDataDir() gives while the object lives).
    std::filesystem::path UserData() const { return m_root / "user/data/tolvara"; }
    // Writes `text` to the file at `relative` below the root, creating folders.
    void Write(const std::string& relative, const std::string& text) const;
    std::string Read(const std::string& relative) const;

private:
    std::filesystem::path m_root;
    std::filesystem::path m_previous;
    std::string m_previousDataHome;
    std::string m_previousConfigHome;
    bool m_hadDataHome = false;
    bool m_hadConfigHome = false;
};

// The game's resource configuration with its folders below Assets/ (archetypes and extras
// under Assets/Data/), for tests that write their own tree of resources.
inline constexpr const char* kResourceConfigXml = R"(<ResourceConfig><Manager>
    <Archetypes path="Assets/Data/Archetypes"/><Audio path="Assets/Audio"/><Sprites path="Assets/Sprites"/>
    <Animations path="Assets/Animations"/><Extra path="Assets/Data/Extra"/><Shaders path="Assets/Shaders"/>
    <Levels path="Assets/Data/Levels"/>
</Manager></ResourceConfig>)";

// The engine's own reset (app/EngineState.h), under the name the tests use.
inline void ResetEngineState()
{
    ::ResetEngineState();
}
} // namespace test
