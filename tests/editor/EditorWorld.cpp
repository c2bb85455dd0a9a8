/*
 * Runs a real engine inside a test and drives its level editor with posted window messages.
 * PrepareAssets fills the temporary asset tree, then SetUp starts the engine on the test level and
 * keeps the editor in m_editor. Key, Button and MouseToWorld only post a message, so the caller
 * must run Frames before looking at the result; Click, Chord and Wheel run their own frames.
 * PositionOf and LevelFile read the outcome back from the live entities or a saved level.
 */
#include "editor/EditorWorld.h"

#include "app/EngineState.h"
#include "app/LaunchOptions.h"
#include "app/WinSys.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "platform/MessageQueue.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace test
{
using platform::MessageKind;
using platform::WindowMessage;

namespace
{
// A file that can't be opened gives an empty string, not an error.
std::string SourceFile(const std::string& relative)
{
    std::ifstream in(std::string(TOLVARA_SOURCE_DIR) + "/" + relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

void EditorWorld::PrepareAssets(TempAssets& assets)
{
    assets.Write(kLevel, SourceFile("tests/editor/levels/EditorTest.xml"));
    assets.Write(kFamiliesLevel, SourceFile("tests/editor/levels/EditorFamilies.xml"));
    // The game's shaders, so that a GL run composites the scene before the editor draws.
    std::filesystem::copy(std::string(TOLVARA_SOURCE_DIR) + "/Assets/Shaders",
                          assets.Root() / "Assets/Shaders", std::filesystem::copy_options::recursive);
    assets.Write("Assets/Configurations/ResourceConfig.xml", R"(<?xml version="1.0"?>
<ResourceConfig>
	<Manager>
		<Archetypes path="Assets\Archetypes" />
		<Audio path="Assets\Audio" />
		<Sprites path="Assets\Sprites" />
		<Animations path="Assets\Animations" />
		<Extra path="Assets\Data" />
		<Shaders path="Assets\Shaders" />
		<Levels path="Assets\Data\Levels" />
	</Manager>
</ResourceConfig>
)");
}

void EditorWorld::SetUp()
{
    EngineFixture::SetUp();
    Start();
}

// The old engine is let go before the global state is reset, and Start then fetches m_editor
// again.
void EditorWorld::RestartEngine()
{
    m_engine.reset();
    ResetEngineState();
    Start();
}

void EditorWorld::Start()
{
    g_launchOptions.level = kLevel;
    g_launchOptions.editor = StartInEditor();
    g_launchOptions.headless = g_headless = Headless();
    // A failed start returns from here, so the editor isn't fetched and no frame runs.
    ASSERT_TRUE(StartEngine());
    m_editor = LevelEditor::Instance();
    platform::PostWindowMessage(WindowMessage::Activation(true));
    Frames(1);
}

void EditorWorld::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        m_engine->RunFrame();
}

// Turns a world point into a window pixel: m_Scale is world units per pixel, and y is flipped
// because window rows count downwards. With a 1280x2000 window, the camera at (100, 50) and scale
// 2, world (300, 200) lands on pixel (740, 925). The cast drops any fraction of a pixel.
void EditorWorld::MouseToWorld(float x, float y)
{
    const Camera* camera = m_editor->EditorCamera();
    const Vec3 at = camera->Position();
    const float s = camera->m_Scale;
    const WinSys* win = WinSys::Instance();
    const float px = (x - at.x) / s + win->m_width / 2.0f;
    const float py = win->m_height / 2.0f - (y - at.y) / s;
    platform::PostWindowMessage(WindowMessage::MouseAt(static_cast<int>(px), static_cast<int>(py)));
}

void EditorWorld::Button(platform::MouseButton button, bool down)
{
    platform::PostWindowMessage(
        WindowMessage::Button(down ? MessageKind::ButtonDown : MessageKind::ButtonUp, button));
}

void EditorWorld::Click(float x, float y)
{
    MouseToWorld(x, y);
    // Move, press and release each get a frame, so the press finds the pointer already in place.
    Frames(1);
    Button(platform::MouseButton::Left, true);
    Frames(1);
    Button(platform::MouseButton::Left, false);
    Frames(1);
}

void EditorWorld::Wheel(int notches)
{
    platform::PostWindowMessage(WindowMessage::Wheel(120 * notches));
    Frames(1);
}

void EditorWorld::Key(int vk, bool down)
{
    platform::PostWindowMessage(WindowMessage::Key(down ? MessageKind::KeyDown : MessageKind::KeyUp, vk));
}

void EditorWorld::Chord(std::initializer_list<int> keys)
{
    for (int vk : keys)
        Key(vk, true);
    Frames(1);
    // Released in reverse, so for Ctrl+A the A goes up while Ctrl is still held.
    for (auto vk = std::rbegin(keys); vk != std::rend(keys); ++vk)
        Key(*vk, false);
    Frames(1);
}

Entity* EditorWorld::Named(const std::string& name) const
{
    return FactorySys::Instance()->FindEntityByName(name);
}

Vec3 EditorWorld::PositionOf(const std::string& name) const
{
    const Entity* entity = Named(name);
    const auto* transform = entity ? entity->GetComponent<TransformComponent>() : nullptr;
    // An unknown name or an entity without a transform gives a far-off position rather than a
    // crash.
    return transform ? transform->GetPosition() : Vec3{-1e9f, -1e9f, -1e9f};
}

std::string EditorWorld::LevelFile() const
{
    FactorySys::Instance()->SaveLevel("level-now.xml");
    return ReadFile("level-now.xml");
}

std::string EditorWorld::ReadFile(const std::string& relative) const
{
    return m_assets->Read(relative);
}
} // namespace test
