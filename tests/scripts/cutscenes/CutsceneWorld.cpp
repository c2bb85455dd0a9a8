/*
 * Lays out the files a cutscene test runs on and gives the tests frame stepping and entity
 * lookups. The source tree's Assets are copied first, then the start level, passed through
 * EditLevel, and two one-entity marker levels are written into the copy. Last, the launch options
 * are pointed at the start level, so this has to happen before the engine starts.
 */
#include "scripts/cutscenes/CutsceneWorld.h"

#include "app/LaunchOptions.h"
#include "entities/FactorySys.h"
#include "scripts/GameLogic.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace test
{
namespace
{
namespace fs = std::filesystem;

const fs::path kSource(TOLVARA_SOURCE_DIR);

std::string ReadText(const fs::path& path)
{
    // A file that can't be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A level holding one named entity, so a test can tell which level is on.
std::string MarkerLevel(const std::string& name)
{
    return "<?xml version=\"1.0\"?>\n<scene><entity_name name=\"" + name +
           "\" player=\"false\" tag=\"None\" persistant=\"false\"/></scene>\n";
}
} // namespace

void CutsceneWorld::PrepareAssets(TempAssets& assets)
{
    // The copy has to come before the writes below, since overwrite_existing would replace them
    // with source files of the same name.
    fs::copy(kSource / "Assets", assets.Root() / "Assets",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string level = StartLevel();
    assets.Write("Assets/Data/Levels/" + level,
                 EditLevel(ReadText(kSource / "tests/scripts/cutscenes/levels" / level)));
    assets.Write("Assets/Data/Levels/Gold_Level1.xml", MarkerLevel("Level1Marker"));
    assets.Write("Assets/Data/Levels/Main Menu.xml", MarkerLevel("MenuMarker"));
    g_launchOptions.level = "Assets/Data/Levels/" + level;
}

void CutsceneWorld::RunFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
        m_engine->RunFrame();
}

std::string CutsceneWorld::LevelName()
{
    return GameLogic::Instance()->GetLevelName();
}

Entity* CutsceneWorld::Find(const std::string& name)
{
    return FactorySys::Instance()->FindEntityByName(name);
}
} // namespace test
