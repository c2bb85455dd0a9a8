#pragma once

#include "core/Vec.h"

#include <bit>
#include <cstdint>

// Whether every value is a finite number. An exponent of all ones (the infinities and
// the NaNs) is the only one that carries into the sign bit when one is added to it, so
// the carries of all values, or-ed together, decide: a few integer operations without
// branches or a chain of dependent comparisons. The per-body checks of a step cost little
// this way while, as nearly always, everything is finite.
template <class... Floats> bool AllFinite(Floats... values)
{
    constexpr uint32_t kExponent = 0x7f800000u;
    constexpr uint32_t kExponentOne = 0x00800000u;
    constexpr uint32_t kSign = 0x80000000u;
    const uint32_t carries = (((std::bit_cast<uint32_t>(values) & kExponent) + kExponentOne) | ...);
    return (carries & kSign) == 0;
}

inline bool AllFinite(const Vec3& v)
{
    return AllFinite(v.x, v.y, v.z);
}
