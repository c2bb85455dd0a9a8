/*
 * Checks that text scripts of frame-stamped window messages are parsed, written and played back
 * correctly. ParseInputScript turns text into events in frame order, with line errors, frame times
 * and digests returned beside them. The formatting test feeds each written line back through that
 * parser and compares the fields. Playback hands parsed events to an InputScript, whose PostFrame
 * moves the due ones into the message queue, from which PeekWindowMessage takes them. Queue and
 * key state live outside the script object, so the playback tests share a fixture that resets
 * them.
 */
#include "platform/InputScript.h"
#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "platform/MessageQueue.h"
#include "platform/VirtualKeys.h"
#include "support/TempAssets.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <tuple>

namespace
{
using platform::MessageKind;
using platform::MouseButton;
using platform::ParseInputScript;

TEST(InputScriptParse, EveryEventKind)
{
    // The text mixes the tolerated forms: upper-case words, a tab as separator, a CRLF ending, a
    // trailing comment and a last line with no newline. Twelve lines less one comment and one
    // blank leave ten events.
    const auto parse = ParseInputScript("# a comment line\n"
                                        "1 key down SPACE\n"
                                        "\n"
                                        "1 KEY UP 65   # trailing comment\r\n"
                                        "2\tkey down lshift\n"
                                        "3 mouse move -12 700\n"
                                        "4 button down right\n"
                                        "4 button up Middle\n"
                                        "5 wheel 0\n"
                                        "6 deactivate\n"
                                        "6 activate\n"
                                        "7 quit");
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(parse.errors.empty()) << parse.errors.front();
    // ASSERT rather than EXPECT, because the indexing up to e[9] below would run past the end of a
    // shorter vector.
    ASSERT_EQ(parse.events.size(), 10u);
    const auto& e = parse.events;
    EXPECT_EQ(e[0].message.kind, MessageKind::KeyDown);
    EXPECT_EQ(e[0].message.key, VK_SPACE);
    EXPECT_EQ(e[0].line, 2);
    EXPECT_EQ(e[1].message.kind, MessageKind::KeyUp);
    EXPECT_EQ(e[1].message.key, 'A');
    // A left or right key arrives in two parts: key holds the side-neutral code and sideKey the
    // exact one.
    EXPECT_EQ(e[2].message.key, VK_SHIFT);
    EXPECT_EQ(e[2].message.sideKey, VK_LSHIFT);
    EXPECT_EQ(e[3].message.kind, MessageKind::MouseMove);
    EXPECT_EQ(e[3].message.x, -12);
    EXPECT_EQ(e[3].message.y, 700);
    EXPECT_EQ(e[4].message.kind, MessageKind::ButtonDown);
    EXPECT_EQ(e[4].message.button, MouseButton::Right);
    EXPECT_EQ(e[5].message.kind, MessageKind::ButtonUp);
    EXPECT_EQ(e[5].message.button, MouseButton::Middle);
    EXPECT_EQ(e[6].message.kind, MessageKind::MouseWheel);
    EXPECT_EQ(e[6].message.wheelDelta, 0);
    EXPECT_EQ(e[7].message.kind, MessageKind::Activate);
    EXPECT_FALSE(e[7].message.active);
    EXPECT_TRUE(e[8].message.active);
    EXPECT_EQ(e[9].message.kind, MessageKind::Destroy);
    EXPECT_EQ(e[9].frame, 7u);
}

TEST(InputScriptParse, ADigitKeyTakesItsPrefixForALoneDigitIsACode)
{
    // Digits alone are read as a decimal key code, so 55 is the character code of '7' while a bare
    // 7 is code 7, a different key. The VK_ prefix is what makes the digit a name.
    const auto parse = ParseInputScript("1 key down VK_7\n1 key down 55\n1 key down 7\n");
    ASSERT_EQ(parse.events.size(), 3u);
    EXPECT_EQ(parse.events[0].message.key, '7');
    EXPECT_EQ(parse.events[1].message.key, '7');
    EXPECT_EQ(parse.events[2].message.key, 7);
}

TEST(InputScriptParse, EventsComeInFrameOrderAndKeepTheirLineOrderWithinAFrame)
{
    const auto parse = ParseInputScript("5 key down A\n2 key down B\n5 key up A\n2 key up B\n");
    ASSERT_EQ(parse.events.size(), 4u);
    std::vector<int> lines;
    for (const auto& event : parse.events)
        lines.push_back(event.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 4, 1, 3}));
}

