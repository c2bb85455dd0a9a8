/*
 * Checks conversion between code points, UTF-8 and UTF-16, including that ill-formed input turns
 * into U+FFFD in both UTF-8 directions.
 */
#include "platform/Unicode.h"

#include <gtest/gtest.h>

namespace
{
using platform::DecodeUtf8;
using platform::EncodeUtf8;

TEST(Unicode, RoundTripsEveryPlane)
{
    // One character for each UTF-8 length from one to four bytes, then the highest code point.
    const std::u32string text = U"a\u00E9\u20AC\U0001F600\U0010FFFF";
    const std::string utf8 = EncodeUtf8(text);
    EXPECT_EQ(utf8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(DecodeUtf8(utf8), text);
}

TEST(Unicode, IllFormedInputBecomesReplacementCharacters)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::u32string decoded;
    };
    const std::u32string bad = U"\uFFFD";
    // A whole ill-formed sequence gives one replacement, even when it spans four bytes, and the
    // valid text around it is kept.
    const Case cases[] = {
        {"stray continuation", "\x80x", bad + U"x"}, {"overlong slash", "\xC0\xAF", bad},
        {"encoded surrogate", "\xED\xA0\x80", bad},  {"past U+10FFFF", "\xF4\x90\x80\x80", bad},
        {"cut-off tail", "a\xE2\x82", U"a" + bad},   {"invalid lead", "\xFF", bad},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << c.name;
    EXPECT_EQ(EncodeUtf8(std::u32string(1, char32_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(EncodeUtf8(std::u32string(1, char32_t(0x110000))), "\xEF\xBF\xBD");
}

TEST(Unicode, Utf16SurrogatePairs)
{
    EXPECT_EQ(platform::EncodeUtf16(U'\u00E9'), u"\u00E9");
    // 0x1F600 less 0x10000 is 0xF600; its upper ten bits are 0x3D and its lower ten 0x200, giving
    // D83D and DE00.
    EXPECT_EQ(platform::EncodeUtf16(U'\U0001F600'), (std::u16string{char16_t(0xD83D), char16_t(0xDE00)}));
}
} // namespace
