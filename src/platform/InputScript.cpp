/*
 * Reads a text script of timed input, one entry per line, and replays its events as window
 * messages. ParseInputScript splits each line into words, has EventReader or the frame time and
 * digest readers interpret them, and sorts the results by frame. InputScript::Load reads a file,
 * and Take logs the malformed lines and keeps the events alone. PostFrame walks the sorted list
 * with m_next, so an event already posted is not posted again. FormatScriptedEvent goes the other
 * way and writes a message in the words EventReader accepts.
 */
#include "platform/InputScript.h"

#include "core/ConfigValues.h"
#include "core/Log.h"
#include "platform/Gamepad.h"
#include "platform/MessageQueue.h"
#include "platform/Unicode.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform
{
namespace
{
// Window coordinates and wheel deltas travel as signed 16-bit values.
constexpr long long kSmallest16 = -32768;
constexpr long long kLargest16 = 32767;
// Caps the log lines of one script; Take sums up the errors beyond it in a single line.
constexpr size_t kReportedErrors = 100;
constexpr uintmax_t kLargestScript = 64u * 1024 * 1024;

// The words are views into `line`, not copies, so the script text must outlive them. A run of
// spaces and tabs counts as one gap: "7  key down a " gives four words.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // Blanks at the end of a line leave `start` at its end, and no empty word may be stored
        // for them.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The size test comes first, because this std::equal would read past the end of a shorter `b`.
bool SameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// A word as it goes into a diagnostic: cut short, control bytes shown as '?', bytes
// that are not UTF-8 as \xNN.
std::string Quoted(std::string_view word)
{
    constexpr size_t kShown = 40;
    // Cutting by bytes can split a multi-byte character. The escape runs after the cut, so the
    // broken rest is shown as \xNN instead of reaching the log raw.
    std::string shown(word.substr(0, kShown));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return "'" + EscapeInvalidUtf8(shown) + (word.size() > kShown ? "...'" : "'");
}

// Reads one event line (without its frame number) into `message`; the error text otherwise.
class EventReader
{
public:
    // Keeps only a reference, so the word list must outlive the reader.
    explicit EventReader(const std::vector<std::string_view>& words) : m_words(words) {}

    // Word 0 is the frame number and word 1 the event's name. `message` is assigned in the last
    // step of a successful read, so a failed line leaves it untouched and fills `error` instead.
    bool Read(WindowMessage& message, std::string& error)
    {
        const std::string_view verb = Word(1);
        if (SameWord(verb, "key"))
            return ReadKey(message, error, MessageKind::KeyDown, MessageKind::KeyUp);
        if (SameWord(verb, "syskey"))
            return ReadKey(message, error, MessageKind::SysKeyDown, MessageKind::SysKeyUp);
        if (SameWord(verb, "char"))
            return ReadCharacter(message, error);
        if (SameWord(verb, "size"))
            return ReadSize(message, error);
        if (SameWord(verb, "mouse"))
            return ReadMouse(message, error);
        if (SameWord(verb, "button"))
            return ReadButton(message, error);
        if (SameWord(verb, "wheel"))
            return ReadWheel(message, error);
        if (SameWord(verb, "pad"))
            return ReadPad(message, error);
        if (SameWord(verb, "activate") || SameWord(verb, "deactivate"))
            return Exactly(2, error) && Set(message, WindowMessage::Activation(SameWord(verb, "activate")));
        if (SameWord(verb, "quit"))
            return Exactly(2, error) && Set(message, WindowMessage::Of(MessageKind::Destroy));
        error = verb.empty() ? "an event must follow the frame number" : "unknown event " + Quoted(verb);
        return false;
    }

private:
    // An index past the end gives an empty word, which lets ReadPad look at word 2 before the word
    // count is checked.
    std::string_view Word(size_t i) const { return i < m_words.size() ? m_words[i] : std::string_view(); }

    // Returns true so that it can close a chain of && checks.
    static bool Set(WindowMessage& message, WindowMessage value)
    {
        message = std::move(value);
        return true;
    }

    // `count` includes the frame number: "5 wheel 120" has 3 words. When there are too many,
    // Word(count) is the first surplus one and is named in the error.
    bool Exactly(size_t count, std::string& error) const
    {
        if (m_words.size() == count)
            return true;
        error = m_words.size() < count ? "too few words" : "unexpected " + Quoted(Word(count));
        return false;
    }

    // `down` is false both for 'up' and for a failure; the return value tells the two apart.
    bool UpOrDown(bool& down, std::string& error) const
    {
        down = SameWord(Word(2), "down");
        if (down || SameWord(Word(2), "up"))
            return true;
        error = "expected 'down' or 'up' after " + Quoted(Word(1)) + ", not " + Quoted(Word(2));
        return false;
    }

    bool Number16(size_t i, const char* what, int& out, std::string& error) const
    {
        long long value = 0;
        // The range is tested on the long long, so 40000 is refused here and the cast below cannot
        // change a value.
        if (!ParseDecimal(Word(i), value) || value < kSmallest16 || value > kLargest16)
        {
            error =
                std::string(what) + " must be a whole number from -32768 to 32767, not " + Quoted(Word(i));
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }

    bool ReadKey(WindowMessage& message, std::string& error, MessageKind downKind, MessageKind upKind) const
    {
        bool down = false;
        if (!Exactly(4, error) || !UpOrDown(down, error))
            return false;
        long long code = 0;
        int vk = 0;
        // A number is taken as a code before names are tried, so "5" means code 5 and not the
        // digit key. An out-of-range number such as 300 becomes 0 and is reported as unknown; it
        // is not looked up as a name.
        if (ParseDecimal(Word(3), code))
            vk = code > 0 && code < kVirtualKeyCount ? static_cast<int>(code) : 0;
        else
            vk = VirtualKeyFromName(Word(3));
        if (vk == 0)
        {
            error = "unknown key " + Quoted(Word(3)) + " (a name or a code from 1 to 255)";
            return false;
        }
        return Set(message, WindowMessage::Key(down ? downKind : upKind, vk));
    }

    bool ReadCharacter(WindowMessage& message, std::string& error) const
    {
        long long unit = 0;
        if (!Exactly(3, error))
            return false;
        // One line carries one code unit, so a character beyond U+FFFF takes two: U+1F600 is
        // written as 55357 and then 56832. 0 is refused.
        if (!ParseDecimal(Word(2), unit) || unit < 1 || unit > 0xFFFF)
        {
            error = "a character is a UTF-16 code unit from 1 to 65535, not " + Quoted(Word(2));
            return false;
        }
        return Set(message, WindowMessage::Character(static_cast<uint32_t>(unit)));
    }

    bool ReadSize(WindowMessage& message, std::string& error) const
    {
        int width = 0;
        int height = 0;
        // The chain stops at its first failure, so `error` describes the leftmost problem and Set
        // runs only once both numbers are read.
        return Exactly(4, error) && Number16(2, "the width", width, error) &&
               Number16(3, "the height", height, error) && Set(message, WindowMessage::Size(width, height));
    }

    bool ReadMouse(WindowMessage& message, std::string& error) const
    {
        // The count is checked before the word 'move', so "3 mouse move 5" is reported as having
        // too few words.
        if (!Exactly(5, error))
            return false;
        if (!SameWord(Word(2), "move"))
        {
            error = "expected 'move' after 'mouse', not " + Quoted(Word(2));
            return false;
        }
        int x = 0;
        int y = 0;
        return Number16(3, "x", x, error) && Number16(4, "y", y, error) &&
               Set(message, WindowMessage::MouseAt(x, y));
    }

    bool ReadButton(WindowMessage& message, std::string& error) const
    {
        bool down = false;
        if (!Exactly(4, error) || !UpOrDown(down, error))
            return false;
        // Needs no initial value, because each branch below either sets it or returns.
        MouseButton button;
        if (SameWord(Word(3), "left"))
            button = MouseButton::Left;
        else if (SameWord(Word(3), "right"))
            button = MouseButton::Right;
        else if (SameWord(Word(3), "middle"))
            button = MouseButton::Middle;
        else
        {
            error = "expected 'left', 'right' or 'middle', not " + Quoted(Word(3));
            return false;
        }
        return Set(message,
                   WindowMessage::Button(down ? MessageKind::ButtonDown : MessageKind::ButtonUp, button));
    }

    bool ReadWheel(WindowMessage& message, std::string& error) const
    {
        int delta = 0;
        return Exactly(3, error) && Number16(2, "the wheel delta", delta, error) &&
               Set(message, WindowMessage::Wheel(delta));
    }

    // "pad button down|up NAME" or "pad axis NAME VALUE", on the first pad (id 0).
    bool ReadPad(WindowMessage& message, std::string& error) const
    {
        // Word 2 picks the form before the count is checked. Both forms have five words with the
        // frame number, as in "12 pad button down a" and "12 pad axis leftx -20000", but their
        // errors differ.
        if (SameWord(Word(2), "button"))
        {
            bool down = false;
            PadButton button{};
            if (!Exactly(5, error) || !UpOrDown3(down, error))
                return false;
            if (!PadButtonFromName(Word(4), button))
            {
                error = "unknown pad button " + Quoted(Word(4)) +
                        " (a b x y dpup dpdown dpleft dpright start back)";
                return false;
            }
            // The control travels as its enumerator's number, which FormatScriptedEvent casts back
            // to find the name. Reordering PadButton therefore changes what the number in a
            // message stands for.
            return Set(message, WindowMessage::PadButtonChange(0, static_cast<int>(button), down));
        }
        if (SameWord(Word(2), "axis"))
        {
            PadAxis axis{};
            int value = 0;
            if (!Exactly(5, error))
                return false;
            if (!PadAxisFromName(Word(3), axis))
            {
                error = "unknown pad axis " + Quoted(Word(3)) + " (leftx or lefty)";
                return false;
            }
            return Number16(4, "the axis value", value, error) &&
                   Set(message, WindowMessage::PadAxisChange(0, static_cast<int>(axis), value));
        }
        error = "expected 'button' or 'axis' after 'pad', not " + Quoted(Word(2));
        return false;
    }

    // The test of UpOrDown one word further on, since 'pad button' takes up two words.
    bool UpOrDown3(bool& down, std::string& error) const
    {
        down = SameWord(Word(3), "down");
        if (down || SameWord(Word(3), "up"))
            return true;
        error = "expected 'down' or 'up' after 'button', not " + Quoted(Word(3));
        return false;
    }

    const std::vector<std::string_view>& m_words;
};

// Cuts at the first '#' wherever it stands, even inside a word, so no event can contain that
// character.
std::string_view WithoutComment(std::string_view line)
{
    const size_t hash = line.find('#');
    if (hash != std::string_view::npos)
        line = line.substr(0, hash);
    // A line from a file with CRLF endings still ends in '\r'. SplitWords does not treat it as a
    // blank, so "9 quit\r" would otherwise give an unknown event.
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool ReadFrame(std::string_view word, uint64_t& frame, std::string& error)
{
    long long value = 0;
    // Values below 1 are refused before the cast, so a negative number cannot turn into a huge
    // unsigned frame.
    if (!ParseDecimal(word, value) || value < 1)
    {
        error = "a line starts with its frame number, 1 or more, not " + Quoted(word);
        return false;
    }
    frame = static_cast<uint64_t>(value);
    return true;
}
bool ReadFrameTime(const std::vector<std::string_view>& words, uint64_t frame,
                   std::vector<ScriptedFrameTime>& times, std::string& error)
{
    long long ticks = 0;
    // The size is tested first, because words[2] exists only if the line has three words. A time
    // of 0 ticks is accepted.
    if (words.size() != 3 || !ParseDecimal(words[2], ticks) || ticks < 0)
    {
        error = "a frame time is 'time' and a whole number of ticks, 0 or more";
        return false;
    }
    times.push_back({frame, static_cast<int64_t>(ticks)});
    return true;
}

bool ReadDigest(const std::vector<std::string_view>& words, uint64_t frame,
                std::vector<ScriptedDigest>& digests, std::string& error)
{
    constexpr size_t kDigestDigits = 16;
    // The size tests guard the access to words[2], and the cast keeps isxdigit from being given a
    // negative value.
    const bool hex = words.size() == 3 && words[2].size() == kDigestDigits &&
                     std::all_of(words[2].begin(), words[2].end(),
                                 [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    if (!hex)
    {
        error = "a digest is 'digest' and 16 hexadecimal digits";
        return false;
    }
    // Copied into a string of its own, so a digest does not depend on the script text afterwards.
    // The digits keep the case they were written in.
    digests.push_back({frame, std::string(words[2])});
    return true;
}

std::string UpOrDownWord(MessageKind kind)
{
    // Any other kind yields "up", so this is meant for key and button kinds only.
    return kind == MessageKind::KeyDown || kind == MessageKind::SysKeyDown || kind == MessageKind::ButtonDown
               ? "down"
               : "up";
}

std::string ButtonWord(MouseButton button)
{
    switch (button)
    {
    case MouseButton::Right:
        return "right";
    case MouseButton::Middle:
        return "middle";
    default:
        return "left";
    }
}
} // namespace

// The inverse of EventReader::Read: a KeyDown with key 32 and sideKey 0 on frame 12 becomes "12
// key down 32", which reads back as the same key. A new event must be added to both, or a written
// script will not replay it.
std::string FormatScriptedEvent(uint64_t frame, const WindowMessage& message)
{
    std::string event;
    switch (message.kind)
    {
    case MessageKind::KeyDown:
    case MessageKind::KeyUp:
    case MessageKind::SysKeyDown:
    case MessageKind::SysKeyUp:
    {
        const bool system = message.kind == MessageKind::SysKeyDown || message.kind == MessageKind::SysKeyUp;
        // A nonzero sideKey is written in place of key. Either way the code is a number, which
        // ReadKey takes without looking up a name.
        const int code = message.sideKey != 0 ? message.sideKey : message.key;
        event = std::string(system ? "syskey " : "key ") + UpOrDownWord(message.kind) + " " +
                std::to_string(code);
        break;
    }
    case MessageKind::Char:
        event = "char " + std::to_string(message.character);
        break;
    case MessageKind::MouseMove:
        event = "mouse move " + std::to_string(message.x) + " " + std::to_string(message.y);
        break;
    case MessageKind::ButtonDown:
    case MessageKind::ButtonUp:
        event = "button " + UpOrDownWord(message.kind) + " " + ButtonWord(message.button);
        break;
    case MessageKind::MouseWheel:
        event = "wheel " + std::to_string(message.wheelDelta);
        break;
    case MessageKind::Activate:
        event = message.active ? "activate" : "deactivate";
        break;
    case MessageKind::Size:
        event = "size " + std::to_string(message.width) + " " + std::to_string(message.height);
        break;
    case MessageKind::Destroy:
        event = "quit";
        break;
    case MessageKind::PadButton:
        // The line has no place for a pad id, so reading it back gives pad 0.
        event = "pad button " + std::string(message.active ? "down " : "up ") +
                std::string(PadButtonName(static_cast<PadButton>(message.padControl)));
        break;
    case MessageKind::PadAxis:
        event = "pad axis " + std::string(PadAxisName(static_cast<PadAxis>(message.padControl))) + " " +
                std::to_string(message.padValue);
        break;
    default:
        // A kind without a script form gives an empty string and not a line holding only a frame
        // number, which the parser would reject.
        return {};
    }
    return std::to_string(frame) + " " + event;
}

// A malformed line costs only itself: its error is stored with the line number and parsing goes on
// with the next one.
InputScriptParse ParseInputScript(std::string_view text)
{
    InputScriptParse result;
    int lineNumber = 0;
    // A byte order mark some editors write is not part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    size_t start = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // The last line needs no '\n': `end` is then the text's size, `start` becomes one more and the
    // loop ends. Text that does end in '\n' yields one more empty line, which is skipped.
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the one an editor shows.
        ++lineNumber;
        const std::vector<std::string_view> words =
            SplitWords(WithoutComment(text.substr(start, end - start)));
        start = end + 1;
        if (words.empty())
            continue;
        ScriptedEvent event;
        event.line = lineNumber;
        std::string error;
        bool read = ReadFrame(words[0], event.frame, error);
        // Time and digest lines are recognised before events, since EventReader knows neither
        // word. Each reader fills `error` when it fails, and the last branch catches a bad frame
        // number as well as a bad event.
        if (read && words.size() > 1 && SameWord(words[1], "time"))
            read = ReadFrameTime(words, event.frame, result.frameTimes, error);
        else if (read && words.size() > 1 && SameWord(words[1], "digest"))
            read = ReadDigest(words, event.frame, result.digests, error);
        else if (read && EventReader(words).Read(event.message, error))
            result.events.push_back(std::move(event));
        else
            read = false;
        if (!read)
            result.errors.push_back("line " + std::to_string(lineNumber) + ": " + error);
    }
    // PostFrame needs the events in ascending frame order. The sort is stable so that entries of
    // one frame keep their order in the script; otherwise a key's down and up on the same frame
    // could change places.
    const auto byFrame = [](const auto& a, const auto& b) { return a.frame < b.frame; };
    std::stable_sort(result.events.begin(), result.events.end(), byFrame);
    std::stable_sort(result.frameTimes.begin(), result.frameTimes.end(), byFrame);
    std::stable_sort(result.digests.begin(), result.digests.end(), byFrame);
    return result;
}

bool InputScript::ReadFile(const std::string& path, std::string& text, std::string& refusal)
{
    // Regular files of a sane size only: /dev/zero would be read until memory runs out and a
    // pipe with no writer would hold start-up forever.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // `refusal` must arrive empty, because it doubles as the flag that decides whether the file is
    // opened. If file_size fails it returns the largest uintmax_t, which exceeds the limit, so
    // that file is refused too.
    if (!std::filesystem::is_regular_file(status))
        refusal = std::filesystem::exists(status) ? "it is not a regular file" : "it does not exist";
    else if (std::filesystem::file_size(path, error) > kLargestScript)
        refusal = "it is larger than " + std::to_string(kLargestScript / (1024 * 1024)) + " MB";
    std::ifstream in;
    if (refusal.empty())
    {
        // Binary mode keeps the bytes as they are on every platform; WithoutComment deals with the
        // '\r' this leaves in.
        in.open(path, std::ios::binary);
        if (!in)
            refusal = "it cannot be opened";
    }
    if (!refusal.empty())
        return false;
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    return true;
}

// Returns false only when the file cannot be read, and the events held before then stay in place.
// Malformed lines are logged by Take and still count as a successful load.
bool InputScript::Load(const std::string& path)
{
    std::string text;
    std::string refusal;
    if (!ReadFile(path, text, refusal))
    {
        LogError("Input script '" + path + "' could not be read (" + refusal +
                 "); the run goes on without it.");
        return false;
    }
    Take(path, ParseInputScript(text));
    return true;
}

void InputScript::Take(const std::string& path, InputScriptParse parse)
{
    // With 130 errors the first 100 are logged one by one, and the line after the loop reports 30
    // more.
    for (size_t i = 0; i < parse.errors.size() && i < kReportedErrors; ++i)
        LogError("Input script '" + path + "', " + parse.errors[i] + " (line skipped)");
    if (parse.errors.size() > kReportedErrors)
        LogError("Input script '" + path + "': " + std::to_string(parse.errors.size() - kReportedErrors) +
                 " more malformed lines skipped");
    SetEvents(std::move(parse.events));
}

// The events must already be in ascending frame order, as ParseInputScript leaves them, because
// nothing sorts them here. Setting m_next to 0 makes the new list start from its beginning.
void InputScript::SetEvents(std::vector<ScriptedEvent> events)
{
    m_events = std::move(events);
    m_next = 0;
}

// Posts everything due up to and including `frame`, so if no call is made for frame 3, its events
// go out with those of frame 4 and ahead of them. Once the list is used up, further calls do
// nothing.
void InputScript::PostFrame(uint64_t frame)
{
    while (m_next < m_events.size() && m_events[m_next].frame <= frame)
        PostWindowMessage(m_events[m_next++].message);
}
} // namespace platform
