/*
 * Feeds hand-built SDL events to an EventTranslator and checks the window messages it leaves on
 * the platform queue. A test passes its events to Translate() in order, then empties the queue
 * with Drain() and compares count, order and fields. Key presses are also checked through
 * GetAsyncKeyState, which follows the same events. Queue and key state live outside the fixture,
 * so they are reset after each test.
 */
#include "platform/EventTranslator.h"
#include "platform/Keyboard.h"
#include "platform/MessageQueue.h"
#include "platform/VirtualKeys.h"
#include "support/TempAssets.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using platform::MessageKind;
using platform::WindowMessage;

constexpr uint32_t kWindow = 7;

// Reads until the queue is empty, so a second call returns just what was posted in between.
std::vector<WindowMessage> Drain()
{
    std::vector<WindowMessage> messages;
    WindowMessage message;
    while (platform::PeekWindowMessage(message))
        messages.push_back(message);
    return messages;
}

// The window id stays 0, not kWindow, and the tests still expect messages: key events are not
// filtered by window.
SDL_Event Key(uint32_t type, SDL_Keycode sym, uint16_t mod = KMOD_NONE)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event WindowEvent(uint8_t kind, int data1 = 0, int data2 = 0, uint32_t window = kWindow)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// Each test gets a new translator, so the window size and any half-finished drop start fresh.
class EventTranslatorTest : public ::testing::Test
{
protected:
    void TearDown() override { test::ResetEngineState(); }
    void Translate(const SDL_Event& event, bool userSizing = true)
    {
        m_translator.Translate(event, userSizing);
    }

    platform::EventTranslator m_translator{kWindow, 800, 600};
};

TEST_F(EventTranslatorTest, KeysBecomeKeyMessagesAndMoveTheKeyboardState)
{
    Translate(Key(SDL_KEYDOWN, SDLK_a));
    Translate(Key(SDL_KEYDOWN, SDLK_a)); // auto-repeat: the window procedure tells it apart
    Translate(Key(SDL_KEYDOWN, SDLK_LSHIFT));
    EXPECT_NE(GetAsyncKeyState('A'), 0);
    EXPECT_NE(GetAsyncKeyState(VK_LSHIFT), 0);
    Translate(Key(SDL_KEYUP, SDLK_a));
    Translate(Key(SDL_KEYDOWN, SDLK_AUDIOPLAY)); // no virtual key: nothing
    // The top bit means held now; the mask drops Win32's low bit, which reports a press since the
    // last call.
    EXPECT_EQ(GetAsyncKeyState('A') & 0x8000, 0);

    const std::vector<WindowMessage> messages = Drain();
    // Five events went in: the one without a virtual key adds nothing, while the repeat counts as
    // a message of its own.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].kind, MessageKind::KeyDown);
    EXPECT_EQ(messages[0].key, 'A');
    EXPECT_EQ(messages[1].kind, MessageKind::KeyDown);
    EXPECT_EQ(messages[2].key, VK_SHIFT);
    EXPECT_EQ(messages[2].sideKey, VK_LSHIFT);
    EXPECT_EQ(messages[3].kind, MessageKind::KeyUp);
}

TEST_F(EventTranslatorTest, AltAndF10GoToTheSystem)
{
    Translate(Key(SDL_KEYDOWN, SDLK_LALT));
    // The modifier is set by hand because these events bypass SDL's keyboard handling, which would
    // fill it in.
    Translate(Key(SDL_KEYDOWN, SDLK_x, KMOD_LALT));
    Translate(Key(SDL_KEYDOWN, SDLK_F10));
    Translate(Key(SDL_KEYUP, SDLK_LALT));
    for (const WindowMessage& message : Drain())
        EXPECT_TRUE(message.kind == MessageKind::SysKeyDown || message.kind == MessageKind::SysKeyUp);
    EXPECT_NE(GetAsyncKeyState('X'), 0); // the keyboard state still sees them
}

TEST_F(EventTranslatorTest, TextBecomesUtf16Characters)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, "a\xC3\xA9\xF0\x9F\x98\x80", sizeof(event.text.text)); // a, e-acute, U+1F600
    Translate(event);
    std::vector<uint32_t> units;
    for (const WindowMessage& message : Drain())
        units.push_back(message.character);
    // The last character needs a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits
    // 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
    EXPECT_EQ(units, (std::vector<uint32_t>{'a', 0xE9, 0xD83D, 0xDE00}));
}

