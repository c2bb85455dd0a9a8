#include "FuzzWorld.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "platform/Clock.h"

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

namespace fuzz
{
World::World()
{
    test::ResetEngineState();
    m_assets = std::make_unique<test::TempAssets>();
    g_headless = true;
    platform::UseVirtualClock(0.1);
}

World::~World()
{
    m_engine.reset();
    test::ResetEngineState();
    m_assets.reset();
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
