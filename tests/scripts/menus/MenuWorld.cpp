/*
 * Plays the menu levels in a real engine over a temporary copy of the assets. PrepareAssets puts
 * the small test levels under the game's file names, Start writes the input script and launch
 * options before starting the engine, and the other methods step frames or inspect the result.
 * Clicks are written straight into the window system's state and take effect in the next frame
 * run. Entities are looked up by name on each call, so a check sees the current level.
 */
#include "scripts/menus/MenuWorld.h"

#include "app/LaunchOptions.h"
#include "app/WinSys.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include <gtest/gtest.h>

#include "platform/Cursor.h"
#include "scripts/GameLogic.h"
#include "scripts/menus/Button.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace test
{
namespace
{
namespace fs = std::filesystem;

const fs::path kSourceAssets = fs::path(TOLVARA_SOURCE_DIR) / "Assets";
const fs::path kLevels = fs::path(TOLVARA_SOURCE_DIR) / "tests/scripts/menus/levels";

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

void MenuWorld::PrepareAssets(TempAssets& assets)
{
    // The copy has to come first: done after the writes below, it would put the real levels back
    // over the test ones.
    fs::copy(kSourceAssets, assets.Root() / "Assets",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string levels = "Assets/Data/Levels/";
    assets.Write(levels + "Main Menu.xml", ReadFile(kLevels / "Main Menu.xml"));
    assets.Write(levels + "Gold_Opening.xml", ReadFile(kLevels / "Splash.xml"));
    for (const char* playable : {"Gold_Cutscene_Beginning.xml", "Gold_Level1.xml", "Gold_Level2.xml",
                                 "Gold_Level3.xml", "Gold_Level4.xml"})
        assets.Write(levels + playable, ReadFile(kLevels / "Paused.xml"));
    // Every level reached before, so the level select offers all four.
    assets.Write("user/data/tolvara/progress.xml",
                 "<Progress><reached level=\"Gold_Level1.xml\"/><reached level=\"Gold_Level2.xml\"/>"
                 "<reached level=\"Gold_Level3.xml\"/><reached level=\"Gold_Level4.xml\"/></Progress>");
}

bool MenuWorld::Start(const std::string& levelFile, const std::string& input)
{
    // Activation comes on frame 1, ahead of the caller's lines, which follow the same "frame
    // command" form.
    m_assets->Write("input.txt", "1 activate\n" + input);
    g_launchOptions.level = "Assets/Data/Levels/" + levelFile;
    g_launchOptions.inputFile = "input.txt";
    return StartEngine();
}

void MenuWorld::RunFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
        m_engine->RunFrame();
}

// The entity needs a TransformComponent. Only the frame that sees the release is run, so a test
// that waits for later effects must run more.
void MenuWorld::Click(const std::string& entityName)
{
    const Vec3 p = Find(entityName).GetComponent<TransformComponent>()->GetPosition();
    WinSys* window = WinSys::Instance();
    window->m_mouseWorldPos[0] = p.x;
    window->m_mouseWorldPos[1] = p.y;
    window->m_mouseReleased[0] = true;
    RunFrames(1);
}

void MenuWorld::WaitForCooldown()
{
    // RunUntil runs a frame before its first check. After 100 frames (1 s) the wait ends without
    // failing the test.
    RunUntil([] { return GameLogic::Instance()->MenuClickReady(); }, 100);
}

Entity& MenuWorld::Find(const std::string& entityName)
{
    Entity* entity = FactorySys::Instance()->FindEntityByName(entityName);
    // Throwing lets the callers use the result without a null check, and the message names the
    // entity.
    if (!entity)
        throw std::runtime_error("no entity " + entityName);
    return *entity;
}

bool MenuWorld::Shown(const std::string& entityName)
{
    // Looks only at the sprite's flag. A button covered by a panel can be shown and yet not
    // offered, because Offered reads the button script's own flag.
    return Find(entityName).GetComponent<SpriteComponent>()->m_enabled;
}

bool MenuWorld::Offered(const std::string& entityName)
{
    return ButtonOf(entityName).m_enabled;
}

Button& MenuWorld::ButtonOf(const std::string& entityName)
{
    return *Find(entityName).GetComponent<Button>();
}

int MenuWorld::CursorCount()
{
    return platform::CursorDisplayCount();
}
void MenuWorld::ExpectShownInView(const std::vector<std::string>& names, const std::string& what)
{
    const Camera& camera = *GraphicsSys::Instance()->ActiveCamera();
    const Vec3 c = camera.Transform()->GetPosition();
    // Half the view in world units: a height of 600 at scale 2 gives 600, so a sprite 100 high may
    // sit up to 550 above the camera's centre.
    const float halfW = camera.m_width * camera.m_Scale * 0.5f,
                halfH = camera.m_height * camera.m_Scale * 0.5f;
    for (const std::string& name : names)
    {
        // Hidden entities are skipped, so one list of names serves every state of a menu.
        if (!Shown(name))
            continue;
        const TransformComponent& t = *Find(name).GetComponent<TransformComponent>();
        const Vec3 p = t.GetPosition();
        // The extra 0.5 on each side is slack for rounding.
        EXPECT_LE(p.y + t.m_scale.y * 0.5f, c.y + halfH + 0.5f) << name << " top, " << what;
        EXPECT_GE(p.y - t.m_scale.y * 0.5f, c.y - halfH - 0.5f) << name << " bottom, " << what;
        EXPECT_LE(p.x + t.m_scale.x * 0.5f, c.x + halfW + 0.5f) << name << " right, " << what;
        EXPECT_GE(p.x - t.m_scale.x * 0.5f, c.x - halfW - 0.5f) << name << " left, " << what;
    }
}
} // namespace test
