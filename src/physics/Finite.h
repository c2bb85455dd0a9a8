#pragma once

#include "engine/Vec.h"

#include <cfloat>
#include <cmath>

// Whether every value is a finite number: NaN and both infinities fail |v| <= FLT_MAX.
// One comparison a value and no branch, so that the per-body checks of a step cost
// little while, as nearly always, everything is finite.
template <class... Floats> bool AllFinite(Floats... values)
{
    return ((std::fabs(values) <= FLT_MAX) & ...);
}

inline bool AllFinite(const Vec3& v)
{
    return AllFinite(v.x, v.y, v.z);
}
