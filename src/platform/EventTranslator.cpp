/*
 * Turns SDL events into window messages and posts them to the queue. Translate chooses by event
 * type and leaves keys, text and window changes to helpers, which may post no message, one or
 * several. Two things last between events: the known window size, from which a resize edge is
 * worked out, and the dropped files, gathered one by one until a single message carries them all.
 * Events therefore have to be passed in the order SDL delivered them.
 */
#include "platform/EventTranslator.h"

#include "platform/SdlGamepads.h"

#include "platform/MessageQueue.h"
#include "platform/SdlKeyMap.h"
#include "platform/Unicode.h"
#include "platform/VirtualKeys.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>

namespace platform
{
namespace
{
constexpr int kWheelNotch = 120;

// Returns false and leaves `out` unset for other buttons, such as the extra side buttons; the
// caller then posts nothing.
bool TranslateButton(uint8_t sdlButton, MouseButton& out)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        out = MouseButton::Left;
        return true;
    case SDL_BUTTON_RIGHT:
        out = MouseButton::Right;
        return true;
    case SDL_BUTTON_MIDDLE:
        out = MouseButton::Middle;
        return true;
    default:
        return false;
    }
}

// Alt, F10 and anything typed with Alt go to the system, not to the game's key handling.
bool IsSystemKey(int vk, uint16_t modifiers)
{
    // The modifier test makes a letter pressed with Alt held a system key too, while the first
    // test covers Alt itself, whichever side it is on.
    return SidelessKey(vk) == VK_MENU || vk == VK_F10 || (modifiers & KMOD_ALT) != 0;
}
} // namespace

EventTranslator::EventTranslator(uint32_t windowId, int width, int height)
    : m_windowId(windowId), m_width(width), m_height(height)
{
}

// Sets the size the next resize is compared with, without posting a message.
void EventTranslator::NoteSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void EventTranslator::Translate(const SDL_Event& event, bool userSizing)
{
    MouseButton button;
    switch (event.type)
    {
    case SDL_QUIT:
        PostWindowMessage(WindowMessage::Of(MessageKind::Destroy));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        PostWindowMessage(WindowMessage::MouseAt(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (TranslateButton(event.button.button, button))
            PostWindowMessage(WindowMessage::Button(MessageKind::ButtonDown, button));
        break;
    case SDL_MOUSEBUTTONUP:
        if (TranslateButton(event.button.button, button))
            PostWindowMessage(WindowMessage::Button(MessageKind::ButtonUp, button));
        break;
    case SDL_MOUSEWHEEL:
        // Sideways scrolling is another message on the desktop this game was made for.
        if (event.wheel.y != 0)
        {
            // The delta travels as a signed 16-bit value; a runaway device count is clamped.
            const int64_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                        ? -static_cast<int64_t>(event.wheel.y)
                                        : static_cast<int64_t>(event.wheel.y);
            // The product is formed in 64 bits, so it cannot overflow before the clamp. One notch
            // gives 120 and 273 give 32760, but 274 would give 32880 and are cut to 32767.
            const int64_t delta = std::clamp<int64_t>(notches * kWheelNotch, INT16_MIN, INT16_MAX);
            PostWindowMessage(WindowMessage::Wheel(static_cast<int>(delta)));
        }
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event, userSizing);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        TranslateGamepadEvent(event);
        break;
    case SDL_DROPBEGIN:
        // Drops names left over from a sequence that never completed, so they cannot join the new
        // one.
        m_droppedFiles.clear();
        break;
    case SDL_DROPFILE:
        m_droppedFiles.emplace_back(event.drop.file ? event.drop.file : "");
        break;
    case SDL_DROPCOMPLETE:
        PostWindowMessage(WindowMessage::Drop(std::move(m_droppedFiles)));
        // A moved-from vector has no guaranteed contents, so it is emptied explicitly before the
        // next sequence.
        m_droppedFiles.clear();
        break;
    default:
        break;
    }
}

void EventTranslator::TranslateKey(const SDL_Event& event)
{
    const int vk = VirtualKeyFromSdlKeycode(event.key.keysym.sym);
    // Keys without a virtual key code post nothing.
    if (vk == 0)
        return;
    const bool down = event.type == SDL_KEYDOWN;
    MessageKind kind;
    // Modifiers are read at each event, so a letter pressed with Alt but released after it arrives
    // as SysKeyDown and then KeyUp.
    if (IsSystemKey(vk, event.key.keysym.mod))
        kind = down ? MessageKind::SysKeyDown : MessageKind::SysKeyUp;
    else
        kind = down ? MessageKind::KeyDown : MessageKind::KeyUp;
    PostWindowMessage(WindowMessage::Key(kind, vk));
}

void EventTranslator::TranslateText(const char* text)
{
    // Messages carry UTF-16 units, so a code point above U+FFFF is posted as two messages, high
    // surrogate first.
    for (char32_t codePoint : DecodeUtf8(text))
        for (char16_t unit : EncodeUtf16(codePoint))
            PostWindowMessage(WindowMessage::Character(unit));
}

void EventTranslator::TranslateWindowEvent(const SDL_Event& event, bool userSizing)
{
    // A window id of 0 accepts the events of every window.
    if (m_windowId != 0 && event.window.windowID != m_windowId)
        return;
    switch (event.window.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        PostWindowMessage(WindowMessage::Activation(true));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        PostWindowMessage(WindowMessage::Activation(false));
        break;
    // The stored size is left alone here. SDL sends this event before the matching RESIZED, and
    // updating the size now would make TranslateResize see no change.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        PostWindowMessage(WindowMessage::Size(event.window.data1, event.window.data2));
        break;
    case SDL_WINDOWEVENT_RESIZED:
        TranslateResize(event.window.data1, event.window.data2, userSizing);
        break;
    default:
        break;
    }
}

// SDL reports a resize after the fact and without the edge; the edge is told from which
// sides changed, with the top-left corner staying put.
void EventTranslator::TranslateResize(int width, int height, bool userSizing)
{
    const bool widthChanged = width != m_width;
    const bool heightChanged = height != m_height;
    // Stored before the early return, so that a resize not made by the user still becomes the base
    // for the next comparison.
    m_width = width;
    m_height = height;
    if (!userSizing || (!widthChanged && !heightChanged))
        return;
    // From 800x600, a change to 900x600 gives Right, 800x700 gives Bottom and 900x700 keeps
    // BottomRight.
    SizingEdge edge = SizingEdge::BottomRight;
    if (!heightChanged)
        edge = SizingEdge::Right;
    else if (!widthChanged)
        edge = SizingEdge::Bottom;
    PostWindowMessage(WindowMessage::Sizing(PixelRect{0, 0, width, height}, edge));
}
} // namespace platform
