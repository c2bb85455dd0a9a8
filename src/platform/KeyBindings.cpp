/*
 * Translates physical keys into the virtual keys scripts poll, from a fixed table of actions and a
 * parallel table of current bindings, both indexed by GameKey. Key events go through TranslateKey
 * before they reach the keyboard state, so a new binding affects later events only. The last
 * pressed key is kept apart, in one slot that is emptied when read.
 */
#include "platform/KeyBindings.h"

#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"

namespace platform
{
namespace
{
// Rows must stay in the order of GameKey, which is cast straight to an index.
constexpr std::array<GameKeyInfo, kGameKeyCount> kGameKeys = {{
    {"walkLeft", "Walk left", VK_LEFT},
    {"walkRight", "Walk right", VK_RIGHT},
    {"jump", "Jump", VK_SPACE},
    {"attack", "Attack", 'C'},
    {"pause", "Pause", VK_ESCAPE},
    {"weatherClear", "Clear weather", '1'},
    {"weatherRain", "Rain", '2'},
    {"weatherSnow", "Snow", '3'},
    {"checkpoint", "Checkpoint", 'X'},
}};

std::array<int, kGameKeyCount> s_bound = []
{
    std::array<int, kGameKeyCount> keys{};
    for (size_t i = 0; i < kGameKeyCount; ++i)
        keys[i] = kGameKeys[i].key;
    return keys;
}();
int s_lastPressed = 0;
} // namespace

const std::array<GameKeyInfo, kGameKeyCount>& GameKeys()
{
    return kGameKeys;
}

int BoundKey(GameKey action)
{
    return s_bound[static_cast<size_t>(action)];
}

bool BindKey(GameKey action, int physicalKey)
{
    const size_t index = static_cast<size_t>(action);
    if (index >= kGameKeyCount || physicalKey < 0 || physicalKey >= kVirtualKeyCount)
        return false;
    const int own = kGameKeys[index].key;
    const int key = physicalKey == 0 ? own : physicalKey;
    // VK_ESCAPE is Pause's own key, so Pause can take it back while other actions are refused it.
    if (key != own && (key == VK_RETURN || key == VK_ESCAPE))
        return false;
    // The key stands for one action only: another that had it goes back to its own key, or
    // to none when this was its own.
    for (size_t i = 0; i < kGameKeyCount; ++i)
        if (i != index && s_bound[i] == key)
            s_bound[i] = kGameKeys[i].key == key ? 0 : kGameKeys[i].key;
    // Binding Jump to 'C' leaves Attack at 0, and 'C' then reads as VK_SPACE.
    s_bound[index] = key;
    // A release is translated by the bindings of that moment, so a key held across the change
    // would leave its old code down.
    ResetKeyboard();
    return true;
}

void NotePhysicalKeyDown(int physicalKey)
{
    s_lastPressed = physicalKey;
}

int TakePressedPhysicalKey()
{
    const int key = s_lastPressed;
    s_lastPressed = 0;
    return key;
}

void ResetKeyBindings()
{
    s_lastPressed = 0;
    for (size_t i = 0; i < kGameKeyCount; ++i)
        s_bound[i] = kGameKeys[i].key;
    ResetKeyboard();
}

bool KeyBindingsAreDefault()
{
    for (size_t i = 0; i < kGameKeyCount; ++i)
        if (s_bound[i] != kGameKeys[i].key)
            return false;
    return true;
}

int TranslateKey(int physicalKey)
{
    // Actions without a key hold 0, so code 0 must not match them.
    for (size_t i = 0; i < kGameKeyCount; ++i)
        if (physicalKey != 0 && s_bound[i] == physicalKey)
            return kGameKeys[i].key;
    return physicalKey;
}
} // namespace platform
