#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The mix a player hears: a playable level played by the player bot, its sounds rendered
// offline through the engine's own mixer, and the figures a sound designer checks on it.
namespace mix
{
inline constexpr int kRate = 48000; // the mixer's output rate

// Where a sound plays in the mix, by the folder its file is in.
enum class Bus
{
    Music,    // Audio/Music: the songs
    Ambience, // Audio/Ambience: the day, the weather and its one-shots
    Effects,  // everything else: what the player and the world do
    Count
};

// The bounds the figures of every level keep.
inline constexpr float kMaxPeakDb = -0.5f;            // headroom under full scale: nothing clips
inline constexpr float kMinEffectsOverMusicDb = 6.0f; // effects stand clear of the music
inline constexpr float kMaxLoudnessSpreadDb = 3.0f;   // between the loudest and the quietest level

struct Figures
{
    std::string level;
    double seconds = 0;           // rendered (the bot may leave a level sooner than asked)
    float peakDb = -200;          // loudest sample of the mix, dB of full scale
    float rmsDb = -200;           // loudness of the whole mix
    float musicDb = -200;         // loudness of the music bus
    float effectsOverMusicDb = 0; // effects against the music in the windows where effects sound
    int effectWindows = 0;        // those windows
    long clippedSamples = 0;      // samples of the sum beyond full scale
};

struct Render
{
    std::vector<float> stereo; // the mix, interleaved, clipped to [-1, 1] as the device would
    Figures figures;
};

// Plays `level` (a file name of Assets/Data/Levels) with the bot on a copy of the Assets tree
// at `assets`, from its start for `seconds` or until it is left, and renders its sound. False
// with `error` set when the engine cannot start, the level cannot be entered, or a sound plays
// that no audio component holds.
bool RenderLevel(const std::filesystem::path& assets, const std::string& level, double seconds,
                 Render& render, std::string& error);

// Writes interleaved stereo samples as a 16-bit WAV file.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& stereo, std::string& error);

// One message for every bound a level, or the set of levels, breaks; empty when all hold.
std::vector<std::string> CheckFigures(const std::vector<Figures>& levels);

// The figures as the table the tool prints.
std::string FiguresTable(const std::vector<Figures>& levels);
} // namespace mix
