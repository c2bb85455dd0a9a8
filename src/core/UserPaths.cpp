/*
 * Maps shipped asset paths to the player's own copies and chooses which of the two to read or
 * write. The user folders come from environment variables, and an empty string stands for "no such
 * place" all the way through. The disk is consulted just to see whether a copy is a regular file;
 * no folder is created here.
 */
#include "core/UserPaths.h"

#include <cstdlib>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kShippedRoot = "Assets/";

// An absolute directory from the environment variable, or empty.
std::string AbsoluteDir(const char* variable)
{
    const char* value = std::getenv(variable);
    // A relative value is treated as unset, so the result never depends on the working directory.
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

std::string UserCopyOf(const std::string& relative)
{
    const std::string dir = UserDataDir();
    if (dir.empty())
        return {};
    std::string rest = relative;
    // Leading "./" parts go first, or the prefix test below would miss: "./Assets/Data/A.xml"
    // becomes "Data/A.xml".
    while (rest.starts_with("./"))
        rest.erase(0, 2);
    if (rest.starts_with(kShippedRoot))
        rest.erase(0, std::char_traits<char>::length(kShippedRoot));
    return dir + rest;
}

std::string PreferUserCopy(const std::string& base, const std::string& relative)
{
    const std::string copy = UserCopyOf(relative);
    std::error_code error;
    // With the error_code overload a failed lookup counts as no copy instead of throwing.
    if (!copy.empty() && fs::is_regular_file(copy, error))
        return copy;
    return base + relative;
}

namespace
{
// `path` below `base` + "Assets/", as a path relative to `base`; empty when it is not there.
std::string ShippedRelative(const std::string& base, const std::string& path)
{
    if (base.empty() || path.empty())
        return {};
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error).lexically_normal();
    if (error)
        return {};
    // Compared as text after ".." is folded, without following links: with base "/game/",
    // "/game/Assets/../x.xml" gives "x.xml", which is not shipped. A relative base never matches,
    // since the path has been made absolute.
    const fs::path relative = absolute.lexically_relative(fs::path(base).lexically_normal());
    const std::string text = relative.generic_string();
    return text.starts_with(kShippedRoot) ? text : std::string();
}
} // namespace

bool IsShippedPath(const std::string& base, const std::string& path)
{
    return !ShippedRelative(base, path).empty();
}

std::string WritablePathFor(const std::string& base, const std::string& path)
{
    const std::string relative = ShippedRelative(base, path);
    return relative.empty() ? path : UserCopyOf(relative);
}

std::string ReadablePathFor(const std::string& base, const std::string& path)
{
    // Looks where WritablePathFor sends writes, so a saved copy is what the next read finds.
    const std::string copy = IsShippedPath(base, path) ? WritablePathFor(base, path) : std::string();
    std::error_code error;
    return !copy.empty() && fs::is_regular_file(copy, error) ? copy : path;
}
