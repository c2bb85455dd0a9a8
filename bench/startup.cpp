// Wall time from launch to the first frame presented, for the real executable: headless, and in
// a window with a sound device (SDL's dummy driver, so a device opens under Xvfb too). Each case
// runs in a temporary working folder holding a copy of Assets/: the game's assets with its start
// level, ten times as many sounds and sprites (copies under new names), and an empty level with
// neither sounds nor sprites as the floor. Samples alternate between the cases; the median and
// the spread of each are printed, and the ratio to the floor.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kFirstFrameLine = "Engine::RunFrame::First frame presented";

fs::path Executable()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tolvara";
}

struct Case
{
    std::string name;
    fs::path root;
    std::string level; // empty: the configured start level
};

// Copies every sound and sprite `extra` more times under new names, so the resource scan finds them all.
void Multiply(const fs::path& folder, int extra)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    for (const fs::path& file : files)
        for (int i = 1; i <= extra; ++i)
            fs::copy_file(file, file.parent_path() / (file.stem().string() + "Copy" + std::to_string(i) +
                                                      file.extension().string()));
}

fs::path MakeTree(const fs::path& base, const std::string& name)
{
    const fs::path root = base / name;
    fs::create_directories(root);
    fs::copy(fs::path(TOLVARA_SOURCE_DIR) / "Assets", root / "Assets", fs::copy_options::recursive);
    return root;
}

// Seconds until the child printed the first-frame line; negative when it never did.
double TimeToFirstFrame(const Case& c, bool headless)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1.0;
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        if (chdir(c.root.c_str()) != 0)
            _exit(127);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string exe = Executable().string();
        std::vector<const char*> args = {exe.c_str(), "--verbose", "--frames", "3"};
        if (headless)
            args.push_back("--headless");
        if (!c.level.empty())
        {
            args.push_back("--level");
            args.push_back(c.level.c_str());
        }
        args.push_back(nullptr);
        execv(exe.c_str(), const_cast<char* const*>(args.data()));
        _exit(127);
    }
    close(pipeEnds[1]);
    FILE* out = fdopen(pipeEnds[0], "r");
    double seconds = -1.0;
    char line[4096];
    while (std::fgets(line, sizeof line, out))
        if (seconds < 0.0 && std::string(line).find(kFirstFrameLine) != std::string::npos)
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::fclose(out);
    int status = 0;
    waitpid(child, &status, 0);
    return seconds;
}

struct Figures
{
    double median;
    double low;
    double high;
};

Figures Summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.front(), samples.back()};
}
} // namespace

int main(int argc, char** argv)
{
    const int samples = argc > 1 ? std::max(5, std::atoi(argv[1])) : 5;
    if (!fs::exists(Executable()))
    {
        std::fprintf(stderr, "no game executable at %s\n", Executable().c_str());
        return 1;
    }
    std::random_device seed;
    const fs::path base = fs::temp_directory_path() / ("ravelin-startup-" + std::to_string(seed()));
    std::vector<Case> cases;
    {
        const fs::path empty = MakeTree(base, "empty");
        fs::remove_all(empty / "Assets/Audio");
        fs::remove_all(empty / "Assets/Sprites");
        cases.push_back({"empty level, no sounds or sprites", empty, "Assets/Data/Levels/Empty.xml"});
        cases.push_back({"start level, the game's assets", MakeTree(base, "today"), ""});
        const fs::path tenfold = MakeTree(base, "tenfold");
        Multiply(tenfold / "Assets/Audio", 9);
        Multiply(tenfold / "Assets/Sprites", 9);
        cases.push_back({"start level, ten times the sounds and sprites", tenfold, ""});
    }
    const bool window = std::getenv("DISPLAY") != nullptr;
    std::printf("launch to first frame presented, median of %d (min .. max), seconds\n", samples);
    for (const bool headless : {true, false})
    {
        if (!headless && !window)
        {
            std::printf("windowed: skipped, no display\n");
            break;
        }
        std::vector<std::vector<double>> times(cases.size());
        for (int s = 0; s < samples; ++s)
            for (size_t i = 0; i < cases.size(); ++i)
                times[i].push_back(TimeToFirstFrame(cases[i], headless));
        std::printf("%s:\n", headless ? "headless" : "windowed, with a sound device");
        const Figures floor = Summarise(times[0]);
        for (size_t i = 0; i < cases.size(); ++i)
        {
            const Figures f = Summarise(times[i]);
            if (f.low < 0.0)
            {
                std::printf("  %-48s never presented a frame\n", cases[i].name.c_str());
                continue;
            }
            std::printf("  %-48s %.3f (%.3f .. %.3f)  x%.2f of the empty level\n", cases[i].name.c_str(),
                        f.median, f.low, f.high, f.median / floor.median);
        }
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
    return 0;
}
