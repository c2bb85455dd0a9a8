/*
 * Checks the parsing of text into numbers at two levels: the --fixed-dt option through
 * ParseLaunchOptions(), and whole numbers through ParseDecimal(). Both run tables of accepted and
 * refused texts, and a refused option must also be named in the error.
 */
#include "app/LaunchOptions.h"
#include "core/ConfigValues.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Puts a program name in front, since the first entry of an argument vector is not an option.
bool Parse(const std::vector<const char*>& arguments, LaunchOptions& options, std::string& error)
{
    std::vector<const char*> argv{"tolvara"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

// A frame time has to stay short: each frame runs the physics steps its time holds, so
// "--fixed-dt 1e9" once stalled the first frame on 144 billion of them.
TEST(LaunchOptions, FixedFrameTimeIsAboveZeroAndAtMostOneSecond)
{
    struct Case
    {
        const char* value;
        bool accepted;
    };
    // 1.0000001 lies just past the upper bound. A nan compares false with everything, so a range
    // test has to be written to refuse it, and 0.1s shows that trailing text is not ignored.
    const Case cases[] = {
        {"0.1", true}, {"1", true},     {"1e-6", true}, {"1.0000001", false}, {"1e9", false},
        {"0", false},  {"-0.1", false}, {"inf", false}, {"nan", false},       {"0.1s", false},
    };
    for (const Case& c : cases)
    {
        LaunchOptions options;
        std::string error;
        EXPECT_EQ(Parse({"--fixed-dt", c.value}, options, error), c.accepted) << c.value;
        if (!c.accepted)
            EXPECT_NE(error.find("--fixed-dt"), std::string::npos) << c.value;
    }
}

TEST(ConfigValues, DecimalTakesOneSignAtMost)
{
    struct Case
    {
        const char* text;
        bool accepted;
        long long value;
    };
    // The last text is about 1e20, beyond the roughly 9.2e18 a long long can hold, so it is
    // refused instead of wrapping.
    const Case cases[] = {
        {"720", true, 720}, {"+720", true, 720},
        {"-5", true, -5},   {"+-5", false, 0},
        {"-+5", false, 0},  {"++5", false, 0},
        {"+", false, 0},    {"", false, 0},
        {"5 ", false, 0},   {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases)
    {
        long long value = 0;
        EXPECT_EQ(ParseDecimal(c.text, value), c.accepted) << c.text;
        // A refused text must leave 0 here, not the digits read before the error.
        EXPECT_EQ(value, c.value) << c.text;
    }
}
} // namespace
