/*
 * Turns key names into virtual-key codes and back, and folds left and right modifiers into one
 * code. Both directions share one name table, while letters, digits, function keys and numpad
 * digits are computed from their code ranges instead of being listed. A name nobody knows gives 0
 * and a code without a name gives an empty string. The code keeps no state, so calls can come in
 * any order.
 */
#include "platform/VirtualKeys.h"

#include <array>
#include <cctype>
#include <string>

namespace platform
{
namespace
{
struct NamedKey
{
    const char* name;
    int vk;
};

// Names must be upper case, because the lookup compares them with upper-cased text. Where two rows
// share a code, the first is the name written back: BACKSPACE is accepted for VK_BACK, but
// VirtualKeyName returns BACK.
constexpr std::array kNamedKeys = {
    NamedKey{"LBUTTON", VK_LBUTTON},
    NamedKey{"RBUTTON", VK_RBUTTON},
    NamedKey{"MBUTTON", VK_MBUTTON},
    NamedKey{"BACK", VK_BACK},
    NamedKey{"BACKSPACE", VK_BACK},
    NamedKey{"TAB", VK_TAB},
    NamedKey{"RETURN", VK_RETURN},
    NamedKey{"ENTER", VK_RETURN},
    NamedKey{"SHIFT", VK_SHIFT},
    NamedKey{"CONTROL", VK_CONTROL},
    NamedKey{"CTRL", VK_CONTROL},
    NamedKey{"MENU", VK_MENU},
    NamedKey{"ALT", VK_MENU},
    NamedKey{"PAUSE", VK_PAUSE},
    NamedKey{"CAPITAL", VK_CAPITAL},
    NamedKey{"ESCAPE", VK_ESCAPE},
    NamedKey{"ESC", VK_ESCAPE},
    NamedKey{"SPACE", VK_SPACE},
    NamedKey{"PRIOR", VK_PRIOR},
    NamedKey{"PAGEUP", VK_PRIOR},
    NamedKey{"NEXT", VK_NEXT},
    NamedKey{"PAGEDOWN", VK_NEXT},
    NamedKey{"END", VK_END},
    NamedKey{"HOME", VK_HOME},
    NamedKey{"LEFT", VK_LEFT},
    NamedKey{"UP", VK_UP},
    NamedKey{"RIGHT", VK_RIGHT},
    NamedKey{"DOWN", VK_DOWN},
    NamedKey{"SNAPSHOT", VK_SNAPSHOT},
    NamedKey{"INSERT", VK_INSERT},
    NamedKey{"DELETE", VK_DELETE},
    NamedKey{"LWIN", VK_LWIN},
    NamedKey{"RWIN", VK_RWIN},
    NamedKey{"APPS", VK_APPS},
    NamedKey{"MULTIPLY", VK_MULTIPLY},
    NamedKey{"ADD", VK_ADD},
    NamedKey{"SUBTRACT", VK_SUBTRACT},
    NamedKey{"DECIMAL", VK_DECIMAL},
    NamedKey{"DIVIDE", VK_DIVIDE},
    NamedKey{"NUMLOCK", VK_NUMLOCK},
    NamedKey{"SCROLL", VK_SCROLL},
    NamedKey{"LSHIFT", VK_LSHIFT},
    NamedKey{"RSHIFT", VK_RSHIFT},
    NamedKey{"LCONTROL", VK_LCONTROL},
    NamedKey{"RCONTROL", VK_RCONTROL},
    NamedKey{"LMENU", VK_LMENU},
    NamedKey{"RMENU", VK_RMENU},
    NamedKey{"OEM_1", VK_OEM_1},
    NamedKey{"OEM_PLUS", VK_OEM_PLUS},
    NamedKey{"OEM_COMMA", VK_OEM_COMMA},
    NamedKey{"OEM_MINUS", VK_OEM_MINUS},
    NamedKey{"OEM_PERIOD", VK_OEM_PERIOD},
    NamedKey{"OEM_2", VK_OEM_2},
    NamedKey{"OEM_3", VK_OEM_3},
    NamedKey{"OEM_4", VK_OEM_4},
    NamedKey{"OEM_5", VK_OEM_5},
    NamedKey{"OEM_6", VK_OEM_6},
    NamedKey{"OEM_7", VK_OEM_7},
};

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    // toupper is undefined for negative values other than EOF, so a char goes through unsigned
    // char first.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// "F1" to "F24" and "NUMPAD0" to "NUMPAD9".
int NumberedKey(std::string_view name)
{
    // Takes one or two decimal digits, which keeps the value within 0 to 99. On failure `out` may
    // hold a partial value, so the result is tested before it is used.
    auto number = [](std::string_view digits, int& out)
    {
        if (digits.empty() || digits.size() > 2)
            return false;
        out = 0;
        for (char c : digits)
        {
            if (c < '0' || c > '9')
                return false;
            out = out * 10 + (c - '0');
        }
        return true;
    };
    int n = 0;
    // "F5" gives VK_F1 + 4; "F0" and "F25" fail the range test and end up as 0.
    if (name.size() > 1 && name.front() == 'F' && number(name.substr(1), n) && n >= 1 && n <= 24)
        return VK_F1 + n - 1;
    // A length of 7 leaves exactly one digit, so "NUMPAD10" is refused.
    if (name.starts_with("NUMPAD") && name.size() == 7 && number(name.substr(6), n))
        return VK_NUMPAD0 + n;
    return 0;
}
} // namespace

int VirtualKeyFromName(std::string_view name)
{
    std::string upper = UpperCase(name);
    // The prefix is tested after upper-casing, so "vk_f5" is read as "F5".
    if (upper.starts_with("VK_"))
        upper.erase(0, 3);
    if (upper.size() == 1)
    {
        const char c = upper.front();
        // For letters and digits the code is the character itself: "a" gives 'A', 65.
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return c;
    }
    for (const NamedKey& key : kNamedKeys)
        if (upper == key.name)
            return key.vk;
    return NumberedKey(upper);
}

std::string VirtualKeyName(int vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return std::string(1, static_cast<char>(vk));
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return "F" + std::to_string(vk - VK_F1 + 1);
    if (vk >= VK_NUMPAD0 && vk < VK_NUMPAD0 + 10)
        return "NUMPAD" + std::to_string(vk - VK_NUMPAD0);
    // Reached only by codes outside the computed ranges; the first matching row wins.
    for (const NamedKey& key : kNamedKeys)
        if (key.vk == vk)
            return key.name;
    return {};
}

int SidelessKey(int vk)
{
    switch (vk)
    {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}
} // namespace platform
