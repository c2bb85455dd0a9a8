#pragma once

// Top floor (app): included by main, the app folder and tests, never by the folders below.

#include "core/Timer.h"

// Timer on the platform's high-resolution counter (or the virtual clock, when one is set).
class TimerImplementation : public Timer
{
public:
    TimerImplementation();

    double Tick() override;
    // Tick in the counter's own ticks, and their length in seconds: a recording keeps the
    // ticks, so a replay's frames last exactly as long.
    int64_t TickTicks();
    double Seconds(int64_t ticks) const
    {
        return static_cast<double>(ticks) / static_cast<double>(m_frequency);
    }
    double TotalSeconds() override;
    double Peek() override;
    int64_t TotalTicks() override;
    int64_t Frequency() override;
    double Reset() override;

private:
    int64_t m_frequency;
    int64_t m_mark;
    int64_t m_start;
};
