#pragma once

#include "support/TempAssets.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Engine;

// What every fuzz target shares. Each input runs in a world of its own: a fresh
// temporary Assets tree (the tests' minimal one) and a fresh process state, headless and
// quiet, torn down afterwards, so that no input can change what the next one meets.
namespace fuzz
{
class World
{
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    test::TempAssets& Assets() { return *m_assets; }
    // Adds the shipped resource configuration and a resource of each kind, for the
    // start-up to scan.
    void AddSampleResources() const;
    // Writes the input to `relative` below the tree; returns the absolute path.
    std::string Write(const std::string& relative, const uint8_t* data, size_t size) const;
    // Starts a headless engine on the tree; null when start-up stopped.
    Engine* StartEngine();
    // Runs whole frames of the started engine.
    void RunFrames(int frames);

private:
    std::unique_ptr<test::TempAssets> m_assets;
    std::unique_ptr<Engine> m_engine;
};

inline std::string_view AsText(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// True when some attribute or text of the XML input names a parent folder. The
// configurations name files and folders below the working directory; an input that
// climbs out of the temporary tree could make the engine read or write anywhere on the
// machine, so such inputs are not run.
bool NamesParentFolder(const uint8_t* data, size_t size);

// The first corpus folder on a libFuzzer command line (new inputs are written there), or
// empty. Targets add seeds of their own to it at start.
std::string FirstCorpusFolder(int argc, char** argv);
} // namespace fuzz
