#pragma once

#include <chrono>

// Runs `frame` `warmUp` times, then for `seconds` of wall time, and returns the frames a second.
template <class Frame> double FramesPerSecond(Frame frame, double seconds, int warmUp)
{
    for (int i = 0; i < warmUp; ++i)
        frame();
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    double elapsed = 0.0;
    while (elapsed < seconds)
    {
        frame();
        ++frames;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return frames / elapsed;
}
