/*
 * Keeps one set of callbacks for the menus and forwards each call to its callback, testing it
 * first because calling an empty std::function throws; installing a new set replaces all the old
 * callbacks.
 */
#include "scripts/menus/MenuHooks.h"

namespace menu
{
namespace
{
Hooks s_hooks;
} // namespace

void InstallHooks(Hooks hooks)
{
    s_hooks = std::move(hooks);
}

const Hooks& InstalledHooks()
{
    return s_hooks;
}

Pointer CurrentPointer()
{
    return s_hooks.pointer ? s_hooks.pointer() : Pointer{};
}

void TakeRelease()
{
    if (s_hooks.takeRelease)
        s_hooks.takeRelease();
}

bool Fullscreen()
{
    return s_hooks.fullscreen && s_hooks.fullscreen();
}

void ToggleFullscreen()
{
    if (s_hooks.toggleFullscreen)
        s_hooks.toggleFullscreen();
}

void SaveSettings()
{
    if (s_hooks.saveSettings)
        s_hooks.saveSettings();
}
} // namespace menu
