#pragma once

#include "support/TempAssets.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Engine;

// What every fuzz target shares. Each input runs in a world that no earlier input can have
// changed. Both kinds keep one temporary Assets tree a process (the tests' minimal one, or
// with the sample resources) and put it back as it was made before each input. A World is
// also a fresh process state for each input, headless and quiet (but for the component
// registry, which no input changes), the whole start-up and shutdown with it: for the targets
// whose input steers the start-up. An Input is the process's shared world, whose engine takes
// over the resources of the one before (below).
namespace fuzz
{
// What a world's tree holds besides the minimal one.
enum class Resources
{
    Minimal,
    // The shipped resource configuration and one resource of each kind (AddSampleResources).
    Samples,
};

class Tree;

class World
{
public:
    explicit World(Resources resources = Resources::Minimal);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    test::TempAssets& Assets();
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
    Tree* m_tree; // kept for the process, put back before each input
    std::unique_ptr<Engine> m_engine;
};

// One input in the process's shared world: one temporary tree and one engine start-up a
// process instead of one an input. Made, the tree is put back as it was when the world was
// made (every file the last input added, changed or removed, the user folders included);
// StartEngine starts an engine over the standing resource manager and sound system, scanning
// again only the kinds of resource whose folders the last input or this one changed; at the
// end the engine is shut down and every single instance and global reset as between test cases
// (app/EngineState.h), the resources excepted. So an input meets what it would meet in a fresh
// world (the tests show it, input after input).
class Input
{
public:
    explicit Input(Resources resources = Resources::Minimal);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    const std::filesystem::path& Root() const;
    // Writes the input to `relative` below the tree; returns the absolute path.
    std::string Write(const std::string& relative, const uint8_t* data, size_t size);
    // Starts a headless engine on the tree; null when start-up stopped.
    Engine* StartEngine();
    // Runs whole frames of the started engine.
    void RunFrames(int frames);
};

// Ends the shared world (the next Input makes a new one): for tests, which compare an input
// run after others with the same input in a new world.
void DiscardSharedWorld();

// Called at the end of every input of either world, while the engine still stands: tests
// take what the input left (entities, files, messages) here. Empty: nothing is called.
void SetEndOfInputProbe(std::function<void()> probe);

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
