// CPU time a frame of the heaviest level of the game, headless: the level file with the most
// entities (or the one named), played for 600 frames at a fixed 1/60 s by the real executable
// with --verbose, five times; the median of each system's mean time a frame is printed, and of
// their sum. The game runs in a temporary copy of Assets/ so nothing it writes reaches the repository.
//
//   bench_level [level file below Assets/Data/Levels]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr int kSamples = 5;
constexpr int kFrames = 600;
constexpr const char* kTimesLine = "Engine::Run::Mean milliseconds a frame over ";

size_t EntityCount(const fs::path& level)
{
    std::ifstream in(level);
    std::string word;
    size_t count = 0;
    while (in >> word)
        count += word == "<entity_name";
    return count;
}

// System name -> mean milliseconds a frame, from the executable's --verbose exit line.
std::map<std::string, double> RunOnce(const fs::path& root, const std::string& level)
{
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tolvara";
    const std::string command = "cd '" + root.string() + "' && '" + exe.string() +
                                "' --headless --verbose --frames " + std::to_string(kFrames) +
                                " --fixed-dt 0.0166666667 --level '" + level + "'";
    std::map<std::string, double> times;
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return times;
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, out))
    {
        const std::string line(buffer);
        const size_t at = line.find(kTimesLine);
        if (at == std::string::npos)
            continue;
        std::string list = line.substr(line.find(':', at + std::string(kTimesLine).size()) + 1);
        std::replace(list.begin(), list.end(), ',', ' ');
        std::istringstream fields(list);
        std::string name;
        double ms = 0.0;
        while (fields >> name >> ms)
            times[name] = ms;
    }
    pclose(out);
    return times;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    const fs::path levels = fs::path(TOLVARA_SOURCE_DIR) / "Assets/Data/Levels";
    fs::path heaviest;
    size_t most = 0;
    if (argc > 1)
        heaviest = levels / argv[1];
    else
        for (const auto& entry : fs::directory_iterator(levels))
            if (entry.path().extension() == ".xml" && EntityCount(entry.path()) >= most)
            {
                most = EntityCount(entry.path());
                heaviest = entry.path();
            }
    if (heaviest.empty() || !fs::exists(heaviest))
    {
        std::fprintf(stderr, "no level to play\n");
        return 1;
    }
    std::random_device seed;
    const fs::path root = fs::temp_directory_path() / ("ravelin-level-" + std::to_string(seed()));
    fs::create_directories(root);
    fs::copy(fs::path(TOLVARA_SOURCE_DIR) / "Assets", root / "Assets", fs::copy_options::recursive);
    const std::string level = "Assets/Data/Levels/" + heaviest.filename().string();

    std::map<std::string, std::vector<double>> samples;
    for (int s = 0; s < kSamples; ++s)
        for (const auto& [name, ms] : RunOnce(root, level))
            samples[name].push_back(ms);
    std::error_code ignored;
    fs::remove_all(root, ignored);
    if (samples.empty())
    {
        std::fprintf(stderr, "the game printed no frame times\n");
        return 1;
    }
    std::printf("level %s (%zu entities), headless, %d frames at 1/60 s, median of %d runs\n",
                heaviest.filename().c_str(), EntityCount(heaviest), kFrames, kSamples);
    std::printf("  %-14s %12s %20s\n", "system", "ms a frame", "min .. max");
    for (const auto& [name, values] : samples)
    {
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        std::printf("  %-14s %12.4f %9.4f .. %-9.4f\n", name.c_str(), Median(values), *low, *high);
    }
    return 0;
}
