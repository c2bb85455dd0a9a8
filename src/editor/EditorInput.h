#pragma once

#include <cstdint>

// Feeds the editor UI's input state. The editor creates the UI context; until it
// exists (and in runs without an editor) every call does nothing.
namespace editor_input
{
void SetKey(int vk, bool down);
// One UTF-16 code unit of typed text.
void AddCharacter(uint32_t codeUnit);
void SetMousePosition(float x, float y);
// 0 left, 1 right, 2 middle.
void SetMouseButton(int button, bool down);
void AddWheel(float notches);
// At the start of each UI frame. A key or button let go is let go for the UI only after
// the coming frame has seen it down: a quick tap (a scripted or synthetic click) and a
// modifier let go with its key would otherwise be missed.
void NextFrame();
// Whether the UI holds the key down (deferred releases included).
bool Down(int vk);
} // namespace editor_input
