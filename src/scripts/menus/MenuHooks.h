#pragma once

#include <functional>

// What the menus need from the window and the settings above them, installed by the top
// of the program (the scripts never include it). Without hooks (scripts run on their own in
// tests) the pointer is nowhere, the window is not fullscreen and nothing is saved.
namespace menu
{
struct Pointer
{
    float x = -1.0f; // client pixels, origin top-left, y down
    float y = -1.0f;
    bool released = false; // the left button went up and no button has taken it yet
};

struct Hooks
{
    std::function<Pointer()> pointer;
    std::function<void()> takeRelease; // a menu row consumed the click
    std::function<bool()> fullscreen;
    std::function<void()> toggleFullscreen;
    std::function<void()> saveSettings; // the settings that last between runs
};

void InstallHooks(Hooks hooks);
const Hooks& InstalledHooks();

Pointer CurrentPointer();
void TakeRelease();
bool Fullscreen();
void ToggleFullscreen();
void SaveSettings();
} // namespace menu
