#pragma once

#include "platform/WindowMessage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
// Scripted input for automated play: one event a line, stamped with the frame (1 is
// the first) in whose message pump it arrives. The format is in docs/INPUT.md.
struct ScriptedEvent
{
    uint64_t frame = 0;
    int line = 0;
    WindowMessage message;
};

// A frame's length in clock ticks ("N time TICKS"), as a recording measured it.
struct ScriptedFrameTime
{
    uint64_t frame = 0;
    int64_t ticks = 0;
};

// The state digest a recording wrote after a frame ("N digest HEX").
struct ScriptedDigest
{
    uint64_t frame = 0;
    std::string digest;
};

struct InputScriptParse
{
    std::vector<ScriptedEvent> events;         // in frame order; lines of one frame keep their order
    std::vector<ScriptedFrameTime> frameTimes; // in frame order
    std::vector<ScriptedDigest> digests;       // in frame order
    std::vector<std::string> errors;           // "line N: what is wrong"; those lines are skipped
};

// Reads a script from text. Never fails: whatever cannot be read is an error line.
InputScriptParse ParseInputScript(std::string_view text);
// The line (without its end) that reads back as `message` at `frame`; empty for a message
// a script cannot express (a proposed sizing, dropped files, the quit message).
std::string FormatScriptedEvent(uint64_t frame, const WindowMessage& message);

// Hands a parsed script's events to the message queue frame by frame.
class InputScript
{
public:
    // Reads and parses the file, reporting each malformed line on standard error;
    // false (and reported) when the file cannot be read.
    bool Load(const std::string& path);
    // Takes the events of a script parsed from `path`, reporting its malformed lines.
    void Take(const std::string& path, InputScriptParse parse);
    // Reads a file of at most the size a script may have; false with `refusal` set otherwise.
    static bool ReadFile(const std::string& path, std::string& text, std::string& refusal);
    void SetEvents(std::vector<ScriptedEvent> events);
    // Posts every event stamped with `frame` or earlier that was not posted yet.
    void PostFrame(uint64_t frame);
    bool Finished() const { return m_next >= m_events.size(); }

private:
    std::vector<ScriptedEvent> m_events;
    size_t m_next = 0;
};
} // namespace platform
