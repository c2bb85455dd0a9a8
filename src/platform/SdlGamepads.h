#pragma once

#include <cstdint>

union SDL_Event;

namespace platform
{
// Game controllers through SDL, hot-plugged: the event pump opens each one as it is
// connected (SDL also announces those present at start) and closes it when it goes.
// Starting the subsystem may fail (no joystick support): the game then has no pads.
void StartGamepads();
void StopGamepads();
// Handles the controller events: connection, removal, the buttons and the left stick,
// which it posts as pad messages. False for any other event.
bool TranslateGamepadEvent(const SDL_Event& event);
} // namespace platform
