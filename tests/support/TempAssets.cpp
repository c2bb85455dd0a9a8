/*
 * Builds a throwaway Assets tree, moves the process into it and puts the process back afterwards.
 * The constructor writes the files, changes the working directory and redirects the two XDG
 * variables, keeping the old values in members; the destructor restores them and then deletes the
 * tree. Both settings belong to the whole process, so objects whose lifetimes overlap must be
 * destroyed in reverse order of creation.
 */
#include "support/TempAssets.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

namespace test
{
namespace
{
// The paths are relative, so they resolve only while the root is the working directory.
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
        // create_directory returns false when the name is already taken, so a true result means
        // this call made the folder; otherwise another number is drawn.
        if (std::filesystem::create_directory(candidate))
            return candidate;
    }
}
} // namespace

TempAssets::TempAssets() : TempAssets(MakeUniqueDirectory()) {}

// m_previous is read here, before the body changes the working directory.
TempAssets::TempAssets(std::filesystem::path root)
    : m_root(std::move(root)), m_previous(std::filesystem::current_path())
{
    std::filesystem::create_directories(m_root);
    Write("Assets/Configurations/EngineConfig.xml", kEngineConfig);
    Write("Assets/Configurations/WinConfig.xml", kWinConfig);
    Write("Assets/Data/Levels/Empty.xml", "<?xml version=\"1.0\"?>\n<scene />\n");
    std::filesystem::current_path(m_root);
    auto redirect = [this](const char* name, const char* folder, std::string& previous, bool& had)
    {
        // The flag tells a variable that was unset from one set to an empty string, which the
        // saved text alone cannot do.
        if (const char* value = std::getenv(name))
        {
            previous = value;
            had = true;
        }
        setenv(name, (m_root / folder).c_str(), 1);
    };
    redirect("XDG_DATA_HOME", "user/data", m_previousDataHome, m_hadDataHome);
    redirect("XDG_CONFIG_HOME", "user/config", m_previousConfigHome, m_hadConfigHome);
}

TempAssets::~TempAssets()
{
    // A variable that did not exist is removed again, not left behind as an empty value.
    m_hadDataHome ? setenv("XDG_DATA_HOME", m_previousDataHome.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    m_hadConfigHome ? setenv("XDG_CONFIG_HOME", m_previousConfigHome.c_str(), 1)
                    : unsetenv("XDG_CONFIG_HOME");
    // The error_code overloads report failure without throwing, which a destructor must not do.
    // The process leaves the folder before it is removed.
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
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(m_root / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace test
