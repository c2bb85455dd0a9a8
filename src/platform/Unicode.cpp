/*
 * Converts between UTF-8, code points and UTF-16, replacing what is invalid instead of failing.
 * DecodeOne does the reading for both DecodeUtf8 and EscapeInvalidUtf8, so the two agree on where
 * a bad sequence ends. The encoders apply the same IsScalarValue rule to their input, so their
 * output is well formed.
 */
#include "platform/Unicode.h"

namespace platform
{
namespace
{
bool IsContinuation(unsigned char byte)
{
    // Continuation bytes have the form 10xxxxxx, so only the top two bits are compared.
    return (byte & 0xC0) == 0x80;
}

bool IsScalarValue(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Decodes one sequence at `text[i]`; moves `i` past it (one byte for a bad lead).
char32_t DecodeOne(std::string_view text, size_t& i)
{
    // The caller must make sure that `i` is inside the text. The lead is consumed at once, so the
    // loops over DecodeOne advance even on bad input.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t value = 0;
    // The lowest value that needs this length; anything below it is an overlong form. C0 80
    // decodes to 0, under 0x80, and is refused.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        value = lead & 0x1F;
        smallest = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        value = lead & 0x0F;
        smallest = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        value = lead & 0x07;
        smallest = 0x10000;
    }
    else
    {
        return kReplacementCharacter;
    }
    for (int n = 0; n < extra; ++n)
    {
        // The offending byte is not consumed, so it starts the next sequence: C3 41 gives U+FFFD
        // and then 'A'.
        if (i >= text.size() || !IsContinuation(static_cast<unsigned char>(text[i])))
            return kReplacementCharacter;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    if (value < smallest || !IsScalarValue(value))
        return kReplacementCharacter;
    return value;
}
} // namespace

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    // One code point takes at least one byte, so the byte count is an upper limit.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
        out.push_back(DecodeOne(text, i));
    return out;
}

std::string EscapeInvalidUtf8(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        const size_t start = i;
        const std::string_view literalReplacement = "\xEF\xBF\xBD";
        // DecodeOne also returns U+FFFD for a correctly encoded U+FFFD. Comparing the source bytes
        // tells the two apart, so a genuine one is copied and not escaped.
        if (DecodeOne(text, i) != kReplacementCharacter || text.substr(start, 3) == literalReplacement)
        {
            out.append(text.substr(start, i - start));
            continue;
        }
        for (size_t k = start; k < i; ++k)
        {
            const auto byte = static_cast<unsigned char>(text[k]);
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
    {
        // Replaced before the length is chosen, so a bad value takes the three-byte branch.
        if (!IsScalarValue(c))
            c = kReplacementCharacter;
        if (c < 0x80)
        {
            out.push_back(static_cast<char>(c));
        }
        else if (c < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string EncodeUtf16(char32_t codePoint)
{
    if (!IsScalarValue(codePoint))
        codePoint = kReplacementCharacter;
    if (codePoint < 0x10000)
        return std::u16string(1, static_cast<char16_t>(codePoint));
    // The offset has at most 20 bits, ten for each half. U+1F600 gives 0xF600, split into 0x3D and
    // 0x200, so the pair is D83D DE00.
    const char32_t offset = codePoint - 0x10000;
    return {static_cast<char16_t>(0xD800 + (offset >> 10)), static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}
} // namespace platform
