/*
 * Passes keys, mouse and text on to ImGui's input state. Moves, wheel and text go straight
 * through, while keys and buttons also go through s_deferral, where both share one index range. A
 * press shows at once; a release is only marked, and NextFrame carries it out.
 */
#include "editor/EditorInput.h"

#include <array>
#include <imgui.h>

namespace editor_input
{
namespace
{
ImGuiIO* Io()
{
    return ImGui::GetCurrentContext() ? &ImGui::GetIO() : nullptr;
}

// Keys, then the mouse buttons after them.
constexpr int kKeys = IM_ARRAYSIZE(ImGuiIO{}.KeysDown);
constexpr int kButtons = IM_ARRAYSIZE(ImGuiIO{}.MouseDown);
struct Deferral
{
    std::array<bool, kKeys + kButtons> pressedSinceFrame{};
    std::array<bool, kKeys + kButtons> releaseNextFrame{};
    std::array<bool, kKeys + kButtons> releaseNow{};
};
Deferral s_deferral;

// Index kKeys + 1, for example, is MouseDown[1], the right button.
bool& Slot(ImGuiIO& io, int index)
{
    return index < kKeys ? io.KeysDown[index] : io.MouseDown[index - kKeys];
}

void Set(int index, bool down)
{
    ImGuiIO* io = Io();
    if (!io)
        return;
    if (down)
    {
        Slot(*io, index) = true;
        s_deferral.pressedSinceFrame[index] = true;
        // A second press before the frame calls off the release noted for the first, so the key
        // stays down.
        s_deferral.releaseNextFrame[index] = false;
    }
    else if (s_deferral.pressedSinceFrame[index])
        s_deferral.releaseNextFrame[index] = true;
    else
        // Let go after the coming frame: a modifier released together with the key it
        // modifies (Shift+F tapped) still holds for that key.
        s_deferral.releaseNow[index] = true;
}
} // namespace

void SetKey(int vk, bool down)
{
    if (vk >= 0 && vk < kKeys)
        Set(vk, down);
}

void NextFrame()
{
    ImGuiIO* io = Io();
    if (!io)
        return;
    for (int i = 0; i < kKeys + kButtons; ++i)
    {
        // Old releases are carried out before the newer ones move up. A tap between two frames is
        // thus only moved to releaseNow by the first call, its frame sees the key down, and the
        // second call lets it go.
        if (s_deferral.releaseNow[i])
            Slot(*io, i) = false;
        s_deferral.releaseNow[i] = s_deferral.releaseNextFrame[i];
        s_deferral.releaseNextFrame[i] = false;
        s_deferral.pressedSinceFrame[i] = false;
    }
}

bool Down(int vk)
{
    ImGuiIO* io = Io();
    return io && vk >= 0 && vk < kKeys && io->KeysDown[vk];
}

void AddCharacter(uint32_t codeUnit)
{
    // ImGui joins the two halves of a surrogate pair, so they must arrive in order, one call each.
    if (ImGuiIO* io = Io())
        io->AddInputCharacterUTF16(static_cast<ImWchar16>(codeUnit));
}

void SetMousePosition(float x, float y)
{
    if (ImGuiIO* io = Io())
        io->MousePos = ImVec2(x, y);
}

void SetMouseButton(int button, bool down)
{
    if (button >= 0 && button < kButtons)
        Set(kKeys + button, down);
}

void AddWheel(float notches)
{
    // Added up, since several notches may arrive before ImGui uses and resets the value in a
    // frame.
    if (ImGuiIO* io = Io())
        io->MouseWheel += notches;
}
} // namespace editor_input
