/*
 * Keeps one record per virtual key, which SetKeyDown fills and the two query functions read as
 * Windows-style bit values. GetAsyncKeyState uses up the pressed bit as it reads it, while
 * GetKeyState changes nothing. A running count of down keys spares AnyKeyDown a scan, so both must
 * change together.
 */
#include "platform/Keyboard.h"

#include "platform/VirtualKeys.h"

#include <array>

namespace
{
struct KeyState
{
    bool down = false;
    bool pressedSinceQuery = false;
    bool toggled = false;
};

std::array<KeyState, kVirtualKeyCount> s_keys;
int s_keysDown = 0; // how many of s_keys are down

bool ValidKey(int vk)
{
    return vk > 0 && vk < kVirtualKeyCount;
}

bool Down(int vk)
{
    return s_keys[vk].down;
}

// A side-less modifier is down when it or either of its sides is.
bool AnySideDown(int vk)
{
    // Sides are combined on reading: with both Shifts held, releasing the left one still leaves
    // VK_SHIFT down.
    switch (vk)
    {
    case VK_SHIFT:
        return Down(VK_SHIFT) || Down(VK_LSHIFT) || Down(VK_RSHIFT);
    case VK_CONTROL:
        return Down(VK_CONTROL) || Down(VK_LCONTROL) || Down(VK_RCONTROL);
    case VK_MENU:
        return Down(VK_MENU) || Down(VK_LMENU) || Down(VK_RMENU);
    default:
        return Down(vk);
    }
}

constexpr int16_t kDownBit = static_cast<int16_t>(0x8000);
} // namespace

int16_t GetAsyncKeyState(int vk)
{
    if (!ValidKey(vk))
        return 0;
    int16_t value = AnySideDown(vk) ? kDownBit : 0;
    KeyState& key = s_keys[vk];
    // A tap that starts and ends between two calls gives 1, then 0.
    if (key.pressedSinceQuery)
        value |= 1;
    key.pressedSinceQuery = false;
    return value;
}

int16_t GetKeyState(int vk)
{
    if (!ValidKey(vk))
        return 0;
    int16_t value = AnySideDown(vk) ? kDownBit : 0;
    if (s_keys[vk].toggled)
        value |= 1;
    return value;
}

namespace platform
{
void SetKeyDown(int vk, bool down)
{
    if (!ValidKey(vk))
        return;
    KeyState& key = s_keys[vk];
    // A repeated down for a held key must not flip its toggle or count as a new press.
    if (down && !key.down)
    {
        key.pressedSinceQuery = true;
        key.toggled = !key.toggled;
    }
    // Only a real change moves the count, so a release of a key already up cannot take it below
    // zero.
    if (down != key.down)
        s_keysDown += down ? 1 : -1;
    key.down = down;
    // The side-less code learns of a side's press too, so its low bits stay meaningful.
    const int sideless = SidelessKey(vk);
    if (sideless != vk && down)
    {
        s_keys[sideless].pressedSinceQuery = true;
    }
}

void ResetKeyboard()
{
    s_keys = {};
    s_keysDown = 0;
}

bool AnyKeyDown()
{
    return s_keysDown > 0;
}

void ForgetKeyPresses()
{
    for (KeyState& key : s_keys)
        key.pressedSinceQuery = false;
}
} // namespace platform
