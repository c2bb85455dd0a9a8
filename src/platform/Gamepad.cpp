/*
 * Maps pad controls to virtual keys and posts a key message when the combined hold on a key starts
 * or ends. Button and Axis work out the keys a control should hold now, and Hold compares them
 * with what that control held before. m_holders counts the holding controls of each key over all
 * pads, so it must change in step with the held lists. The name functions convert between controls
 * and the words used in input scripts.
 */
#include "platform/Gamepad.h"

#include "platform/MessageQueue.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessage.h"

#include <algorithm>
#include <cctype>

namespace platform
{
namespace
{
struct NamedButton
{
    std::string_view name;
    PadButton button;
    int padKey;
    int gameKey; // 0: none
};

// The rows must follow the order of the PadButton enumerators, because KeysOfButton uses the
// button's value as an index.
constexpr NamedButton kButtons[] = {
    {"a", PadButton::A, VK_GAMEPAD_A, VK_SPACE},
    {"b", PadButton::B, VK_GAMEPAD_B, 0},
    {"x", PadButton::X, VK_GAMEPAD_X, 'C'},
    {"y", PadButton::Y, VK_GAMEPAD_Y, 0},
    {"dpup", PadButton::DpadUp, VK_GAMEPAD_DPAD_UP, VK_UP},
    {"dpdown", PadButton::DpadDown, VK_GAMEPAD_DPAD_DOWN, VK_DOWN},
    {"dpleft", PadButton::DpadLeft, VK_GAMEPAD_DPAD_LEFT, VK_LEFT},
    {"dpright", PadButton::DpadRight, VK_GAMEPAD_DPAD_RIGHT, VK_RIGHT},
    {"start", PadButton::Start, VK_GAMEPAD_MENU, VK_ESCAPE},
    {"back", PadButton::Back, VK_GAMEPAD_VIEW, 0},
};

bool SameName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal takes no end for `b`. The casts
    // are needed since tolower is undefined for most negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}
} // namespace

bool PadButtonFromName(std::string_view name, PadButton& button)
{
    for (const NamedButton& named : kButtons)
        if (SameName(name, named.name))
        {
            button = named.button;
            return true;
        }
    return false;
}

std::string_view PadButtonName(PadButton button)
{
    for (const NamedButton& named : kButtons)
        if (named.button == button)
            return named.name;
    return {};
}

std::string_view PadAxisName(PadAxis axis)
{
    switch (axis)
    {
    case PadAxis::LeftX:
        return "leftx";
    case PadAxis::LeftY:
        return "lefty";
    default:
        return {};
    }
}

bool PadAxisFromName(std::string_view name, PadAxis& axis)
{
    if (SameName(name, "leftx"))
        axis = PadAxis::LeftX;
    else if (SameName(name, "lefty"))
        axis = PadAxis::LeftY;
    else
        return false;
    return true;
}

std::vector<int> KeysOfButton(PadButton button, bool down)
{
    if (!down || button >= PadButton::Count)
        return {};
    const NamedButton& named = kButtons[static_cast<size_t>(button)];
    if (named.gameKey == 0)
        return {named.padKey};
    return {named.padKey, named.gameKey};
}

std::vector<int> KeysOfAxis(PadAxis axis, int value)
{
    // The limits themselves lie inside the zone: 8000 holds nothing, while 8001 on LeftX holds
    // VK_RIGHT.
    if (value >= -kPadDeadZone && value <= kPadDeadZone)
        return {};
    const bool negative = value < 0;
    if (axis == PadAxis::LeftX)
        return {negative ? VK_LEFT : VK_RIGHT};
    if (axis == PadAxis::LeftY)
        return {negative ? VK_UP : VK_DOWN};
    return {};
}

void PadKeyMapper::Button(int32_t pad, PadButton button, bool down)
{
    // An out-of-range button would land in the axis slots, which start at index PadButton::Count,
    // or beyond them.
    if (button < PadButton::Count)
        Hold(Find(pad), static_cast<size_t>(button), KeysOfButton(button, down));
}

void PadKeyMapper::Axis(int32_t pad, PadAxis axis, int value)
{
    if (axis < PadAxis::Count)
        Hold(Find(pad), static_cast<size_t>(PadButton::Count) + static_cast<size_t>(axis),
             KeysOfAxis(axis, value));
}

void PadKeyMapper::Remove(int32_t pad)
{
    const auto it = std::find_if(m_pads.begin(), m_pads.end(), [pad](const Pad& p) { return p.id == pad; });
    if (it == m_pads.end())
        return;
    // An empty key list releases whatever the control held. Erasing the pad without this would
    // leave its counts in m_holders and its keys down.
    for (size_t control = 0; control < kControls; ++control)
        Hold(*it, control, {});
    m_pads.erase(it);
}

void PadKeyMapper::Reset()
{
    m_pads.clear();
    m_holders.fill(0);
}

PadKeyMapper::Pad& PadKeyMapper::Find(int32_t pad)
{
    for (Pad& p : m_pads)
        if (p.id == pad)
            return p;
    // Adding a pad may move the others in memory, so a reference from Find is good only until a
    // later Find adds one.
    m_pads.push_back(Pad{pad, {}});
    return m_pads.back();
}

// If the d-pad and the stick both hold VK_LEFT, its count is 2: the first release brings it to 1
// and posts nothing, the second brings it to 0 and posts KeyUp. Keys found in both the old and the
// new list are skipped, so repeated input posts nothing.
void PadKeyMapper::Hold(Pad& pad, size_t control, std::vector<int> keys)
{
    std::vector<int>& held = pad.held[control];
    // Let go first, so that a stick swung from left to right releases left before right goes down.
    for (int vk : held)
        if (std::find(keys.begin(), keys.end(), vk) == keys.end() && --m_holders[vk] == 0)
            PostWindowMessage(WindowMessage::Key(MessageKind::KeyUp, vk));
    for (int vk : keys)
        if (std::find(held.begin(), held.end(), vk) == held.end() && m_holders[vk]++ == 0)
            PostWindowMessage(WindowMessage::Key(MessageKind::KeyDown, vk));
    held = std::move(keys);
}

PadKeyMapper& PadKeys()
{
    static PadKeyMapper mapper;
    return mapper;
}
} // namespace platform
