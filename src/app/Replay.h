#pragma once

// Top floor (app): included by main, the app folder and tests, never by the folders below.
//
// Recording a play as it happens and playing it back exactly. A replay file is an input
// script (the --input format) with a header of "# key value" comment lines, one
// "N time TICKS" line a frame (the frame's length in clock ticks, as the frame timer measured
// it) and "N digest HEX" lines (the world's StateDigest after frame N). Played back on those
// ticks, with the same time seeds, the same events reach the same frames, so every position
// comes out bit for bit the same, and each digest line checks that it did.

#include "app/WinSys.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace replay
{
constexpr const char* kFormatLine = "# Tolvara replay 1";
// How many plays the player's replay folder keeps, and how much they may take in all.
constexpr size_t kKeptPlays = 10;
constexpr uintmax_t kKeptBytes = 64u * 1024 * 1024;

// Writes the play to its file as it goes, flushed at least once a second, so a crash or a
// kill keeps all but the last moment.
class Recorder : public WinSys::InputTap
{
public:
    ~Recorder() override;
    // Creates the file and writes the header; false with `error` set when it cannot.
    bool Open(const std::string& path, const std::string& startLevel, int64_t frequency, unsigned seed,
              std::string& error);
    // The frame about to run lasts `ticks`.
    void BeginFrame(uint64_t frame, int64_t ticks);
    // After the frame's systems ran: the world's digest now and then, and the flush.
    void EndFrame(uint64_t frame);
    void LevelLoaded(const std::string& path);
    // Writes the final digest and closes the file.
    void Finish(uint64_t lastFrame);

    bool Live(const platform::WindowMessage& message) override;
    void Scripted(const platform::WindowMessage& message) override;

private:
    void Line(const std::string& text);

    std::FILE* m_file = nullptr;
    std::string m_path;
    uint64_t m_frame = 0;
    std::chrono::steady_clock::time_point m_lastFlush;
};

// The keys of the game's actions as a header value, and back (the defaults for an empty one).
std::string KeyBindingsText();
void ApplyKeyBindingsText(const std::string& text);

struct Header
{
    std::string version;
    std::string startLevel;
    int64_t frequency = 0;
    unsigned seed = 0;
    std::vector<std::pair<std::string, std::string>> levels; // path, content hash
    // The keys of the game's actions the play had ("jump=W ..."; platform/KeyBindings.h):
    // the same physical keys must stand for the same actions again.
    std::string keys;
};

// Plays a recording back: its ticks for each frame, its events through the window system's
// input script, and its digests checked as the frames end. Live input is ignored meanwhile,
// but for closing the window.
class Player : public WinSys::InputTap
{
public:
    // Reads the file and says, before play starts, when it was recorded by another version
    // or its levels have changed since; false (reported) when it cannot be read.
    bool Load(const std::string& path);
    const Header& GetHeader() const { return m_header; }
    // The last frame the recording holds a time for; the replay ends after it.
    uint64_t LastFrame() const { return m_times.empty() ? 0 : m_times.back().frame; }
    // Hands the events to the window system's input script.
    void Start(WinSys& window);
    // Ticks of the frame about to run (0 for a frame the recording has no time for).
    int64_t FrameTicks(uint64_t frame);
    // Compares the digest the recording wrote after this frame, if it wrote one.
    void EndFrame(uint64_t frame);
    // Says how the digests compared; false when any differed.
    bool Finish() const;

    bool Live(const platform::WindowMessage& message) override;
    void Scripted(const platform::WindowMessage&) override {}

private:
    Header m_header;
    std::string m_path;
    platform::InputScriptParse m_script;
    std::vector<platform::ScriptedFrameTime> m_times;
    std::vector<platform::ScriptedDigest> m_digests;
    size_t m_nextTime = 0;
    size_t m_nextDigest = 0;
    size_t m_checked = 0;
    uint64_t m_firstDifference = 0;
};

// Reads the header lines of a replay's text.
Header ReadHeader(const std::string& text);
// A 64-bit FNV-1a hash of the file, as 16 hexadecimal digits; empty when it cannot be read.
std::string FileHash(const std::string& path);
// Where a play is recorded when no --record names a file: a new file in the player's replay
// folder (the oldest plays removed to keep the folder in bounds); empty when there is no
// such folder.
std::string DefaultRecordingPath();
// Keeps the newest `keep` files of the folder, and no more than `bytes` of them in all.
void PruneRecordings(const std::string& folder, size_t keep, uintmax_t bytes);
} // namespace replay
