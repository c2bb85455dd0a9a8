/*
 * Converts an SDL keycode to the virtual-key code the rest of the platform uses. Letters and
 * digits are computed first, then function keys and keypad digits from their ranges, and what
 * remains is looked up by name. Each helper returns 0 for no match, which lets the next one try.
 */
#include "platform/SdlKeyMap.h"

#include "platform/VirtualKeys.h"

#include <SDL.h>

namespace platform
{
namespace
{
int FunctionKey(SDL_Keycode keycode)
{
    // SDL's codes for F1 to F12 and F13 to F24 are two separate runs, while the virtual keys form
    // one: F14 gives VK_F1 + 12 + 1.
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return VK_F1 + (keycode - SDLK_F1);
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24)
        return VK_F1 + 12 + (keycode - SDLK_F13);
    return 0;
}

int KeypadDigit(SDL_Keycode keycode)
{
    // SDL places keypad 0 after 9, so it needs its own test; keypad 3 gives VK_NUMPAD0 + 1 + 2.
    if (keycode == SDLK_KP_0)
        return VK_NUMPAD0;
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + (keycode - SDLK_KP_1);
    return 0;
}

int NamedKey(SDL_Keycode keycode)
{
    switch (keycode)
    {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    // Both Enter keys become VK_RETURN, so they cannot be told apart afterwards.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_LGUI:
        return VK_LWIN;
    case SDLK_RGUI:
        return VK_RWIN;
    case SDLK_APPLICATION:
        return VK_APPS;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
        return VK_SCROLL;
    // Modifiers keep their side here; the keyboard state joins both sides when asked for VK_SHIFT,
    // VK_CONTROL or VK_MENU.
    case SDLK_LSHIFT:
        return VK_LSHIFT;
    case SDLK_RSHIFT:
        return VK_RSHIFT;
    case SDLK_LCTRL:
        return VK_LCONTROL;
    case SDLK_RCTRL:
        return VK_RCONTROL;
    case SDLK_LALT:
        return VK_LMENU;
    case SDLK_RALT:
        return VK_RMENU;
    // SDL keycodes follow the keyboard layout, so punctuation is matched by character and not by
    // position.
    case SDLK_SEMICOLON:
        return VK_OEM_1;
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_BACKQUOTE:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    // SetKeyDown ignores code 0, so an unknown key changes no key state.
    default:
        return 0;
    }
}
} // namespace

int VirtualKeyFromSdlKeycode(int32_t keycode)
{
    // SDL uses lowercase letters and virtual keys uppercase ones: 'c' (99) becomes 65 + 2, which
    // is 'C'.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return 'A' + (keycode - SDLK_a);
    // Digit keycodes are the characters '0' to '9', the same values as their virtual keys.
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return keycode;
    if (const int vk = FunctionKey(keycode))
        return vk;
    if (const int vk = KeypadDigit(keycode))
        return vk;
    return NamedKey(keycode);
}
} // namespace platform
