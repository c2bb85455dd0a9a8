/*
 * Measures time as differences between readings of one platform counter, kept as whole ticks and
 * turned into seconds only at the end. m_mark moves with each Tick or Reset, while m_start stays
 * where construction put it.
 */
#include "app/TimerImplementation.h"

#include "platform/Clock.h"

TimerImplementation::TimerImplementation()
    : m_frequency(platform::PerformanceFrequency()), m_mark(platform::PerformanceCounter()), m_start(m_mark)
{
}

double TimerImplementation::Tick()
{
    return Seconds(TickTicks());
}

// One reading both ends this frame and begins the next, so no time is lost between frames.
int64_t TimerImplementation::TickTicks()
{
    const int64_t now = platform::PerformanceCounter();
    const int64_t ticks = now - m_mark;
    m_mark = now;
    return ticks;
}

double TimerImplementation::TotalSeconds()
{
    return Seconds(platform::PerformanceCounter() - m_start);
}

// Leaves the mark in place, so the next Tick still counts the whole frame.
double TimerImplementation::Peek()
{
    return Seconds(platform::PerformanceCounter() - m_mark);
}

int64_t TimerImplementation::TotalTicks()
{
    return platform::PerformanceCounter() - m_start;
}

int64_t TimerImplementation::Frequency()
{
    return m_frequency;
}

// Drops the time since the last mark. The result is the raw counter reading in ticks, not seconds.
double TimerImplementation::Reset()
{
    m_mark = platform::PerformanceCounter();
    return static_cast<double>(m_mark);
}