TEST(InputScriptParse, MalformedLinesAreReportedByNumberAndSkipped)
{
    struct Case
    {
        const char* line;
        // A fragment to be found in the report, not the whole text, so the wording around it may
        // change freely.
        const char* error;
    };
    // Several rows sit at or past a limit: frame 0, key codes 0 and 256, an x of 40000, and a
    // frame number too large for 64 bits. Others have a word too few or too many.
    const Case cases[] = {
        {"key down A", "frame number"},
        {"0 key down A", "frame number, 1 or more"},
        {"-3 key down A", "frame number"},
        {"99999999999999999999 quit", "frame number"},
        {"1.5 quit", "frame number"},
        {"1", "an event must follow"},
        {"1 jump", "unknown event 'jump'"},
        {"1 key", "too few words"},
        {"1 key press A", "expected 'down' or 'up'"},
        {"1 key down NOSUCHKEY", "unknown key 'NOSUCHKEY'"},
        {"1 key down 256", "unknown key '256'"},
        {"1 key down 0", "unknown key '0'"},
        {"1 key down A B", "unexpected 'B'"},
        {"1 mouse move 10", "too few words"},
        {"1 mouse jump 1 2", "expected 'move'"},
        {"1 mouse move 40000 2", "x must be a whole number"},
        {"1 mouse move 1 0x10", "y must be a whole number"},
        {"1 button down side", "expected 'left', 'right' or 'middle'"},
        {"1 wheel", "too few words"},
        {"1 wheel 1.5", "wheel delta"},
        {"1 quit now", "unexpected 'now'"},
        {"1 jump\xFF\xC3\xA9", "unknown event 'jump\\xFF\xC3\xA9'"}, // a stray byte escaped, UTF-8 kept
        {"1 char 0", "UTF-16 code unit"},
        {"1 size 640", "too few words"},
        {"1 time -5", "whole number of ticks"},
        {"1 time 1.5", "whole number of ticks"},
        {"1 digest 12ab", "16 hexadecimal digits"},
    };
    for (const Case& c : cases)
    {
        const std::string text = std::string("1 key down A\n") + c.line + "\n2 key up A\n";
        const auto parse = ParseInputScript(text);
        ASSERT_EQ(parse.errors.size(), 1u) << c.line;
        // rfind with position 0 can only match at the very start, so this tests for a prefix.
        EXPECT_EQ(parse.errors[0].rfind("line 2: ", 0), 0u) << parse.errors[0];
        EXPECT_NE(parse.errors[0].find(c.error), std::string::npos) << c.line << " -> " << parse.errors[0];
        EXPECT_EQ(parse.events.size(), 2u) << c.line;
    }
}

// What a recording writes reads back as the very message it saw, field for field.
TEST(InputScriptFormat, EveryRecordedMessageReadsBackAsItself)
{
    using platform::WindowMessage;
    // Covers negative coordinates and wheel delta, a character outside ASCII, left and right key
    // variants, and -32768, the lowest 16-bit value, for a pad axis.
    const WindowMessage messages[] = {
        WindowMessage::Key(MessageKind::KeyDown, VK_SPACE),
        WindowMessage::Key(MessageKind::KeyUp, VK_RSHIFT),
        WindowMessage::Key(MessageKind::SysKeyDown, VK_F10),
        WindowMessage::Key(MessageKind::SysKeyUp, VK_LMENU),
        WindowMessage::Character(0xE9),
        WindowMessage::MouseAt(-3, 719),
        WindowMessage::Button(MessageKind::ButtonDown, MouseButton::Middle),
        WindowMessage::Button(MessageKind::ButtonUp, MouseButton::Right),
        WindowMessage::Wheel(-120),
        WindowMessage::Activation(false),
        WindowMessage::Size(1024, 576),
        WindowMessage::Of(MessageKind::Destroy),
        WindowMessage::PadButtonChange(0, static_cast<int>(platform::PadButton::Start), true),
        WindowMessage::PadAxisChange(0, static_cast<int>(platform::PadAxis::LeftY), -32768),
    };
    for (const WindowMessage& message : messages)
    {
        const std::string line = platform::FormatScriptedEvent(42, message);
        const auto parse = ParseInputScript(line);
        ASSERT_TRUE(parse.errors.empty()) << line << ": " << parse.errors.front();
        ASSERT_EQ(parse.events.size(), 1u) << line;
        const auto& read = parse.events[0];
        EXPECT_EQ(read.frame, 42u) << line;
        const WindowMessage& m = read.message;
        // All fields are compared, not just those the kind uses, so a value leaking into an
        // unrelated field also fails.
        EXPECT_EQ(m.kind, message.kind) << line;
        EXPECT_EQ(m.key, message.key) << line;
        EXPECT_EQ(m.sideKey, message.sideKey) << line;
        EXPECT_EQ(m.character, message.character) << line;
        EXPECT_EQ(std::tie(m.x, m.y, m.wheelDelta, m.width, m.height),
                  std::tie(message.x, message.y, message.wheelDelta, message.width, message.height))
            << line;
        EXPECT_EQ(m.button, message.button) << line;
        EXPECT_EQ(m.active, message.active) << line;
        EXPECT_EQ(std::tie(m.padControl, m.padValue), std::tie(message.padControl, message.padValue)) << line;
    }
    // Nothing a script cannot say is written as something else.
    EXPECT_EQ(platform::FormatScriptedEvent(1, WindowMessage::Drop({"a.png"})), "");
}

