/*
 * Writes a play to a text file as it runs and later feeds that text back, frame by frame,
 * comparing the world on the way. Recorder puts down a header, then a time line as a frame begins,
 * event lines as messages arrive and, at intervals, a digest line as a frame ends. Player loads
 * the whole text at once, splits it into header, times, digests and events, and walks times and
 * digests with two cursors that move only forward, so frames must be asked for in rising order.
 * Both are input taps: their Live answer decides whether a live message gets through.
 */
#include "app/Replay.h"

#include "platform/KeyBindings.h"
#include "platform/VirtualKeys.h"

#include "app/StateDigest.h"
#include "core/BasePath.h"
#include "core/Log.h"
#include "core/UserPaths.h"
#include "core/Version.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace replay
{
namespace
{
namespace fs = std::filesystem;

// A digest every this many frames keeps a killed recording checkable up to near its end.
constexpr uint64_t kDigestEvery = 60;
constexpr auto kFlushEvery = std::chrono::seconds(1);
constexpr const char* kExtension = ".replay";

// Padded with zeros to 16 digits, so equal values are equal as text: 255 gives 00000000000000ff.
// The 17th byte holds the terminator.
std::string Hex64(uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}
} // namespace

// Closes a recording that never reached Finish, which then has no final digest. Finish clears the
// pointer, so the file is not closed twice.
Recorder::~Recorder()
{
    if (m_file)
        std::fclose(m_file);
}

bool Recorder::Open(const std::string& path, const std::string& startLevel, int64_t frequency, unsigned seed,
                    std::string& error)
{
    // A failure here needs no report of its own: the file cannot be opened either then, and that
    // is reported below.
    std::error_code ignored;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ignored);
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
    {
        error = "the file cannot be created";
        return false;
    }
    m_path = path;
    // This line starts with "# " too, but its first word matches no key in ReadHeader, so it is
    // passed over there.
    Line(kFormatLine);
    Line(std::string("# version ") + kTolvaraVersion);
    Line("# start-level " + startLevel);
    Line("# frequency " + std::to_string(frequency));
    Line("# seed " + std::to_string(seed));
    Line("# keys " + KeyBindingsText());
    // Puts the header on disk at once, so even a play killed within its first second leaves a file
    // that tells its level, seed and keys.
    std::fflush(m_file);
    m_lastFlush = std::chrono::steady_clock::now();
    return true;
}

void Recorder::Line(const std::string& text)
{
    // Without an open file lines are dropped silently, so the frame calls do no harm before Open
    // or after Finish.
    if (!m_file)
        return;
    std::fputs(text.c_str(), m_file);
    std::fputc('\n', m_file);
}

void Recorder::BeginFrame(uint64_t frame, int64_t ticks)
{
    // Kept for the events tapped later in this frame, which are written under its number.
    m_frame = frame;
    Line(std::to_string(frame) + " time " + std::to_string(ticks));
}

void Recorder::EndFrame(uint64_t frame)
{
    if (frame % kDigestEvery == 0)
        Line(std::to_string(frame) + " digest " + StateDigestText());
    const auto now = std::chrono::steady_clock::now();
    if (m_file && now - m_lastFlush >= kFlushEvery)
    {
        std::fflush(m_file);
        m_lastFlush = now;
    }
}

void Recorder::LevelLoaded(const std::string& path)
{
    // Below the base path, the path as a player's other checkout or install would name it.
    std::string named = path;
    const std::string base = BasePath();
    if (!base.empty() && named.starts_with(base))
        named.erase(0, base.size());
    // The hash comes first because it holds no space: ReadHeader can then split at the first
    // space, and a path with spaces stays whole.
    Line("# level " + FileHash(path) + " " + named);
}

void Recorder::Finish(uint64_t lastFrame)
{
    if (!m_file)
        return;
    // Adds the closing digest unless EndFrame has already written it: a play ending at frame 120
    // has one, a play ending at 130 gets one here. Frame 0 gets none.
    if (lastFrame > 0 && lastFrame % kDigestEvery != 0)
        Line(std::to_string(lastFrame) + " digest " + StateDigestText());
    std::fclose(m_file);
    m_file = nullptr;
    Log("Replay: the play was recorded in '" + m_path + "'");
}

