#include "app/Settings.h"

#include "app/WinSys.h"
#include "audio/SoundSys.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/SafeReplace.h"
#include "core/UserPaths.h"
#include "entities/XmlValues.h"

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
    if (text.empty() || *end != '\0' || !std::isfinite(volume))
    {
        Complain(path, std::string(name) + " is '" + text + "', not a number");
        return fallback;
    }
    return UsableVolume(volume);
}
} // namespace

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
    if (!fs::is_regular_file(path, error))
    {
        Complain(path, "not a regular file");
        return values;
    }
    if (fs::file_size(path, error) > kLargestFile)
    {
        Complain(path, "it is larger than " + std::to_string(kLargestFile / (1024 * 1024)) + " MB");
        return values;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_file(path.c_str());
    const pugi::xml_node root = document.child(kRoot);
    if (!result || !root)
    {
        Complain(path, result ? std::string("no <") + kRoot + "> element" : result.description());
        return values;
    }
    values.fullscreen = ReadBool(root, "fullscreen", values.fullscreen, path);
    values.muted = ReadBool(root, "muted", values.muted, path);
    values.musicVolume = ReadVolume(root, "musicVolume", values.musicVolume, path);
    values.effectsVolume = ReadVolume(root, "effectsVolume", values.effectsVolume, path);
    return values;
}

bool Save(const Values& values, const std::string& path)
{
    if (path.empty())
    {
        LogError("Settings not saved: neither XDG_CONFIG_HOME nor HOME names a folder");
        return false;
    }
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    if (error)
    {
        LogError("Settings not saved: cannot create the folder of '" + path + "': " + error.message());
        return false;
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRoot);
    root.append_child("fullscreen").append_attribute("value") = values.fullscreen;
    root.append_child("muted").append_attribute("value") = values.muted;
    // As the reader takes them: "nan" would come back as the default, a huge value as 1.
    WriteFloat(root.append_child("musicVolume").append_attribute("value"), UsableVolume(values.musicVolume));
    WriteFloat(root.append_child("effectsVolume").append_attribute("value"),
               UsableVolume(values.effectsVolume));
    return SaveDocumentReplacing(document, path);
}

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
    return values;
}

void Apply(const Values& values)
{
    if (WinSys::HasInstance() && WinSys::Instance()->m_fullscreen != values.fullscreen)
        WinSys::Instance()->ToggleFullscreen();
    g_muted = values.muted;
    if (SoundSys::HasInstance())
        SoundSys::Instance()->SetVolumes(values.musicVolume, values.effectsVolume);
}

void ApplyStored()
{
    if (g_headless)
        return;
    const std::string path = FilePath();
    if (!path.empty())
        RemoveStaleSaveTemporary(path);
    std::error_code error;
    if (path.empty() || !fs::exists(path, error))
    {
        Log("Settings::Load::No settings file, defaults kept");
        return;
    }
    const Values values = Load(path, Current());
    Apply(values);
    Log(std::string("Settings::Load::") + (values.fullscreen ? "fullscreen" : "windowed") +
        (values.muted ? ", muted" : ", sound on") + ", music " + std::to_string(values.musicVolume) +
        ", effects " + std::to_string(values.effectsVolume));
}

void SaveCurrent()
{
    if (!g_headless)
        Save(Current(), FilePath());
}
} // namespace settings
