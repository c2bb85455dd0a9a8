#include "support/TempAssets.h"

#include "audio/SoundSys.h"
#include "editor/LevelEditor.h"
#include "engine/Globals.h"
#include "engine/LaunchOptions.h"
#include "engine/Serializer.h"
#include "engine/WinSys.h"
#include "entities/ComponentRegistry.h"
#include "entities/Entity.h"
#include "entities/EntityTags.h"
#include "entities/FactorySys.h"
#include "graphics/GraphicsSys.h"
#include "particles/ParticleSys.h"
#include "physics/PhysicsSys.h"
#include "platform/Clock.h"
#include "platform/PlatformReset.h"
#include "resources/ResourceManager.h"
#include "scripts/GameLogic.h"

#include <fstream>
#include <random>
#include <sstream>

namespace test
{
namespace
{
const char* kEngineConfig = R"(<?xml version="1.0"?>
<EngineConfig>
	<System>
		<Reserved value="0" />
		<WindowConfig file="Assets/Configurations/WinConfig.xml" />
		<ResourceConfig file="Assets/Configurations/ResourceConfig.xml" />
		<EntityTags file="Assets/Configurations/EntityTags.xml" />
		<StartLevel file="Assets/Data/Levels/Empty.xml" />
	</System>
</EngineConfig>
)";

const char* kWinConfig = R"(<?xml version="1.0"?>
<WinConfig>
	<System>
		<Height value="720" />
		<Width value="1280" />
		<KeepAspect value="true" />
		<Fullscreen value="false" />
	</System>
</WinConfig>
)";

std::filesystem::path MakeUniqueDirectory()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;)
    {
        std::filesystem::path candidate = base / ("ravelin-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate))
            return candidate;
    }
}
} // namespace

TempAssets::TempAssets() : m_root(MakeUniqueDirectory()), m_previous(std::filesystem::current_path())
{
    Write("Assets/Configurations/EngineConfig.xml", kEngineConfig);
    Write("Assets/Configurations/WinConfig.xml", kWinConfig);
    Write("Assets/Data/Levels/Empty.xml", "<?xml version=\"1.0\"?>\n<scene />\n");
    std::filesystem::current_path(m_root);
}

TempAssets::~TempAssets()
{
    std::error_code error;
    std::filesystem::current_path(m_previous, error);
    std::filesystem::remove_all(m_root, error);
}

void TempAssets::Write(const std::string& relative, const std::string& text) const
{
    const std::filesystem::path path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string TempAssets::Read(const std::string& relative) const
{
    std::ifstream in(m_root / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ResetEngineState()
{
    FactorySys::DestroyInstance();
    SoundSys::DestroyInstance();
    ParticleSys::DestroyInstance();
    GraphicsSys::DestroyInstance();
    PhysicsSys::DestroyInstance();
    GameLogic::DestroyInstance();
    WinSys::DestroyInstance();
    LevelEditor::DestroyInstance();
    Serializer::DestroyInstance();
    ResourceManager::DestroyInstance();
    ClearComponentRegistry();
    ResetEntityGlobals();
    ResetTagTable();
    ResetEngineFlags();
    g_launchOptions = LaunchOptions{};
    platform::UseRealClock();
    platform::ResetPlatformState();
}
} // namespace test