TEST_F(EventTranslatorTest, MouseButtonsAndWheel)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = -5;
    event.motion.y = 40;
    Translate(event);
    // SDL_Event is a union, so without clearing it the motion coordinates would show through in
    // the button fields.
    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_MIDDLE;
    Translate(event);
    event.button.button = SDL_BUTTON_X1; // no message for extra buttons
    Translate(event);
    for (auto [y, flipped] :
         {std::pair{1, false}, {-2, false}, {1, true}, {0, false}, {INT32_MIN, true}, {1 << 30, false}})
    {
        event = SDL_Event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.x = 3;
        event.wheel.y = y;
        event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        Translate(event);
    }

    const std::vector<WindowMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 7u);
    EXPECT_EQ(messages[0].kind, MessageKind::MouseMove);
    EXPECT_EQ(messages[0].x, -5);
    EXPECT_EQ(messages[0].y, 40);
    EXPECT_EQ(messages[1].kind, MessageKind::ButtonDown);
    EXPECT_EQ(messages[1].button, platform::MouseButton::Middle);
    EXPECT_EQ(messages[2].wheelDelta, 120);
    EXPECT_EQ(messages[3].wheelDelta, -240);
    EXPECT_EQ(messages[4].wheelDelta, -120);  // sideways scrolling (y 0) sent nothing
    // Flipping INT32_MIN does not fit in 32 bits, and neither does 120 * 2^30, so both limits must
    // hold before the value is narrowed.
    EXPECT_EQ(messages[5].wheelDelta, 32767); // a runaway count is clamped, not overflowed
    EXPECT_EQ(messages[6].wheelDelta, 32767);
}

TEST_F(EventTranslatorTest, WindowEvents)
{
    Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // Id 99 is not kWindow, so this is dropped; let through, it would add a second Activate.
    Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0, 99)); // another window
    Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Translate(quit);

    const std::vector<WindowMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].kind, MessageKind::Activate);
    EXPECT_FALSE(messages[0].active);
    EXPECT_EQ(messages[1].kind, MessageKind::Size);
    EXPECT_EQ(messages[1].width, 640);
    EXPECT_EQ(messages[1].height, 480);
    EXPECT_EQ(messages[2].kind, MessageKind::Destroy);
}

TEST_F(EventTranslatorTest, UserResizeIsSizingWithTheDraggedEdge)
{
    // Each size is compared with the one before, starting from the fixture's 800x600: here the
    // width alone differs, which gives Right.
    Translate(WindowEvent(SDL_WINDOWEVENT_RESIZED, 900, 600));          // right edge
    Translate(WindowEvent(SDL_WINDOWEVENT_RESIZED, 900, 700));          // bottom edge
    Translate(WindowEvent(SDL_WINDOWEVENT_RESIZED, 1000, 800));         // corner
    Translate(WindowEvent(SDL_WINDOWEVENT_RESIZED, 1000, 800));         // no change: nothing
    Translate(WindowEvent(SDL_WINDOWEVENT_RESIZED, 1920, 1080), false); // fullscreen or maximised
    Translate(WindowEvent(SDL_WINDOWEVENT_RESIZED, 1920, 1000));

    const std::vector<WindowMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 4u);
    using platform::SizingEdge;
    EXPECT_EQ(messages[0].edge, SizingEdge::Right);
    EXPECT_EQ(messages[1].edge, SizingEdge::Bottom);
    EXPECT_EQ(messages[2].edge, SizingEdge::BottomRight);
    EXPECT_EQ(messages[2].rect, (platform::PixelRect{0, 0, 1000, 800}));
    // The 1920x1080 change sent no message but was still remembered. Against it just the height
    // differs; against 1000x800 both would, giving BottomRight.
    EXPECT_EQ(messages[3].edge, SizingEdge::Bottom); // measured from the size before
}

TEST_F(EventTranslatorTest, OneDropOfSeveralFilesIsOneMessage)
{
    // These arrays are on the stack, so Translate() must not free drop.file, although SDL2 expects
    // the receiver of a real drop to do so.
    char first[] = "/tmp/a.vs";
    char second[] = "/tmp/b.fs";
    SDL_Event event{};
    event.type = SDL_DROPBEGIN;
    Translate(event);
    event.type = SDL_DROPFILE;
    event.drop.file = first;
    Translate(event);
    event.drop.file = second;
    Translate(event);
    // Paths are gathered until this event, which carries no file itself and releases the single
    // message.
    event.type = SDL_DROPCOMPLETE;
    event.drop.file = nullptr;
    Translate(event);

    const std::vector<WindowMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::DropFiles);
    EXPECT_EQ(messages[0].files, (std::vector<std::string>{"/tmp/a.vs", "/tmp/b.fs"}));
}
} // namespace
