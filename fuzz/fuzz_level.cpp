// Level files read through the factory into live entities, with every registered
// component, then played for a number of frames that grows with the input, saved and read
// back. An input that takes longer than its time budget is reported and kept as a finding:
// a level that freezes the game is a fault even when it ends.
#include "FuzzWorld.h"
#include "RegistrySeeds.h"

#include "entities/FactorySys.h"
#include "scripts/GameLogic.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
const char* const kLevel = "Assets/Data/Levels/Fuzz.xml";
const char* const kSaved = "Assets/Data/Levels/Saved.xml";

// A larger input can hold more entities, so it plays longer: what grows with the entity
// count (contacts, particles) has the frames to show it.
constexpr size_t kBytesPerFrame = 256;
constexpr int kMinFrames = 3;
constexpr int kMaxFrames = 120;
// Well below libFuzzer's usual -timeout, so a slow input is told apart from a hang.
// TOLVARA_FUZZ_BUDGET_MS changes it (a slower machine, a sanitizer that costs more).
constexpr long kDefaultBudgetMs = 5000;

int FramesFor(size_t size)
{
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::World world;
    world.AddSampleResources();
    if (!world.StartEngine())
        return 0;
    const auto start = std::chrono::steady_clock::now();
    const int frames = FramesFor(size);
    if (!LoadLevel(world.Write(kLevel, data, size)))
        return 0;
    world.RunFrames(frames);
    const std::string saved = (world.Assets().Root() / kSaved).string();
    if (FactorySys::Instance()->SaveLevel(saved) && LoadLevel(saved))
        world.RunFrames(1);
    const long elapsedMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
    if (elapsedMs > BudgetMs())
    {
        std::fprintf(
            stderr,
            "fuzz_level: an input of %zu bytes took %ld ms for %d frames, over its budget of %ld ms\n", size,
            elapsedMs, frames + 1, BudgetMs());
        std::abort();
    }
    return 0;
}
