#pragma once

// Base header: any folder may include it.

#include <string>
#include <string_view>

// Writes one diagnostic line to standard output while g_verbose is set.
void Log(std::string_view line);

// Writes a line to standard error whatever g_verbose says: for failures the user must see.
void LogError(std::string_view line);

// A coordinate or length for a log line: whole units while it fits an int, else as "%g"
// (a level file may hold huge, infinite or NaN values, which no int can take).
std::string LogUnits(double value);

// While one lives, every LogError line is also kept here (still written to standard
// error), so that a caller can show the user why something it asked for failed.
// Captures nest: each live one sees the lines.
class ErrorCapture
{
public:
    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // The last line captured, or empty.
    const std::string& Last() const { return m_last; }

private:
    friend void LogError(std::string_view line);
    std::string m_last;
    ErrorCapture* m_outer;
};
