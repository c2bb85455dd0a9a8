/*
 * Hands out seeds from the clock, or from a running counter while s_next holds a value.
 */
#include "core/TimeSeed.h"

#include <ctime>
#include <optional>

namespace
{
std::optional<unsigned> s_next;
} // namespace

unsigned TimeSeed()
{
    if (s_next)
        return (*s_next)++;
    return static_cast<unsigned>(std::time(nullptr));
}

void FixTimeSeed(unsigned first)
{
    s_next = first;
}

void ReleaseTimeSeed()
{
    s_next.reset();
}
