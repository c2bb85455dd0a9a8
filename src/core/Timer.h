#pragma once

// Base header: any folder may include it.

#include <cstdint>

// A clock with a movable mark. Seconds are counter differences over the frequency.
class Timer
{
public:
    virtual ~Timer() = default;

    // Seconds since the mark, then moves the mark to now.
    virtual double Tick() = 0;
    // Seconds since the timer was created.
    virtual double TotalSeconds() = 0;
    // Seconds since the mark; the mark stays.
    virtual double Peek() = 0;
    // Counter ticks since the timer was created.
    virtual int64_t TotalTicks() = 0;
    // Counter ticks per second.
    virtual int64_t Frequency() = 0;
    // Moves the mark to now and returns the new counter value in ticks.
    virtual double Reset() = 0;
};
