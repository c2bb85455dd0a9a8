#include "core/Log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

// A level may put any float into a coordinate or a depth that a script then logs: the line
// must say it without converting to an int what no int can hold.
TEST(LogUnits, WholeUnitsWithinAnIntAndTheNumberItselfBeyond)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {12.7, "12"},
        {-3.9, "-3"},
        {2147483647.0, "2147483647"},
        {-2147483648.0, "-2147483648"},
        {2147483648.0, "2.14748e+09"},
        {1e38, "1e+38"},
        {-1e38, "-1e+38"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(LogUnits(value), text) << value;
    EXPECT_NE(LogUnits(std::nan("")).find("nan"), std::string::npos);
}
