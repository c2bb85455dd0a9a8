#pragma once

#include <cstdint>

namespace platform
{
// The virtual-key code of an SDL key code (SDL_Keycode), the key the layout puts
// there: letters and digits by their upper-case character, the rest by name.
// 0 for keys without a code.
int VirtualKeyFromSdlKeycode(int32_t keycode);
} // namespace platform
