/*
 * Plays one level with the bot, renders its sound offline and measures the result. RenderLevel
 * drives the work: it sets up a Workspace and a headless engine, PlayAndRender steps the engine
 * and calls RenderBusses after each frame, and Measure sums the collected stems into the stereo
 * mix and its figures. CheckFigures and FiguresTable work on those figures alone, WriteWav on the
 * samples. A render changes the process's working directory, the global launch flags and the
 * shared engine state, so two renders cannot run side by side in one process.
 */
#include "mix/LevelMix.h"

#include "app/Engine.h"
#include "app/EngineState.h"
#include "app/LaunchOptions.h"
#include "audio/AudioComponent.h"
#include "audio/SoundSys.h"
#include "core/Globals.h"
#include "platform/Clock.h"
#include "play/PlayerBot.h"
#include "resources/AudioResource.h"
#include "scripts/GameLogic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sndfile.h>
#include <unistd.h>

namespace mix
{
namespace
{
namespace fs = std::filesystem;

constexpr int kWindowFrames = kRate / 20;  // 50 ms
// As power this is a mean square of 0.0001, an RMS amplitude of 0.01.
constexpr float kAudibleEffectDb = -40.0f; // an effects window quieter than this is silence
constexpr double kEnterSeconds = 10.0;     // the level select's fade takes 2 s

// Turns a mean square (`power`) or an amplitude into dB. The floor keeps log10 away from zero:
// silence reads -200 dB as power and -400 dB as a peak. An amplitude of 0.5 gives about -6 dB, and
// so does its square, 0.25, as power.
float Db(double meanSquareOrPeak, bool power)
{
    const double floor = 1e-20;
    return static_cast<float>((power ? 10.0 : 20.0) * std::log10(std::max(meanSquareOrPeak, floor)));
}

// A copy of the Assets tree to play in, so that nothing the engine writes back reaches the
// original; the process works in it while the object lives. `error` says why it could not be
// made.
class Workspace
{
public:
    explicit Workspace(const fs::path& assets, std::string& error) : m_previous(fs::current_path())
    {
        static int counter = 0;
        std::error_code failed;
        const fs::path base = fs::temp_directory_path(failed);
        // create_directory returns false without an error when the directory already exists, so
        // the loop tries the next number; a real error ends it.
        do
            m_root = base / ("ravelin-mix-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        while (!failed && !fs::create_directory(m_root, failed) && !failed);
        if (!failed && !fs::is_directory(assets / "Configurations", failed))
            error = "no Assets tree at " + assets.string();
        else if (!failed)
            fs::copy(fs::absolute(assets), m_root / "Assets", fs::copy_options::recursive, failed);
        // The working directory changes only after the copy, so a relative `assets` is still
        // resolved against the caller's directory.
        if (!failed)
            fs::current_path(m_root, failed);
        // A missing tree already has its own message, which is kept.
        if (failed && error.empty())
            error = "cannot copy " + assets.string() + " to play in: " + failed.message();
    }
    // Leaves the directory before deleting it. Errors are dropped because a destructor must not
    // throw; a failed removal leaves the copy behind.
    ~Workspace()
    {
        std::error_code ignored;
        fs::current_path(m_previous, ignored);
        fs::remove_all(m_root, ignored);
    }
    // A second object would delete the same directory and restore the working directory again.
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

private:
    fs::path m_root, m_previous;
};

// Just the folder directly around the file counts: Audio/Music/a.ogg is Music, but
// Audio/Music/x/a.ogg falls to Effects, as does a null sound.
Bus BusOf(const AudioResource* sound)
{
    const std::string folder = sound ? fs::path(sound->m_path).parent_path().filename().string() : "";
    if (folder == "Music")
        return Bus::Music;
    if (folder == "Ambience")
        return Bus::Ambience;
    return Bus::Effects;
}

struct Voice
{
    sound::Channel channel;
    Bus bus;
};

// Every channel that is heard now, with the bus of its sound.
std::vector<Voice> Voices()
{
    std::vector<Voice> voices;
    for (const auto& entry : SoundSys::Instance()->m_audioComponents)
    {
        const AudioComponent& audio = *entry.second;
        // Channel i is matched with sound i of the same component; a channel past the end of the
        // sounds goes to Effects.
        for (size_t i = 0; i < audio.m_channels.size(); ++i)
        {
            const SoundChannel& record = *audio.m_channels[i];
            // Paused channels are left out because RenderBusses unpauses whatever it gets from
            // here, and would otherwise start sounds the game has paused.
            if (record.IsPlaying() && !record.IsPaused())
                voices.push_back(
                    {record.channel, BusOf(i < audio.m_sounds.size() ? audio.m_sounds[i].get() : nullptr)});
        }
    }
    return voices;
}

using Stems = std::array<std::vector<float>, size_t(Bus::Count)>;

// Renders `frames` frames of each bus in turn, the channels of the others paused meanwhile,
// so every channel moves on once. False when something is heard with every known channel
// paused: a play the busses would count more than once.
bool RenderBusses(sound::System& system, int frames, Stems* stems)
{
    std::vector<Voice> voices = Voices();
    std::vector<float> block(size_t(frames) * 2);
    // Switches the voices of the other busses. Bus -1 matches no voice, so it switches them all.
    const auto pauseAllBut = [&](int bus, bool paused)
    {
        for (Voice& voice : voices)
            if (int(voice.bus) != bus)
                voice.channel.setPaused(paused);
    };
    for (int bus = 0; bus < int(Bus::Count); ++bus)
    {
        pauseAllBut(bus, true);
        system.render(block.data(), frames);
        pauseAllBut(bus, false);
        // Without stems the busses are still rendered, so the channels keep time with the game
        // while the sound is dropped. With stems, each bus grows by the same number of samples,
        // which lets Measure use one index for all.
        if (stems)
            (*stems)[size_t(bus)].insert((*stems)[size_t(bus)].end(), block.begin(), block.end());
    }
    pauseAllBut(-1, true);
    system.render(block.data(), frames);
    pauseAllBut(-1, false);
    return std::all_of(block.begin(), block.end(), [](float x) { return x == 0.0f; });
}

// The headless engine's sound moved to the offline output before any sound is made, so
// that time passes for the channels only when the mix is rendered.
sound::System* UseOfflineOutput()
{
    SoundSys* sounds = SoundSys::Instance();
    sound::System* system = sounds->m_system.get();
    if (!sounds->m_ready || !system)
        return nullptr;
    // The system is released first so that the output can be chosen before init runs again with
    // the same channel limit. A null return makes RenderLevel report an error.
    system->release();
    if (system->setOutput(sound::OutputType::Offline) != sound::Result::Ok ||
        system->init(sounds->m_maxChannels, sound::kInitDecodeInBackground) != sound::Result::Ok)
        return nullptr;
    return system;
}

// Expects stems of equal length, interleaved left and right. Levels are taken from the unclipped
// sum; the clamp affects just the stored sample. With music 0.7, ambience 0.2 and effects 0.3 the
// sum is 1.2: it counts as clipped, raises the peak to about 1.6 dB and is stored as 1.0.
Figures Measure(const Stems& stems, std::vector<float>& mix)
{
    Figures figures;
    const size_t samples = stems[0].size();
    mix.assign(samples, 0.0f);
    double sum = 0, music = 0, effects = 0, musicUnderEffects = 0;
    float peak = 0;
    for (size_t w = 0; w < samples; w += size_t(kWindowFrames) * 2)
    {
        // The last window may be shorter than 2400 frames, so the mean below divides by its real
        // length.
        const size_t end = std::min(samples, w + size_t(kWindowFrames) * 2);
        double windowMusic = 0, windowEffects = 0;
        for (size_t i = w; i < end; ++i)
        {
            const float m = stems[size_t(Bus::Music)][i], e = stems[size_t(Bus::Effects)][i];
            const float x = m + stems[size_t(Bus::Ambience)][i] + e;
            peak = std::max(peak, std::fabs(x));
            figures.clippedSamples += std::fabs(x) > 1.0f;
            mix[i] = std::clamp(x, -1.0f, 1.0f);
            sum += double(x) * x;
            windowMusic += double(m) * m;
            windowEffects += double(e) * e;
        }
        music += windowMusic;
        // Music is summed here over the same windows as the effects, so passages without effects
        // do not weigh on the comparison.
        if (Db(windowEffects / double(end - w), true) > kAudibleEffectDb)
        {
            ++figures.effectWindows;
            effects += windowEffects;
            musicUnderEffects += windowMusic;
        }
    }
    // At least 1, so that empty stems give -200 dB instead of a division by zero.
    const double count = double(std::max<size_t>(samples, 1));
    figures.seconds = double(samples / 2) / kRate;
    figures.peakDb = Db(peak, false);
    figures.rmsDb = Db(sum / count, true);
    // Both sums cover the same samples, so their ratio needs no division by a count: effects with
    // four times the energy of the music stand about 6 dB over it.
    figures.musicDb = Db(music / count, true);
    figures.effectsOverMusicDb =
        figures.effectWindows ? Db(effects, true) - Db(musicUnderEffects, true) : 0.0f;
    return figures;
}

// Enters `level` as the level select does and lets the bot play it for `seconds` from its load
// or until the next level loads, rendering each frame's sound into `stems`. An error message,
// or empty.
std::string PlayAndRender(Engine& engine, sound::System& system, const std::string& level, double seconds,
                          Stems& stems)
{
    GameLogic::Instance()->ChangeLevel(level);
    play::PlayerBot bot;
    const long wanted = std::lround(seconds / play::kFrameSeconds);
    // Entering the level gets 1000 extra frames: for 60 seconds, 6000 frames are wanted and the
    // loop gives up after 7000.
    const long giveUp = wanted + std::lround(kEnterSeconds / play::kFrameSeconds);
    // 0.01 s at 48000 Hz is 480 sample frames, so sound and game advance by the same time.
    const int framesPerFrame = int(std::lround(play::kFrameSeconds * kRate));
    long played = 0;
    for (long frame = 1; frame <= giveUp && played < wanted; ++frame)
    {
        // The input is posted before the frame runs, as PlayerBot::Input expects.
        play::PostInput(bot.Input(uint64_t(frame)));
        engine.RunFrame();
        // The level loaded, not only asked for: the name changes when the fade-out starts.
        const bool here = fs::path(GameLogic::Instance()->GetLevelPath()).filename() == level;
        if (!here && played > 0)
            break; // the next level has loaded
        if (!RenderBusses(system, framesPerFrame, here ? &stems : nullptr))
            return "a sound plays that no audio component holds";
        // Counts frames spent in the level only, so the fade before it does not shorten the
        // recording.
        played += here;
    }
    return played > 0 ? "" : "the level " + level + " was not entered";
}

// One decimal, padded on the left to at least `width`; a width of 0 adds no padding.
std::string Fixed(double value, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%*.1f", width, value);
    return text;
}
} // namespace

bool RenderLevel(const fs::path& assets, const std::string& level, double seconds, Render& render,
                 std::string& error)
{
    render = Render{};
    error.clear();
    // Declared before the engine and so destroyed after it: the copy outlives everything that may
    // write into it.
    Workspace workspace(assets, error);
    if (!error.empty())
        return false;
    ResetEngineState();
    g_launchOptions.headless = true;
    g_headless = true;
    platform::UseVirtualClock(play::kFrameSeconds);
    // The output is switched before the engine is built and initialised; without it the engine is
    // never initialised.
    sound::System* system = UseOfflineOutput();
    auto engine = std::make_unique<Engine>();
    if (system)
        engine->Initialize();
    const std::string missing = play::MissingScripts(play::GameScripts());
    if (!system)
        error = "the sound system could not be started on the offline output";
    else if (engine->StartupFailed())
        error = engine->StartupError();
    else if (!missing.empty())
        error = "the game's scripts are not all in this build:" + missing;
    else
    {
        Stems stems;
        error = PlayAndRender(*engine, *system, level, seconds, stems);
        // Measured even when the playing failed, so `render` then holds the part heard so far
        // although the function returns false.
        render.figures = Measure(stems, render.stereo);
        render.figures.level = level;
    }
    // The engine goes before the state is reset, and both before the workspace is removed.
    engine.reset();
    ResetEngineState();
    return error.empty();
}

bool WriteWav(const fs::path& file, const std::vector<float>& stereo, std::string& error)
{
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (!out)
    {
        // With a null handle sf_strerror describes the last failed open.
        error = "cannot write " + file.string() + ": " + sf_strerror(nullptr);
        return false;
    }
    // libsndfile counts frames, not samples: 96000 floats are 48000 frames, one second.
    const sf_count_t frames = sf_count_t(stereo.size() / 2);
    const bool ok = sf_writef_float(out, stereo.data(), frames) == frames;
    sf_close(out);
    if (!ok)
        error = "cannot write all of " + file.string();
    return ok;
}

// The bounds themselves are allowed: a peak of -0.5 dB passes, -0.4 dB does not. The spread is
// judged once over all levels, so RMS values of -18 and -22 dB, 4 dB apart, add one message.
std::vector<std::string> CheckFigures(const std::vector<Figures>& levels)
{
    std::vector<std::string> broken;
    float loudest = -200, quietest = 0;
    for (const Figures& f : levels)
    {
        if (f.peakDb > kMaxPeakDb)
            broken.push_back(f.level + ": peak " + Fixed(f.peakDb, 0) + " dB is over " +
                             Fixed(kMaxPeakDb, 0) + " dB (" + std::to_string(f.clippedSamples) +
                             " samples clip)");
        // Tested first because effectsOverMusicDb is just 0 when no window had effects.
        if (f.effectWindows == 0)
            broken.push_back(f.level + ": no effect sounded");
        else if (f.effectsOverMusicDb < kMinEffectsOverMusicDb)
            broken.push_back(f.level + ": effects stand " + Fixed(f.effectsOverMusicDb, 0) +
                             " dB over the music, less than " + Fixed(kMinEffectsOverMusicDb, 0));
        loudest = std::max(loudest, f.rmsDb);
        quietest = std::min(quietest, f.rmsDb);
    }
    if (!levels.empty() && loudest - quietest > kMaxLoudnessSpreadDb)
        broken.push_back("the levels' loudness spans " + Fixed(loudest - quietest, 0) + " dB, more than " +
                         Fixed(kMaxLoudnessSpreadDb, 0));
    return broken;
}

std::string FiguresTable(const std::vector<Figures>& levels)
{
    // At least 18, so `width - 5` for the heading cannot wrap, and one more than the longest name,
    // so a space always follows it.
    size_t width = 18;
    for (const Figures& f : levels)
        width = std::max(width, f.level.size() + 1);
    std::string table = std::string("level").append(width - 5, ' ') +
                        "seconds  peak dB   RMS dB  music dB  effects over music dB\n";
    // The widths 7, 9, 9, 10 and 23 are those of the headings above with their leading spaces.
    for (const Figures& f : levels)
        table += f.level + std::string(width - f.level.size(), ' ') + Fixed(f.seconds, 7) +
                 Fixed(f.peakDb, 9) + Fixed(f.rmsDb, 9) + Fixed(f.musicDb, 10) +
                 Fixed(f.effectsOverMusicDb, 23) + "\n";
    return table;
}
} // namespace mix