// A live message is written like a scripted one, and true lets it go on to the game.
bool Recorder::Live(const platform::WindowMessage& message)
{
    Scripted(message);
    return true;
}

void Recorder::Scripted(const platform::WindowMessage& message)
{
    // A message that has no form in the script format comes back as empty text and is left out.
    const std::string line = platform::FormatScriptedEvent(m_frame, message);
    if (!line.empty())
        Line(line);
}

// Looks at every line of the text, not just the top, because level lines are written whenever a
// level loads. For a repeated key the last value wins, while levels add up in file order.
Header ReadHeader(const std::string& text)
{
    Header header;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        // Accepts files whose lines end in a carriage return and a line feed.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.starts_with("# "))
            continue;
        std::istringstream words(line.substr(2));
        std::string key;
        words >> key;
        std::string rest;
        // Takes the whole remainder after the gap, so values with inner spaces, such as the key
        // list or a level path, are not cut at the first word.
        std::getline(words >> std::ws, rest);
        if (key == "version")
            header.version = rest;
        else if (key == "start-level")
            header.startLevel = rest;
        else if (key == "frequency")
            header.frequency = std::strtoll(rest.c_str(), nullptr, 10);
        else if (key == "seed")
            header.seed = static_cast<unsigned>(std::strtoul(rest.c_str(), nullptr, 10));
        else if (key == "keys")
            header.keys = rest;
        else if (key == "level")
        {
            const size_t space = rest.find(' ');
            if (space != std::string::npos)
                header.levels.emplace_back(rest.substr(space + 1), rest.substr(0, space));
        }
    }
    return header;
}

// Builds one "name=key" word for each action, parted by single spaces, which ApplyKeyBindingsText
// takes apart again at the spaces and the equals sign.
std::string KeyBindingsText()
{
    std::string text;
    for (size_t i = 0; i < platform::kGameKeyCount; ++i)
    {
        const int key = platform::BoundKey(static_cast<platform::GameKey>(i));
        text += std::string(i ? " " : "") + platform::GameKeys()[i].name + "=" +
                (key ? platform::VirtualKeyName(key) : std::string("none"));
    }
    return text;
}

void ApplyKeyBindingsText(const std::string& text)
{
    // A recording without the line had the keys' defaults.
    platform::ResetKeyBindings();
    std::istringstream words(text);
    std::string word;
    while (words >> word)
    {
        const size_t equals = word.find('=');
        // Words without an equals sign are skipped, and a name that matches no action has no
        // effect below.
        if (equals == std::string::npos)
            continue;
        const std::string name = word.substr(0, equals);
        const std::string key = word.substr(equals + 1);
        for (size_t i = 0; i < platform::kGameKeyCount; ++i)
            if (name == platform::GameKeys()[i].name && key != "none")
                platform::BindKey(static_cast<platform::GameKey>(i), platform::VirtualKeyFromName(key));
    }
}

std::string FileHash(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    uint64_t hash = 0xcbf29ce484222325ull;
    char buffer[4096];
    // The last block is usually short: read then reports failure, but gcount still tells how many
    // bytes came. A file of 5000 bytes is hashed as 4096 and then 904; the next read gives 0 and
    // ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    {
        for (std::streamsize i = 0; i < in.gcount(); ++i)
        {
            // Unsigned, since a negative char would be widened with its sign and flip the upper
            // bits of the hash as well.
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= 0x100000001b3ull;
        }
    }
    return Hex64(hash);
}

bool Player::Load(const std::string& path)
{
    std::string text;
    std::string refusal;
    if (!platform::InputScript::ReadFile(path, text, refusal))
    {
        LogError("Replay '" + path + "' could not be read (" + refusal + ")");
        return false;
    }
    m_path = path;
    m_header = ReadHeader(text);
    m_script = platform::ParseInputScript(text);
    // Times and digests are moved out for the cursors; the events stay in m_script until Start
    // hands them over.
    m_times = std::move(m_script.frameTimes);
    m_digests = std::move(m_script.digests);
    if (m_header.frequency <= 0 || m_times.empty())
    {
        LogError("Replay '" + path + "' holds no frame times or no clock frequency: it is not a recording");
        return false;
    }
    // A different version or a changed level is only reported and the replay goes on; the digests
    // show whether it matters. A level that cannot be read has an empty hash and so counts as
    // changed.
    if (m_header.version != kTolvaraVersion)
        LogError("Replay '" + path + "' was recorded by version " +
                 (m_header.version.empty() ? std::string("(unknown)") : m_header.version) + ", this is " +
                 kTolvaraVersion + ": it may play differently");
    for (const auto& [level, hash] : m_header.levels)
        if (FileHash(level) != hash)
            LogError("Replay '" + path + "': the level '" + level +
                     "' has changed since the recording: the replay may play differently");
    return true;
}

