#pragma once

// Top floor (app): included by main, the app folder and tests, never by the folders below.

#include "core/Timer.h"

// Timer on the platform's high-resolution counter (or the virtual clock, when one is set).
class TimerImplementation : public Timer
{
public:
    TimerImplementation();

    double Tick() override;
    double TotalSeconds() override;
    double Peek() override;
    int64_t TotalTicks() override;
    int64_t Frequency() override;
    double Reset() override;

private:
    double Seconds(int64_t ticks) const
    {
        return static_cast<double>(ticks) / static_cast<double>(m_frequency);
    }

    int64_t m_frequency;
    int64_t m_mark;
    int64_t m_start;
};
