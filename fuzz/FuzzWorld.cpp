#include "FuzzWorld.h"

#include "app/Engine.h"
#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "game/GameScripts.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <utility>
#include <vector>

namespace fuzz
{
namespace
{
void AppendLittleEndian(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 10 ms 48 kHz mono 16-bit WAV file of a square wave.
std::string Blip()
{
    constexpr uint32_t kFrames = 480;
    std::string bytes = "RIFF";
    AppendLittleEndian(bytes, 36 + kFrames * 2, 4);
    bytes += "WAVEfmt ";
    for (const auto& [value, size] :
         {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {48000u, 4}, {96000u, 4}, {2u, 2}, {16u, 2}})
        AppendLittleEndian(bytes, value, size);
    bytes += "data";
    AppendLittleEndian(bytes, kFrames * 2, 4);
    for (uint32_t i = 0; i < kFrames; ++i)
        AppendLittleEndian(bytes, (i / 24) % 2 ? 0x2000u : 0xE000u, 2);
    return bytes;
}
std::string ReadSourceFile(const std::string& relative)
{
    std::ifstream in(std::filesystem::path(TOLVARA_SOURCE_DIR) / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in)
    {
        std::fprintf(stderr, "fuzz: cannot read %s from the source tree\n", relative.c_str());
        std::abort();
    }
    return bytes.str();
}

// The shipped resource configuration, one resource of each kind from the game's Assets, a
// short sound at the output rate (the shipped ones would be resampled on every input) and
// an archetype.
std::vector<std::pair<std::string, std::string>> ReadSamples()
{
    std::vector<std::pair<std::string, std::string>> samples;
    for (const char* relative :
         {"Assets/Configurations/ResourceConfig.xml", "Assets/Sprites/Engine/MaskWhite.png",
          "Assets/Sprites/Engine/Default.png", "Assets/Animations/Engine/Default.xml"})
        samples.emplace_back(relative, ReadSourceFile(relative));
    samples.emplace_back("Assets/Audio/Blip.wav", Blip());
    samples.emplace_back("Assets/Data/Archetypes/Family.xml",
                         ReadSourceFile("fuzz/corpus/archetype/Family.xml"));
    return samples;
}
} // namespace

World::World()
{
    InstallGameScripts();
    test::ResetEngineState();
    m_assets = std::make_unique<test::TempAssets>();
    g_headless = true;
    // Headless as the game knows it too: a windowed start would record the play into the
    // user's replay folder, outside the temporary tree.
    g_launchOptions.headless = true;
    platform::UseVirtualClock(0.1);
}

World::~World()
{
    m_engine.reset();
    test::ResetEngineState();
    m_assets.reset();
}

void World::AddSampleResources() const
{
    // Read from the source tree once: each input then only writes to its own tree.
    static const std::vector<std::pair<std::string, std::string>> samples = ReadSamples();
    for (const auto& [relative, bytes] : samples)
        Write(relative, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string World::Write(const std::string& relative, const uint8_t* data, size_t size) const
{
    const std::filesystem::path path = m_assets->Root() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

Engine* World::StartEngine()
{
    m_engine = std::make_unique<Engine>();
    m_engine->Initialize();
    return m_engine->StartupFailed() ? nullptr : m_engine.get();
}

void World::RunFrames(int frames)
{
    for (int i = 0; i < frames && m_engine && g_running; ++i)
        m_engine->RunFrame();
}

bool NamesParentFolder(const uint8_t* data, size_t size)
{
    // Parsed the way the engine parses, so that character references count too.
    pugi::xml_document document;
    if (!document.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto))
        return false;
    struct Finder : pugi::xml_tree_walker
    {
        bool found = false;
        bool for_each(pugi::xml_node& node) override
        {
            found = found || std::string_view(node.value()).find("..") != std::string_view::npos;
            for (const pugi::xml_attribute& attribute : node.attributes())
                found = found || std::string_view(attribute.value()).find("..") != std::string_view::npos;
            return !found;
        }
    } finder;
    document.traverse(finder);
    return finder.found;
}

std::string FirstCorpusFolder(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        std::error_code error;
        if (argv[i][0] != '-' && std::filesystem::is_directory(argv[i], error))
            return argv[i];
    }
    return {};
}
} // namespace fuzz
