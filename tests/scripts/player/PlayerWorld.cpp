/*
 * Plays the player test level on a temporary copy of the assets and counts how often the player's
 * sounds start. Start writes the level and input into that copy, points the launch options at them
 * and boots the engine; RunFrames then steps it, sampling the sounds after each frame. The counts
 * sit in file-wide maps that Start empties, so they cover one run. The accessors look the player
 * up on each call and need it to exist.
 */
#include "scripts/player/PlayerWorld.h"

#include "app/LaunchOptions.h"
#include "audio/AudioComponent.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "physics/RigidBody.h"
#include "platform/Clock.h"
#include "scripts/player/PlayerController.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace test
{
namespace
{
namespace fs = std::filesystem;

const fs::path kSourceAssets = fs::path(TOLVARA_SOURCE_DIR) / "Assets";
const fs::path kLevel = fs::path(TOLVARA_SOURCE_DIR) / "tests/scripts/player/levels/PlayerTest.xml";

// Rising edges of each sound entry's "playing", sampled after every frame.
std::map<int, int> s_starts;
std::map<int, bool> s_playing;

void SampleSounds()
{
    Entity* player = FactorySys::Instance()->FindPlayer();
    AudioComponent* audio = player ? player->GetComponent<AudioComponent>() : nullptr;
    if (!audio)
        return;
    for (size_t i = 0; i < audio->m_channels.size(); ++i)
    {
        const bool playing = audio->m_channels[i]->IsPlaying();
        // Samples of off, on, on, off, on count 2 starts; a sound restarted between two samples
        // that both read on adds none.
        if (playing && !s_playing[static_cast<int>(i)])
            ++s_starts[static_cast<int>(i)];
        s_playing[static_cast<int>(i)] = playing;
    }
}
} // namespace

std::string PlayerTestLevelText()
{
    // Binary mode keeps the bytes as they are on disk; an unreadable file gives an empty string.
    std::ifstream in(kLevel, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void PlayerWorld::PrepareAssets(TempAssets& assets)
{
    fs::copy(kSourceAssets, assets.Root() / "Assets",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

bool PlayerWorld::Start(const std::string& input, const std::string& levelFile)
{
    m_assets->Write("Assets/Data/Levels/" + levelFile, PlayerTestLevelText());
    m_assets->Write("input.txt", input);
    g_launchOptions.level = "Assets/Data/Levels/" + levelFile;
    g_launchOptions.inputFile = "input.txt";
    s_starts.clear();
    s_playing.clear();
    return StartEngine();
}

bool PlayerWorld::Restart(const std::string& input, const std::string& levelFile)
{
    // The old engine goes before the state is reset, and the headless flags and clock are set
    // before the new one boots.
    m_engine.reset();
    ResetEngineState();
    g_launchOptions.headless = true;
    g_headless = true;
    platform::UseVirtualClock(kFrame);
    return Start(input, levelFile);
}

void PlayerWorld::RunFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        m_engine->RunFrame();
        SampleSounds();
    }
}

Entity& PlayerWorld::Player()
{
    return *FactorySys::Instance()->FindPlayer();
}

PlayerController& PlayerWorld::Controller()
{
    return *Player().GetComponent<PlayerController>();
}

RigidBody& PlayerWorld::Body()
{
    return *Player().GetComponent<RigidBody>();
}

SpriteComponent& PlayerWorld::Sprite()
{
    return *Player().GetComponent<SpriteComponent>();
}

Vec3 PlayerWorld::Position(const std::string& entityName)
{
    Entity* entity = FactorySys::Instance()->FindEntityByName(entityName);
    return entity->GetComponent<TransformComponent>()->GetPosition();
}

int PlayerWorld::Starts(int entry)
{
    // An entry never heard reads 0.
    return s_starts[entry];
}
} // namespace test
