/*
 * Writes key, mouse and text input into the current ImGui context's IO state, which the next ImGui
 * frame reads. Each call looks the context up afresh.
 */
#include "editor/EditorInput.h"

#include <imgui.h>

namespace editor_input
{
namespace
{
ImGuiIO* Io()
{
    return ImGui::GetCurrentContext() ? &ImGui::GetIO() : nullptr;
}
} // namespace

void SetKey(int vk, bool down)
{
    // The key code is itself the index into KeysDown, so codes outside the array are dropped.
    ImGuiIO* io = Io();
    if (io && vk >= 0 && vk < static_cast<int>(IM_ARRAYSIZE(io->KeysDown)))
        io->KeysDown[vk] = down;
}

void AddCharacter(uint32_t codeUnit)
{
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
    ImGuiIO* io = Io();
    if (io && button >= 0 && button < static_cast<int>(IM_ARRAYSIZE(io->MouseDown)))
        io->MouseDown[button] = down;
}

void AddWheel(float notches)
{
    // Added, not assigned, so several wheel events before one frame all count.
    if (ImGuiIO* io = Io())
        io->MouseWheel += notches;
}
} // namespace editor_input
