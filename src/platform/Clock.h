#pragma once

#include <cstdint>

namespace platform
{
// The high-resolution counter. While a virtual clock is set, the counter moves only
// when the clock is advanced, so every frame lasts exactly the chosen time.
int64_t PerformanceCounter();
int64_t PerformanceFrequency();

void UseVirtualClock(double frameSeconds);
// A virtual clock counting `frequency` ticks a second, whose frames last as long as each
// SetVirtualFrameTicks says: a replay runs on the very ticks its recording measured.
void UseVirtualClockTicks(int64_t frequency);
void SetVirtualFrameTicks(int64_t ticks);
void UseRealClock();
bool VirtualClockActive();

// Moves the virtual clock by one frame (no effect on the real clock).
void AdvanceVirtualFrame();
// Moves the virtual clock by any number of seconds (no effect on the real clock).
void AdvanceVirtualClock(double seconds);
} // namespace platform
