#include "core/Log.h"

#include "core/Globals.h"

#include <cstdio>

void Log(std::string_view line)
{
    if (!g_verbose)
        return;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void LogError(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
