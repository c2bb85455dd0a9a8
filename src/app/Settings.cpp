/*
 * Carries the player's settings between an XML file and the running game, with Values as the
 * common form. Load and Save work between the file and Values, Current and Apply between Values
 * and the window, sound, mute flag and key bindings. ApplyStored joins Load and Apply, and
 * SaveCurrent joins Current and Save. An entry that is broken costs only itself: the reader
 * reports it and keeps the value it was given as fallback.
 */
#include "app/Settings.h"

#include "app/WinSys.h"
#include "audio/SoundSys.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/SafeReplace.h"
#include "core/UserPaths.h"
#include "entities/XmlValues.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>

namespace settings
{
namespace
{
namespace fs = std::filesystem;

constexpr const char* kRoot = "Settings";
// A settings file is a few hundred bytes; anything near this is not one, and is not read.
constexpr uintmax_t kLargestFile = 1024 * 1024;

void Complain(const std::string& path, const std::string& problem)
{
    LogError("Settings '" + path + "': " + problem + "; using the defaults");
}

// Only the exact words "true" and "false" count; "1" or "True" is reported and gives the fallback.
// A missing element yields an empty pugixml handle, so the chained lookup is valid and falls back
// silently.
bool ReadBool(pugi::xml_node root, const char* name, bool fallback, const std::string& path)
{
    const pugi::xml_attribute value = root.child(name).attribute("value");
    if (!value)
        return fallback;
    const std::string text = value.as_string();
    if (text == "true" || text == "false")
        return text == "true";
    Complain(path, std::string(name) + " is '" + text + "', not true or false");
    return fallback;
}

// The finite test has to come first, because clamp would hand a NaN back unchanged. NaN and both
// infinities become 0, so a bad value is silent and not loud.
float UsableVolume(float volume)
{
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float ReadVolume(pugi::xml_node root, const char* name, float fallback, const std::string& path)
{
    const pugi::xml_attribute value = root.child(name).attribute("value");
    if (!value)
        return fallback;
    const std::string text = value.as_string();
    char* end = nullptr;
    const float volume = std::strtof(text.c_str(), &end);
    // strtof stops at the first character it cannot use, so "0.5x" leaves `end` on the x and is
    // refused. Empty text needs its own test, as `end` then already stands on the terminator. A
    // finite number out of range, such as 2.5, is clamped to 1 without a complaint.
    if (text.empty() || *end != '\0' || !std::isfinite(volume))
    {
        Complain(path, std::string(name) + " is '" + text + "', not a number");
        return fallback;
    }
    return UsableVolume(volume);
}
// Fills in only the actions the file names; the others keep the key already in `values`.
void ReadKeys(pugi::xml_node root, Values& values, const std::string& path)
{
    const pugi::xml_node keys = root.child("keys");
    const auto& actions = platform::GameKeys();
    for (size_t i = 0; i < platform::kGameKeyCount; ++i)
    {
        const pugi::xml_attribute key = keys.child(actions[i].name).attribute("key");
        if (!key)
            continue;
        const std::string text = key.as_string();
        const int vk = text == "none" ? 0 : platform::VirtualKeyFromName(text);
        // 0 means both "no key" and "name not known", so the text has to tell a deliberate "none"
        // from a wrong name.
        if (vk == 0 && text != "none")
            Complain(path,
                     std::string("the key of ") + actions[i].name + " is '" + text + "', not a key name");
        else
            values.keys[i] = vk;
    }
}
} // namespace

std::array<int, platform::kGameKeyCount> Values::DefaultKeys()
{
    std::array<int, platform::kGameKeyCount> keys{};
    for (size_t i = 0; i < platform::kGameKeyCount; ++i)
        keys[i] = platform::GameKeys()[i].key;
    return keys;
}

std::string FilePath()
{
    const std::string dir = UserConfigDir();
    return dir.empty() ? std::string() : dir + "settings.xml";
}

Values Load(const std::string& path, const Values& defaults)
{
    Values values = defaults;
    std::error_code error;
    if (path.empty() || !fs::exists(path, error))
        return values;
    // Turned away before it is opened: reading from a pipe, for example, could wait without end.
    if (!fs::is_regular_file(path, error))
    {
        Complain(path, "not a regular file");
        return values;
    }
    // When the size cannot be found, file_size returns the largest value of its type, so such a
    // file is refused here too.
    if (fs::file_size(path, error) > kLargestFile)
    {
        Complain(path, "it is larger than " + std::to_string(kLargestFile / (1024 * 1024)) + " MB");
        return values;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_file(path.c_str());
    const pugi::xml_node root = document.child(kRoot);
    // After a parse error pugixml can still hold the part it had read; the values of such a half
    // document are not used.
    if (!result || !root)
    {
        Complain(path, result ? std::string("no <") + kRoot + "> element" : result.description());
        return values;
    }
    // Each reader gets the value already in `values` as its fallback, so what the file lacks stays
    // as the caller's defaults had it.
    values.fullscreen = ReadBool(root, "fullscreen", values.fullscreen, path);
    values.muted = ReadBool(root, "muted", values.muted, path);
    values.musicVolume = ReadVolume(root, "musicVolume", values.musicVolume, path);
    values.effectsVolume = ReadVolume(root, "effectsVolume", values.effectsVolume, path);
    ReadKeys(root, values, path);
    return values;
}

bool Save(const Values& values, const std::string& path)
{
    // FilePath gives an empty path when there is no folder for settings.
    if (path.empty())
    {
        LogError("Settings not saved: neither XDG_CONFIG_HOME nor HOME names a folder");
        return false;
    }
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    // A folder that already exists is no error, so only a real failure ends the save.
    if (error)
    {
        LogError("Settings not saved: cannot create the folder of '" + path + "': " + error.message());
        return false;
    }
    pugi::xml_document document;
    // The element and attribute names written from here on must stay the same as those Load and
    // ReadKeys look up.
    pugi::xml_node root = document.append_child(kRoot);
    root.append_child("fullscreen").append_attribute("value") = values.fullscreen;
    root.append_child("muted").append_attribute("value") = values.muted;
    // As the reader takes them: "nan" would come back as the default, a huge value as 1.
    WriteFloat(root.append_child("musicVolume").append_attribute("value"), UsableVolume(values.musicVolume));
    WriteFloat(root.append_child("effectsVolume").append_attribute("value"),
               UsableVolume(values.effectsVolume));
    pugi::xml_node keys = root.append_child("keys");
    for (size_t i = 0; i < platform::kGameKeyCount; ++i)
    {
        // An action without a key is written as "none", which ReadKeys turns back into 0; leaving
        // it out would bring back the default key on the next load.
        const std::string name = values.keys[i] == 0 ? "none" : platform::VirtualKeyName(values.keys[i]);
        keys.append_child(platform::GameKeys()[i].name).append_attribute("key") = name.c_str();
    }
    return SaveDocumentReplacing(document, path);
}

// Works without a window or sound system as well: fullscreen is then false and the volumes are the
// 1.0 that Values starts with.
Values Current()
{
    Values values;
    values.fullscreen = WinSys::HasInstance() && WinSys::Instance()->m_fullscreen;
    values.muted = g_muted;
    if (SoundSys::HasInstance())
    {
        values.musicVolume = SoundSys::Instance()->MusicVolume();
        values.effectsVolume = SoundSys::Instance()->EffectsVolume();
    }
    for (size_t i = 0; i < platform::kGameKeyCount; ++i)
        values.keys[i] = platform::BoundKey(static_cast<platform::GameKey>(i));
    return values;
}

void Apply(const Values& values)
{
    // ToggleFullscreen can only flip the state, so it is called just when the two differ.
    if (WinSys::HasInstance() && WinSys::Instance()->m_fullscreen != values.fullscreen)
        WinSys::Instance()->ToggleFullscreen();
    g_muted = values.muted;
    if (SoundSys::HasInstance())
        SoundSys::Instance()->SetVolumes(values.musicVolume, values.effectsVolume);
    // Starting from a reset keeps bindings made earlier in the run from mixing with the ones in
    // `values`.
    platform::ResetKeyBindings();
    for (size_t i = 0; i < platform::kGameKeyCount; ++i)
        if (values.keys[i] != 0)
            platform::BindKey(static_cast<platform::GameKey>(i), values.keys[i]);
}

void ApplyStored()
{
    if (g_headless)
        return;
    const std::string path = FilePath();
    // Clears away what an interrupted save may have left beside the file, before the file is
    // looked for.
    if (!path.empty())
        RemoveStaleSaveTemporary(path);
    std::error_code error;
    if (path.empty() || !fs::exists(path, error))
    {
        Log("Settings::Load::No settings file, defaults kept");
        return;
    }
    // The running game's state serves as defaults, so an entry the file lacks keeps, for example,
    // the fullscreen choice of the window configuration. The window and sound systems must
    // therefore exist by now for their settings to be read and set.
    const Values values = Load(path, Current());
    Apply(values);
    std::string keys;
    // The log names only the keys that differ from their defaults.
    for (size_t i = 0; i < platform::kGameKeyCount; ++i)
        if (values.keys[i] != platform::GameKeys()[i].key)
            keys += std::string(", ") + platform::GameKeys()[i].name + " " +
                    (values.keys[i] ? platform::VirtualKeyName(values.keys[i]) : "none");
    Log(std::string("Settings::Load::") + (values.fullscreen ? "fullscreen" : "windowed") +
        (values.muted ? ", muted" : ", sound on") + ", music " + std::to_string(values.musicVolume) +
        ", effects " + std::to_string(values.effectsVolume) + keys);
}

// The result is not needed here, since Save reports its own failures.
void SaveCurrent()
{
    if (!g_headless)
        Save(Current(), FilePath());
}
} // namespace settings