// To be called once after a successful Load: the script is moved out, so a second call would have
// no valid events to hand over.
void Player::Start(WinSys& window)
{
    ApplyKeyBindingsText(m_header.keys);
    window.Script().Take(m_path, std::move(m_script));
}

// The cursor stops at the first time not before `frame`. With times for frames 1, 2 and 4, asking
// for 3 gives 0 and leaves the cursor on 4, ready for the next call. Asking twice for the same
// frame gives the same ticks.
int64_t Player::FrameTicks(uint64_t frame)
{
    while (m_nextTime < m_times.size() && m_times[m_nextTime].frame < frame)
        ++m_nextTime;
    if (m_nextTime < m_times.size() && m_times[m_nextTime].frame == frame)
        return m_times[m_nextTime].ticks;
    return 0;
}

void Player::EndFrame(uint64_t frame)
{
    while (m_nextDigest < m_digests.size() && m_digests[m_nextDigest].frame <= frame)
    {
        const platform::ScriptedDigest& recorded = m_digests[m_nextDigest++];
        // Digests of frames that were passed without a check are dropped, since the world has
        // moved on from them.
        if (recorded.frame != frame)
            continue;
        ++m_checked;
        const std::string now = StateDigestText();
        // Only the first difference is reported, because later ones mostly follow from it. The
        // value 0 stands for no difference so far.
        if (now != recorded.digest && m_firstDifference == 0)
        {
            m_firstDifference = frame;
            LogError("Replay: the world differs from the recording after frame " + std::to_string(frame) +
                     " (digest " + now + ", recorded " + recorded.digest + ")");
        }
    }
}

bool Player::Finish() const
{
    if (m_firstDifference != 0)
    {
        LogError("Replay: " + std::to_string(m_checked) +
                 " digests checked, the first difference after frame " + std::to_string(m_firstDifference));
        return false;
    }
    // Asked for by the one who replays, so said whether verbose or not.
    std::printf("Replay: %zu digests checked, all as recorded\n", m_checked);
    return true;
}

// Lets only the closing of the window through; other live input would add events the recorded play
// did not have.
bool Player::Live(const platform::WindowMessage& message)
{
    return message.kind == platform::MessageKind::Destroy;
}

std::string DefaultRecordingPath()
{
    const std::string data = UserDataDir();
    if (data.empty())
        return {};
    const std::string folder = data + "replays";
    // Makes room for the play about to start: nine old files stay, and the new one is the tenth.
    PruneRecordings(folder, kKeptPlays - 1, kKeptBytes);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "play-%Y%m%d-%H%M%S", &local);
    std::string path = folder + "/" + name + kExtension;
    // A second play started within the same second gets "-2" before the extension, the next one
    // "-3", so no recording is overwritten. The folder itself is created by Recorder::Open.
    for (int n = 2; fs::exists(path); ++n)
        path = folder + "/" + name + "-" + std::to_string(n) + kExtension;
    return path;
}

void PruneRecordings(const std::string& folder, size_t keep, uintmax_t bytes)
{
    std::error_code error;
    std::vector<fs::directory_entry> plays;
    // With the error argument a missing folder gives an empty loop instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == kExtension)
            plays.push_back(entry);
    // Newest first: the names hold the time they were started.
    std::sort(plays.begin(), plays.end(), [](const auto& a, const auto& b) { return a.path() > b.path(); });
    uintmax_t total = 0;
    for (size_t i = 0; i < plays.size(); ++i)
    {
        // Removed files stay in the total, so once the limit is passed all older plays go as well.
        // With a limit of 64 MB and plays of 30, 30 and 10 MB, newest first, the totals are 30, 60
        // and 70, and the third is removed.
        total += plays[i].file_size(error);
        if (i >= keep || total > bytes)
            fs::remove(plays[i].path(), error);
    }
}
} // namespace replay
