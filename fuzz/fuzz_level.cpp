// Level files read through the factory into live entities, with every registered
// component, then played for a number of frames that grows with the input (or that the
// scene's "frames" attribute asks for), saved and read back. An input that takes longer than its time budget
// is reported and kept as a finding: a level that freezes the game is a fault even when it ends.
// Inputs are mutated as element trees (LevelMutator), so that most of them stay levels.
#include "FuzzWorld.h"
#include "LevelMutator.h"
#include "RegistrySeeds.h"

#include "entities/FactorySys.h"
#include "scripts/GameLogic.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>

namespace
{
const char* const kLevel = "Assets/Data/Levels/Fuzz.xml";
const char* const kSaved = "Assets/Data/Levels/Saved.xml";

// A larger input can hold more entities, so it plays longer: what grows with the entity
// count (contacts, particles) has the frames to show it. A kilobyte is about one entity
// with its components.
constexpr size_t kBytesPerFrame = 1024;
constexpr int kMinFrames = 3;
constexpr int kMaxFrames = 120;
// Well below libFuzzer's usual -timeout, so a slow input is told apart from a hang.
// TOLVARA_FUZZ_BUDGET_MS changes it (a slower machine, a sanitizer that costs more).
constexpr long kDefaultBudgetMs = 5000;
// Past this size the tree mutations only shrink a level or change its values.
constexpr size_t kGrowthLimit = 8 * 1024;

// A "frames" attribute on the scene asks for a number of frames: a small level whose
// scripts need time (a cutscene, a pressure plate, a spike's cycle) plays long without
// growing. Without one the frames grow with the input.
int FramesFor(const uint8_t* data, size_t size)
{
    pugi::xml_document document;
    if (document.load_buffer(data, size))
        if (const pugi::xml_attribute asked = document.child("scene").attribute("frames"))
            return std::clamp(asked.as_int(), kMinFrames, kMaxFrames);
    return static_cast<int>(std::clamp<size_t>(size / kBytesPerFrame, kMinFrames, kMaxFrames));
}

long BudgetMs()
{
    const char* text = std::getenv("TOLVARA_FUZZ_BUDGET_MS");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 ? value : kDefaultBudgetMs;
}

// The way the game loads a level: the whole file checked, then read and started.
bool LoadLevel(const std::string& path)
{
    if (!GameLogic::Instance()->LoadLevel(path))
        return false;
    GameLogic::Instance()->Init();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::string seed = fuzz::RegistrySeedPath(*argc, *argv);
    fuzz::World world;
    if (!seed.empty() && world.StartEngine())
    {
        FactorySys::Instance()->InstantiateArchetype(*fuzz::FamilyWithEveryComponent());
        FactorySys::Instance()->SaveLevel(seed);
    }
    return 0;
}

namespace
{
// Stops the input as soon as it is over its budget, so that a level that freezes is told
// at once, with the frames it reached.
class Stopwatch
{
public:
    explicit Stopwatch(size_t size) : m_size(size), m_budgetMs(BudgetMs()) {}

    void Check(int frames) const
    {
        const long elapsedMs = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
                .count());
        if (elapsedMs <= m_budgetMs)
            return;
        std::fprintf(stderr,
                     "fuzz_level: an input of %zu bytes took %ld ms to load and play %d frames, over its "
                     "budget of %ld ms\n",
                     m_size, elapsedMs, frames, m_budgetMs);
        std::abort();
    }

private:
    size_t m_size;
    long m_budgetMs;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input world(fuzz::Resources::Samples);
    if (!world.StartEngine())
        return 0;
    const Stopwatch stopwatch(size);
    const int frames = FramesFor(data, size);
    const bool loaded = LoadLevel(world.Write(kLevel, data, size));
    stopwatch.Check(0);
    if (!loaded)
        return 0;
    for (int frame = 1; frame <= frames; ++frame)
    {
        world.RunFrames(1);
        stopwatch.Check(frame);
    }
    const std::string saved = (world.Root() / kSaved).string();
    if (FactorySys::Instance()->SaveLevel(saved) && LoadLevel(saved))
        world.RunFrames(1);
    stopwatch.Check(frames + 1);
    return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace
{
const fuzz::LevelMutator& Mutator()
{
    static const fuzz::LevelMutator mutator(LLVMFuzzerMutate, kGrowthLimit);
    return mutator;
}
} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    return Mutator().Mutate(data, size, maxSize, seed);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* first, size_t firstSize, const uint8_t* second,
                                            size_t secondSize, uint8_t* out, size_t maxOutSize,
                                            unsigned int seed)
{
    return Mutator().CrossOver(first, firstSize, second, secondSize, out, maxOutSize, seed);
}
