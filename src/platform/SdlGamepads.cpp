/*
 * Turns SDL controller events into pad messages and owns the handles of the open controllers,
 * keyed by joystick instance id. StartGamepads brings up the subsystem, TranslateGamepadEvent then
 * opens and closes controllers as SDL announces them, and StopGamepads closes what is left. Button
 * and axis changes are posted to the message queue, while a lost pad is also removed from PadKeys.
 */
#include "platform/SdlGamepads.h"

#include "core/Log.h"
#include "platform/Gamepad.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessage.h"

#include <SDL.h>

#include <map>
#include <string>

namespace platform
{
namespace
{
// A handle is in this map from a successful open until it is closed.
std::map<SDL_JoystickID, SDL_GameController*> s_pads;
bool s_started = false;

// Returns false and leaves `button` as it was for a button the game does not use.
bool PadButtonOf(uint8_t sdlButton, PadButton& button)
{
    switch (sdlButton)
    {
    case SDL_CONTROLLER_BUTTON_A:
        button = PadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        button = PadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        button = PadButton::X;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        button = PadButton::Y;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        button = PadButton::DpadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        button = PadButton::DpadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        button = PadButton::DpadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        button = PadButton::DpadRight;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        button = PadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        button = PadButton::Back;
        return true;
    default:
        return false;
    }
}

void Open(int deviceIndex)
{
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
    {
        Log(std::string("Gamepad::Open::Failed: ") + SDL_GetError());
        return;
    }
    // The device index can shift as controllers come and go, so the instance id, which later
    // events carry, is the key.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (s_pads.count(id))
    {
        // SDL counts opens of the same controller, so this close only gives back the extra one.
        SDL_GameControllerClose(controller); // announced twice; the first handle stays
        return;
    }
    s_pads[id] = controller;
    // SDL may have no name for a controller, and a null pointer must not reach std::string.
    const char* name = SDL_GameControllerName(controller);
    Log(std::string("Gamepad::Connected::") + (name ? name : "unnamed"));
}

void Close(SDL_JoystickID id)
{
    const auto it = s_pads.find(id);
    // A controller that failed to open is not in the map, so its removal is ignored.
    if (it == s_pads.end())
        return;
    SDL_GameControllerClose(it->second);
    s_pads.erase(it);
    PadKeys().Remove(id);
    Log("Gamepad::Disconnected");
}
} // namespace

void StartGamepads()
{
    s_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!s_started)
        Log(std::string("Gamepad::Init::No game controllers: ") + SDL_GetError());
}

void StopGamepads()
{
    // Controllers are closed while the subsystem is still running.
    for (auto& [id, controller] : s_pads)
    {
        SDL_GameControllerClose(controller);
        PadKeys().Remove(id);
    }
    s_pads.clear();
    // SDL counts subsystem starts, so only a start that succeeded is paired with a quit.
    if (s_started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s_started = false;
}

bool TranslateGamepadEvent(const SDL_Event& event)
{
    PadButton button{};
    switch (event.type)
    {
    case SDL_CONTROLLERDEVICEADDED:
        // For this event `which` is a device index; for the others handled here it is the instance
        // id.
        Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (PadButtonOf(event.cbutton.button, button))
            PostWindowMessage(WindowMessage::PadButtonChange(event.cbutton.which, static_cast<int>(button),
                                                             event.type == SDL_CONTROLLERBUTTONDOWN));
        // Unmapped buttons count as handled too, though nothing is posted for them.
        return true;
    // Only the left stick's axes are posted, with SDL's raw value; other axes are swallowed.
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            PostWindowMessage(WindowMessage::PadAxisChange(
                event.caxis.which, static_cast<int>(PadAxis::LeftX), event.caxis.value));
        else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            PostWindowMessage(WindowMessage::PadAxisChange(
                event.caxis.which, static_cast<int>(PadAxis::LeftY), event.caxis.value));
        return true;
    default:
        return false;
    }
}
} // namespace platform
