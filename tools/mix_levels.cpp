// Plays the first seconds of every playable level with the player bot, renders what the
// player hears through the engine's mixer to OUT_DIR/<level>.wav and prints each level's
// peak, loudness and the effects' level over the music. Run from the folder that holds Assets/.
//   mix_levels OUT_DIR [--seconds S] [--level FILE]...
// --seconds: how much of each level (default 150); --level: this level (a file name of
// Assets/Data/Levels, such as "Main Menu.xml") in place of the playable ones, and the bounds
// are then not checked. The exit status is 1 when a level breaks a bound of the mix (the
// lines say which).
#include "game/GameScripts.h"
#include "mix/LevelMix.h"
#include "play/PlayerBot.h"

#include <cstdlib>
#include <iostream>

namespace
{
int Usage()
{
    std::cerr << "usage: mix_levels OUT_DIR [--seconds S] [--level FILE]...\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    InstallGameScripts(); // the levels are played as the game plays them
    std::filesystem::path out;
    double seconds = 150.0;
    std::vector<std::string> chosen;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
        {
            char* end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(seconds > 0.0 && seconds <= 3600.0))
                return Usage();
        }
        else if (arg == "--level" && i + 1 < argc)
            chosen.push_back(argv[++i]);
        else if (out.empty() && arg.rfind("-", 0) != 0)
            out = arg;
        else
            return Usage();
    }
    if (out.empty())
        return Usage();
    std::error_code made;
    std::filesystem::create_directories(out, made);
    const bool checked = chosen.empty(); // the playable levels, measured against the bounds
    if (checked)
        for (const auto& [level, route] : play::Routes())
            chosen.push_back(level);
    std::vector<mix::Figures> levels;
    for (const std::string& level : chosen)
    {
        mix::Render render;
        std::string error;
        const std::filesystem::path wav = out / (std::filesystem::path(level).stem().string() + ".wav");
        if (!mix::RenderLevel("Assets", level, seconds, render, error) ||
            !mix::WriteWav(wav, render.stereo, error))
        {
            std::cerr << "mix_levels: " << level << ": " << error << "\n";
            return 1;
        }
        levels.push_back(render.figures);
    }
    std::cout << mix::FiguresTable(levels);
    if (!checked)
        return 0;
    const std::vector<std::string> broken = mix::CheckFigures(levels);
    for (const std::string& line : broken)
        std::cout << "out of bounds: " << line << "\n";
    if (broken.empty())
        std::cout << "every level within bounds\n";
    return broken.empty() ? 0 : 1;
}
