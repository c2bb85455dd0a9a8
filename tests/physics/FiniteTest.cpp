/*
 * Holds AllFinite to the answer of std::isfinite, first for single values and then for lists and
 * vectors, where one bad value must decide the result.
 */
#include "physics/Finite.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace test
{
namespace
{
float FromBits(uint32_t bits)
{
    return std::bit_cast<float>(bits);
}

TEST(AllFinite, AgreesWithIsfiniteOnEveryKindOfFloat)
{
    // The patterns sit on both sides of the boundary: 0x7f7fffff is the largest finite value,
    // 0x7f800000 is infinity, and 0x7f800001 is already a NaN.
    const float special[] = {0.0f,
                             -0.0f,
                             std::numeric_limits<float>::denorm_min(),
                             -std::numeric_limits<float>::denorm_min(),
                             FLT_MIN,
                             FLT_MAX,
                             -FLT_MAX,
                             INFINITY,
                             -INFINITY,
                             NAN,
                             -NAN,
                             std::numeric_limits<float>::signaling_NaN(),
                             FromBits(0x7f800001u), // the smallest NaN payload
                             FromBits(0xffffffffu),
                             FromBits(0x7f7fffffu), // FLT_MAX by its bits
                             FromBits(0x00800000u)};
    for (const float value : special)
        EXPECT_EQ(AllFinite(value), std::isfinite(value)) << std::bit_cast<uint32_t>(value);

    // A fixed seed repeats the same values on each run. About one pattern in 256 has the exponent
    // of infinity or NaN, so some 780 of these are not finite.
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i)
    {
        const float value = FromBits(random());
        ASSERT_EQ(AllFinite(value), std::isfinite(value)) << std::bit_cast<uint32_t>(value);
    }
}

TEST(AllFinite, OneValueThatIsNotFiniteAnywhereInTheListDecides)
{
    // Puts each bad value in each position, so a check that skips an argument fails.
    for (const float bad : {NAN, INFINITY, -INFINITY})
        for (int at = 0; at < 5; ++at)
        {
            float values[5] = {1.0f, -FLT_MAX, 0.0f, FLT_MIN, 3.0f};
            values[at] = bad;
            EXPECT_FALSE(AllFinite(values[0], values[1], values[2], values[3], values[4]))
                << bad << " at " << at;
        }
    // Extreme values and a negative zero are still finite, also side by side.
    EXPECT_TRUE(AllFinite(FLT_MAX, -FLT_MAX, FLT_MAX, -0.0f));
    EXPECT_TRUE(AllFinite(Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_FALSE(AllFinite(Vec3{1.0f, 2.0f, NAN}));
}
} // namespace
} // namespace test