TEST(InputScriptParse, FrameTimesAndDigestsAreKeptApartFromTheEvents)
{
    // The time lines are given with frame 2 first, yet come back as frame 1 then frame 2. Only the
    // key line counts as an event.
    const auto parse =
        ParseInputScript("2 time 7000\n1 time 16666667\n1 key down A\n2 digest 00ff00ff00ff00ff\n");
    EXPECT_TRUE(parse.errors.empty());
    ASSERT_EQ(parse.events.size(), 1u);
    ASSERT_EQ(parse.frameTimes.size(), 2u);
    EXPECT_EQ(parse.frameTimes[0].frame, 1u);
    EXPECT_EQ(parse.frameTimes[0].ticks, 16666667);
    EXPECT_EQ(parse.frameTimes[1].ticks, 7000);
    ASSERT_EQ(parse.digests.size(), 1u);
    // The digest stays text, which keeps its leading zeros.
    EXPECT_EQ(parse.digests[0].digest, "00ff00ff00ff00ff");
}

TEST(InputScriptParse, AByteOrderMarkIsNotPartOfTheFirstLine)
{
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // \xBF and the 1 would be read as one escape.
    const auto parse = ParseInputScript("\xEF\xBB\xBF"
                                        "1 key down A\n2 quit\n");
    EXPECT_TRUE(parse.errors.empty());
    EXPECT_EQ(parse.events.size(), 2u);
}

TEST(InputScriptParse, ArbitraryBytesNeverBreakTheReader)
{
    // The fixed seed makes each run produce the same mutations, so a failure can be repeated.
    std::mt19937 random(2024);
    const std::string valid = "1 key down SPACE\n2 mouse move 5 6\n3 button up left\n4 wheel -120\n5 quit\n";
    for (int round = 0; round < 2000; ++round)
    {
        std::string text = valid;
        const int mutations = 1 + static_cast<int>(random() % 8);
        for (int m = 0; m < mutations; ++m)
        {
            // The position may equal the length, which is valid for an insertion at the end but
            // not for erasing or overwriting; those two cases check it first.
            const size_t at = random() % (text.size() + 1);
            switch (random() % 3)
            {
            case 0:
                text.insert(at, 1, static_cast<char>(random() % 256));
                break;
            case 1:
                if (at < text.size())
                    text.erase(at, 1);
                break;
            default:
                if (at < text.size())
                    text[at] = static_cast<char>(random() % 256);
                break;
            }
        }
        const auto parse = ParseInputScript(text);
        // Counted after the mutations, since they can add or remove newlines. One line yields at
        // most one event or one error, and a blank or comment line yields neither, hence an upper
        // bound rather than equality.
        const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        EXPECT_LE(parse.events.size() + parse.errors.size(), lines);
        for (const auto& event : parse.events)
            EXPECT_GE(event.frame, 1u);
    }
    // The length is passed explicitly, so the string really holds 64 NUL bytes. With no newline
    // among them they form a single line and give a single error.
    const std::string zeros(64, '\0');
    EXPECT_EQ(ParseInputScript(zeros).errors.size(), 1u);
}

class InputScriptPlayback : public ::testing::Test
{
protected:
    // Runs even when an ASSERT ends a test early, so undelivered messages or key state do not
    // reach the next test.
    void TearDown() override { test::ResetEngineState(); }
};

TEST_F(InputScriptPlayback, PostsEachFramesEventsWhenThatFrameIsPumped)
{
    platform::InputScript script;
    script.SetEvents(ParseInputScript("2 key down SPACE\n2 key up SPACE\n4 quit\n").events);
    // Nothing is scheduled for frame 1, so the queue must stay empty.
    script.PostFrame(1);
    platform::WindowMessage message;
    EXPECT_FALSE(platform::PeekWindowMessage(message));
    script.PostFrame(2);
    // The result 1 means the high "held" bit is clear, as the release has been posted, while the
    // low "pressed since the last query" bit is set. It is read before the queue is drained, so
    // posting alone updates key state.
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE), 1); // a tap within the frame is still seen
    int posted = 0;
    while (platform::PeekWindowMessage(message))
        ++posted;
    EXPECT_EQ(posted, 2);
    // Frames 3 and 4 are never posted; the quit set for frame 4 is still due at 5.
    script.PostFrame(5); // a skipped frame number delivers late rather than never
    ASSERT_TRUE(platform::PeekWindowMessage(message));
    EXPECT_EQ(message.kind, MessageKind::Destroy);
    EXPECT_TRUE(script.Finished());
}

TEST_F(InputScriptPlayback, OnlyRegularFilesAreReadAndTheRefusalSaysWhy)
{
    const std::pair<const char*, const char*> cases[] = {
        {"no/such/input.txt", "does not exist"},
        {"/dev/zero", "not a regular file"}, // would be read until memory runs out
        {".", "not a regular file"},
    };
    for (const auto& [path, reason] : cases)
    {
        platform::InputScript script;
        // Capturing has to start before Load, which writes its refusal to stderr, and ends when
        // the text is fetched.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(script.Load(path)) << path;
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find(path), std::string::npos) << report;
        EXPECT_NE(report.find(reason), std::string::npos) << report;
        // After a failed load there is nothing to play, so the script counts as finished.
        EXPECT_TRUE(script.Finished()) << path;
    }
}
} // namespace
