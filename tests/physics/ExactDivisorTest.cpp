#include "physics/ExactDivisor.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

namespace test
{
namespace
{
uint32_t Bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

// Every sign and exponent, with a zero mantissa and with random ones, and the specials.
TEST(ExactDivisor, DividesAsTheDivisionItReplacesBitForBit)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> word;
    uint32_t exact = 0;
    for (uint32_t sign : {0u, 1u})
        for (uint32_t exponent = 0; exponent <= 255; ++exponent)
            for (uint32_t mantissa : {0u, 1u, 0x400000u, word(random) & 0x7fffffu})
            {
                const float divisor = std::bit_cast<float>((sign << 31) | (exponent << 23) | mantissa);
                const ExactDivisor d = ExactDivisor::Of(divisor);
                // Exact exactly when the correctly rounded inverse is a normal power of two.
                const float inverse = 1.0f / divisor;
                const bool expected = std::isnormal(divisor) && std::isnormal(inverse) &&
                                      (Bits(divisor) & 0x7fffffu) == 0 && (Bits(inverse) & 0x7fffffu) == 0;
                ASSERT_EQ(d.exactInverse != 0.0f, expected) << divisor;
                if (expected)
                {
                    ASSERT_EQ(Bits(d.exactInverse), Bits(inverse)) << divisor;
                    ++exact;
                }
                for (int k = 0; k < 64; ++k)
                {
                    const float x = std::bit_cast<float>(word(random));
                    const float quotient = x / divisor;
                    if (!std::isnan(quotient))
                        ASSERT_EQ(Bits(d.Divide(x)), Bits(quotient)) << x << " / " << divisor;
                }
            }
    EXPECT_EQ(exact, 2u * 253u); // exponents 1 .. 253 of either sign
}
} // namespace
} // namespace test
