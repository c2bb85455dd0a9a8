/*
 * Snaps a float to a step by integer remainder.
 */
#include "editor/Snap.h"

#include <cmath>
#include <cstdlib>

float Snap(float v, int step)
{
    if (v == 0.0f || !std::isfinite(v) || step <= 0)
        return 0.0f;
    // Far beyond any level; keeps the integer arithmetic defined.
    const double limit = 1.0e9;
    const long long c = static_cast<long long>(std::ceil(std::fmax(-limit, std::fmin(limit, v))));
    const long long remainder = c % step;
    // With step 10, 14.2 becomes 15, remainder 5, and goes to 20; -15 goes to -20.
    long long snapped = c - remainder;
    if (std::llabs(remainder) * 2 >= step)
        snapped += remainder > 0 ? step : -step;
    return static_cast<float>(snapped);
}
