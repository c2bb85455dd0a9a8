#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform
{
// The pad controls the game knows, by position (south is A on most pads).
enum class PadButton : uint8_t
{
    A,
    B,
    X,
    Y,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Start,
    Back,
    Count,
};

enum class PadAxis : uint8_t
{
    LeftX, // negative left
    LeftY, // negative up
    Count,
};

// A stick closer to the centre than this holds no direction.
constexpr int kPadDeadZone = 8000;

// "a" "b" "x" "y" "dpup" "dpdown" "dpleft" "dpright" "start" "back", any case; false when unknown.
bool PadButtonFromName(std::string_view name, PadButton& button);
// "leftx" "lefty", any case.
bool PadAxisFromName(std::string_view name, PadAxis& axis);
// The names the two above read; empty for a value out of range.
std::string_view PadButtonName(PadButton button);
std::string_view PadAxisName(PadAxis axis);

// The virtual keys a control holds: its own VK_GAMEPAD_* key (buttons) and the game key it
// stands for (arrows for the stick and the d-pad, Space for south, 'C' for west, Escape
// for start). An axis holds one arrow past the dead zone, none inside it.
std::vector<int> KeysOfButton(PadButton button, bool down);
std::vector<int> KeysOfAxis(PadAxis axis, int value);

// Turns pad input into key messages on the message queue, so every reader of the key
// table sees a pad the way it sees the keyboard. A key held by two controls (the d-pad
// and the stick, or two pads) goes up only when the last of them lets go of it.
class PadKeyMapper
{
public:
    void Button(int32_t pad, PadButton button, bool down);
    void Axis(int32_t pad, PadAxis axis, int value);
    // The pad is gone: every key it held goes up.
    void Remove(int32_t pad);
    // Forgets every pad without posting anything (the key table is reset with it).
    void Reset();

private:
    static constexpr size_t kControls =
        static_cast<size_t>(PadButton::Count) + static_cast<size_t>(PadAxis::Count);
    struct Pad
    {
        int32_t id = 0;
        std::array<std::vector<int>, kControls> held;
    };

    Pad& Find(int32_t pad);
    void Hold(Pad& pad, size_t control, std::vector<int> keys);

    std::vector<Pad> m_pads;
    std::array<int, 256> m_holders{}; // controls holding each key, over every pad
};

// The one mapper the event pump and the scripted input feed.
PadKeyMapper& PadKeys();
} // namespace platform
