/*
 * Writes diagnostics and errors to the standard streams, and copies each error to the ErrorCapture
 * objects alive on the calling thread. Those form a stack linked through m_outer, with t_capture
 * at the innermost.
 */
#include "core/Log.h"

#include "core/Globals.h"

#include <climits>
#include <cmath>
#include <cstdio>

void Log(std::string_view line)
{
    if (!g_verbose)
        return;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string LogUnits(double value)
{
    // The cast truncates towards zero, so anything less than one unit outside int still fits:
    // 2147483647.5 gives 2147483647.
    if (std::isfinite(value) && value > INT_MIN - 1.0 && value < INT_MAX + 1.0)
        return std::to_string(static_cast<int>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

namespace
{
thread_local ErrorCapture* t_capture = nullptr;
}

ErrorCapture::ErrorCapture() : m_outer(t_capture)
{
    t_capture = this;
}

// Captures must end in the reverse order of their creation, as scoped locals do, or t_capture is
// left pointing at a dead one.
ErrorCapture::~ErrorCapture()
{
    t_capture = m_outer;
}

void LogError(std::string_view line)
{
    for (ErrorCapture* capture = t_capture; capture; capture = capture->m_outer)
        capture->m_last = line;
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
