#pragma once

#include <cstdint>

// The keyboard state scripts poll by virtual-key code (platform/VirtualKeys.h).
// The high bit (0x8000) is set while the key is down; the low bit is set when the
// key went down since the previous GetAsyncKeyState call for it, so a tap shorter
// than a frame is still seen once. A key counts as held when the value is non-zero.
// Asking for VK_SHIFT, VK_CONTROL or VK_MENU reports either side.
int16_t GetAsyncKeyState(int vk);

// The high bit as above; the low bit toggles each time the key goes down.
int16_t GetKeyState(int vk);

namespace platform
{
// Sets a key's state directly: the event pump does this, and so can tests.
void SetKeyDown(int vk, bool down);
// All keys up, no toggles.
void ResetKeyboard();
// Whether any key is down.
bool AnyKeyDown();
// Drops every "went down since asked" bit, so that presses nobody read (keys typed in
// the editor) are not seen later as fresh ones; held keys stay held.
void ForgetKeyPresses();
} // namespace platform
