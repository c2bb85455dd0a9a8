/*
 * Supplies the time counter from SDL or from a virtual clock advanced by hand. One flag selects
 * the source of both counter and frequency, so readings taken before and after a switch cannot be
 * compared.
 */
#include "platform/Clock.h"

#include <SDL.h>
#include <cmath>

namespace platform
{
namespace
{
constexpr int64_t kVirtualFrequency = 1'000'000'000; // nanoseconds

bool s_virtual = false;
int64_t s_virtualFrequency = kVirtualFrequency;
int64_t s_virtualCounter = 0;
int64_t s_virtualFrameTicks = 0;

// Rounds to whole ticks: 1/60 s at 1,000,000,000 ticks a second becomes 16,666,667.
int64_t ToVirtualTicks(double seconds)
{
    return static_cast<int64_t>(std::llround(seconds * static_cast<double>(s_virtualFrequency)));
}
} // namespace

int64_t PerformanceCounter()
{
    if (s_virtual)
        return s_virtualCounter;
    return static_cast<int64_t>(SDL_GetPerformanceCounter());
}

int64_t PerformanceFrequency()
{
    if (s_virtual)
        return s_virtualFrequency;
    return static_cast<int64_t>(SDL_GetPerformanceFrequency());
}

void UseVirtualClock(double frameSeconds)
{
    UseVirtualClockTicks(kVirtualFrequency);
    // Must follow the call above, which zeroes the frame length and sets the frequency this
    // conversion uses.
    s_virtualFrameTicks = ToVirtualTicks(frameSeconds);
}

void UseVirtualClockTicks(int64_t frequency)
{
    s_virtual = true;
    s_virtualFrequency = frequency > 0 ? frequency : kVirtualFrequency;
    s_virtualCounter = 0;
    s_virtualFrameTicks = 0;
}

void SetVirtualFrameTicks(int64_t ticks)
{
    s_virtualFrameTicks = ticks;
}

void UseRealClock()
{
    s_virtual = false;
}

bool VirtualClockActive()
{
    return s_virtual;
}

void AdvanceVirtualFrame()
{
    s_virtualCounter += s_virtualFrameTicks;
}

void AdvanceVirtualClock(double seconds)
{
    s_virtualCounter += ToVirtualTicks(seconds);
}
} // namespace platform
