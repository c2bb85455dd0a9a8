#include "core/UserPaths.h"

#include <cstdlib>

namespace
{
// An absolute directory from the environment variable, or empty.
std::string AbsoluteDir(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/')
        return {};
    return value;
}

std::string TolvaraDir(const char* variable, const char* homeFallback)
{
    std::string base = AbsoluteDir(variable);
    if (base.empty())
    {
        const std::string home = AbsoluteDir("HOME");
        if (home.empty())
            return {};
        base = home + homeFallback;
    }
    return base + "/tolvara/";
}
} // namespace

std::string UserConfigDir()
{
    return TolvaraDir("XDG_CONFIG_HOME", "/.config");
}

std::string UserDataDir()
{
    return TolvaraDir("XDG_DATA_HOME", "/.local/share");
}
